#include "scene/EntryArt.h"

#include <cmath>
#include <numbers>

#include "scene/ArtKit.h"
#include "scene/ScreenArt.h"
#include "scene/ThemeZero.h"

namespace qv {

namespace {

constexpr float HexW = 520;  // canvas units, corner to corner
constexpr float Sqrt3Half = 0.8660254f;
constexpr Color White{1, 1, 1, 1};
constexpr Color Ink = Color::Hex(0x1E2A72);

// Six wedges, every other one lighter, so the slow turn can be seen.
void ScoreHex(Scene& scene, Node& group) {
    MaterialLibrary& lib = scene.materials;
    auto outer = ThemedMat(lib, "UIHexOuterMat", ThemeZero::HexTileBaseClr);
    auto score = ThemedMat(lib, "UIHexScoreMat", Color::Hex(0xC4FF5E));
    Node& hex = UiNode(group, "ScoreHex", {0, 0}, {HexW, HexW});
    Decoration(UiNode(group, "Glow", {0, 0}, {HexW * 1.35f, HexW * 1.35f}), ShapeKind::Circle,
               White.WithAlpha(0.08f), ScreenArt::Order);
    group.Children().back()->SetSiblingIndex(0);
    Decoration(FillParent(hex, "Rim"), ShapeKind::Hexagon, White, ScreenArt::Order, outer);
    const float face = 0.86f;
    for (int side = 1; side <= 6; ++side) {
        const float a =
            (90.0f - 60.0f * static_cast<float>(side - 1)) * std::numbers::pi_v<float> / 180.0f;
        Node& w = UiNode(hex, "Slice" + std::to_string(side), {std::cos(a) * 6, std::sin(a) * 6},
                         {HexW * face * 0.97f, HexW * face * 0.97f * Sqrt3Half});
        Sprite& s =
            Decoration(w, ShapeKind::HexWedge, White.WithAlpha(side % 2 ? 1.0f : 0.78f), 0, score);
        s.side = side;
        s.sortingOrder = ScreenArt::Order + 1;
    }
    Decoration(FillParent(hex, "Edge"), ShapeKind::Hexagon, White.WithAlpha(0.25f)).thickness = 7;
    hex.Children().back()->sprite.Edit().sortingOrder = ScreenArt::Order + 2;
}

}  // namespace

EntryRefs BuildEntryArt(Scene& scene) {
    EntryRefs refs;
    Node& root = ScreenRoot(scene, "PanelEntry");
    refs.panelEntry = &root;
    Node& panel = FillParent(root, "PanelRoot");
    // The title hangs under the top bar and the button stands over the bottom bar, so that a
    // taller phone spreads them apart and a 3:4 tablet keeps them clear of the bars.
    Node& title = GameTitle(scene, panel, {0, -345}, 150);
    title.rect.Edit().anchorMin = title.rect.Edit().anchorMax = {0.5f, 1};

    Node& group = UiNode(panel, "ScoreGroup", {0, 62}, {HexW, HexW});
    ScoreHex(scene, group);
    Node& caption = UiNode(group, "TextCaption", {0, 92}, {500, 60});
    BoldText(caption, "TOTAL SCORE", 44, Ink.WithAlpha(0.8f), ScreenArt::Order + 3);
    Node& score = UiNode(group, "TextScore", {0, -22}, {560, 150});
    BoldText(score, "0", 130, Ink, ScreenArt::Order + 3);

    Node& button = ScreenButton(scene, panel, "BtnPlayNextLevel", "BTNPLAYNEXTLEVEL", {0, 490},
                                {560, 170}, "LEVEL 1", "TextPlayLevel", 76);
    button.rect.Edit().anchorMin = button.rect.Edit().anchorMax = {0.5f, 0};

    refs.panelEntryShow = ScreenFade("PanelEntryShow", 0, 1, 0.85f, 1, 0.4f);
    refs.panelEntryHide = ScreenFade("PanelEntryHide", 1, 0, 1, 0.9f, 0.3f);
    auto turn = NamedTimeline("PanelEntryHexAnim");
    // A sixth of a turn brings the hexagon onto itself; the wedges' shading repeats every third.
    turn->Add(Tween("", TrackProperty::Rotation, {0, 0, 0, 0}, {0, 0, -120, 0}, 0, 12.0f));
    refs.panelEntryHexAnim = turn;
    return refs;
}

}  // namespace qv
