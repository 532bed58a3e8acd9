#include "scene/SyncArt.h"

#include <memory>

#include "scene/ArtKit.h"

namespace qv {

namespace {

// Canvas units of the 1080 x 1920 design; over everything of the HUD.
constexpr float PanelW = 900, PanelH = 200;
constexpr int Order = 400;
const Color PanelClr = Color::Hex(0x1E2A72).WithAlpha(0.92f);
constexpr Color TextClr = Color::Hex(0xFFFFFF);
const Color RingClr = Color::Hex(0xFFFFFF).WithAlpha(0.3f);
constexpr Color ArcClr = Color::Hex(0xFFC93C);

}  // namespace

SyncRefs BuildSyncArt(Scene& scene) {
    Node& group = FillParent(scene.Require("HUDRoot"), "GameSync");
    Node& panel = UiNode(group, "SyncPanel", {0, 0}, {PanelW, PanelH});
    Shape(panel, ShapeKind::RoundedRect, {}, PanelClr, Order).cornerRadius = 40;

    // The busy icon stands left of the message, so the message stays centred when it goes.
    Node& icon = UiNode(panel, "IconGameSync", {-370, 0}, {84, 84});
    Shape(icon, ShapeKind::Ring, {}, RingClr, Order + 1).thickness = 12;
    // A bright bead on the ring: the busy mark.
    Shape(UiNode(icon, "Bead", {0, 37}, {24, 24}), ShapeKind::Circle, {}, ArcClr, Order + 2);

    Node& text = UiNode(panel, "TextGameSync", {40, 0}, {PanelW - 200, 80});
    BoldText(text, {}, 42, TextClr, Order + 1).text = "Fetching game progress";

    group.SetActive(false);
    return {.textGameSync = &text};
}

}  // namespace qv
