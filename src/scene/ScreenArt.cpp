/*
 * Builds the parts that screens have in common out of nodes, decorations and named materials.
 * ScreenRoot leaves an inactive full-size node carrying both an opacity group and a player, and
 * ScreenFade makes timelines meant for that player, since its first track addresses the node
 * itself. ScreenButton and GameTitle hang their pieces under a parent the caller supplies and look
 * their materials up by name in the scene's library. HUDRoot must be in the scene before
 * ScreenRoot is called.
 */
#include "scene/ScreenArt.h"

#include "engine/anim/TimelinePlayer.h"
#include "scene/ArtKit.h"
#include "scene/ThemeZero.h"

namespace qv {

namespace {
constexpr Color White{1, 1, 1, 1};
constexpr Color Shadow{0, 0, 0, 0.25f};
}  // namespace

Node& ScreenRoot(Scene& scene, const std::string& name) {
    Node& root = FillParent(scene.Require("HUDRoot"), name);
    Fader(root);
    root.Player();
    root.SetActive(false);
    return root;
}

std::shared_ptr<Timeline> ScreenFade(std::string name, float from, float to, float scaleFrom,
                                     float scaleTo, float seconds, std::string scaled) {
    auto t = NamedTimeline(std::move(name));
    // The empty path means the node that owns the player, so the player must sit on the node with
    // the opacity group, as ScreenRoot arranges.
    t->Add(Tween("", TrackProperty::Alpha, {from, 0, 0, 0}, {to, 0, 0, 0}, 0, seconds));
    // With equal scales the timeline never names the scaled child, so a screen without such a
    // child can still use the fade.
    if (scaleFrom == scaleTo) return t;
    // The direction of the fade picks the curve: 0 to 1 eases out, while 1 to 0 eases in.
    t->Add(Tween(std::move(scaled), TrackProperty::Scale, {scaleFrom, scaleFrom, 1, 0},
                 {scaleTo, scaleTo, 1, 0}, 0, seconds,
                 NamedCurve(to > from ? "easeOut" : "easeIn")));
    return t;
}

Node& ScreenButton(Scene& scene, Node& parent, const std::string& name, const std::string& tag,
                   Vec2 pos, Vec2 size, const std::string& caption, const std::string& captionName,
                   float fontSize, int order) {
    MaterialLibrary& lib = scene.materials;
    auto skin = ThemedMat(lib, "btnSkinMat", ThemeZero::BtnSkinClr);
    auto side = ThemedMat(lib, "btnSkinDarkMat", Scaled(ThemeZero::BtnSkinClr, 0.7f));
    auto text = ThemedMat(lib, "btnIconTextMat", ThemeZero::BtnIconClr);
    // One unit short of half the height gives nearly semicircular ends: a button 150 high gets a
    // radius of 74.
    const float r = size.y * 0.5f - 1;
    Node& b = UiNode(parent, name, pos, size);
    b.tag = tag;
    b.button = std::make_unique<Button>();
    Decoration(UiNode(b, "Shadow", {0, -14}, size), ShapeKind::RoundedRect, Shadow, order, {}, r);
    Decoration(UiNode(b, "Base", {0, -8}, size), ShapeKind::RoundedRect, White, order, side, r);
    Node& face = UiNode(b, "Skin", {0, 0}, size);
    Sprite& s = Decoration(face, ShapeKind::RoundedRect, White, 0, skin, r);
    s.raycastTarget = true;  // the face takes the press
    // The face lies one step above the shadow and the base and the caption two steps above, so a
    // button takes up the orders from order to order + 2.
    s.sortingOrder = order + 1;
    Node& gloss = UiNode(b, "Gloss", {0, size.y * 0.2f}, {size.x - 24, size.y * 0.42f});
    Decoration(gloss, ShapeKind::RoundedRect, White.WithAlpha(0.14f), order + 1, {}, r * 0.6f);
    Node& label = FillParent(b, captionName);
    BoldText(label, caption, fontSize, White, order + 2, text);
    return b;
}

Node& GameTitle(Scene& scene, Node& parent, Vec2 pos, float fontSize) {
    MaterialLibrary& lib = scene.materials;
    auto name = ThemedMat(lib, "gameNameMat", Color::Hex(0x722328));
    auto nameEx = ThemedMat(lib, "gameNameExMat", Color::Hex(0xF4EF81));
    Node& title = UiNode(parent, "GameName", pos, {900, fontSize * 1.4f});
    // The darker colour sits under the light one as its drop shadow.
    Node& back = UiNode(title, "TextBack", {0, -fontSize * 0.09f}, {900, fontSize * 1.4f});
    BoldText(back, "QUORVEL", fontSize, White, ScreenArt::Order, name);
    Node& front = UiNode(title, "Text", {0, 0}, {900, fontSize * 1.4f});
    BoldText(front, "QUORVEL", fontSize, White, ScreenArt::Order + 1, nameEx);
    return title;
}

}  // namespace qv
