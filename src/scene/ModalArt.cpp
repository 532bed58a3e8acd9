/*
 * Builds the common pieces of a modal card from scene nodes, and the two timelines that open and
 * close it. The caller takes the panel from ModalPanel and hangs a "ContentRoot" under it, because
 * the timelines look that name up from the panel and use the empty path for the panel itself.
 * Sorting orders are relative: the caller passes a base and the parts stack a few steps above it.
 */
#include "scene/ModalArt.h"

#include "engine/anim/TimelinePlayer.h"
#include "scene/ArtKit.h"

namespace qv {

namespace {

constexpr Color CloseFace = Color::Hex(0xE9634F);

}  // namespace

Node& ModalPanel(Scene& scene, const char* name, int order) {
    Node& panel = FillParent(scene.Require("HUDRoot"), name);
    Fader(panel, 0);
    panel.Player();
    Node& backdrop = FillParent(panel, "Backdrop");
    Shape(backdrop, ShapeKind::Rect, {}, Color{0.03f, 0.02f, 0.08f, 0.62f}, order);
    panel.SetActive(false);
    return panel;
}

Node& PillButton(Node& parent, const char* name, const char* tag, Vec2 pos, Vec2 size, Color face,
                 Color base, int order) {
    Node& btn = UiNode(parent, name, pos, size);
    btn.tag = tag;
    btn.button = std::make_unique<Button>();
    // The radii stay one unit short of a full half circle: a height of 150 gives 74 here, and the
    // gloss, 60 tall, gets 29.
    const float r = size.y * 0.5f - 1;
    Node& under = UiNode(btn, "Base", {0, -9}, size);
    Decoration(under, ShapeKind::RoundedRect, base, order).cornerRadius = r;
    Node& skin = FillParent(btn, "Skin");
    Shape(skin, ShapeKind::RoundedRect, {}, face, order).cornerRadius = r;
    Node& gloss = UiNode(skin, "Gloss", {0, size.y * 0.2f}, {size.x - 40, size.y * 0.4f});
    Decoration(gloss, ShapeKind::RoundedRect, Color{1, 1, 1, 0.16f}, order).cornerRadius =
        size.y * 0.2f - 1;
    // Over the button's text and icons, so a disabled button reads as off as a whole.
    Node& off = UiNode(skin, "SkinShadeOff", {0, -4}, {size.x, size.y + 8});
    // With OfferArt's base of 72 this shade draws at 76, above button text at 74 and icon details
    // at 75.
    Decoration(off, ShapeKind::RoundedRect, Color{0.1f, 0.1f, 0.15f, 0.55f}, order + 4)
        .cornerRadius = r + 4;
    off.SetActive(false);
    return btn;
}

// The centre sits 40 in from both edges of the corner: on a 900 x 1300 card that is (410, 610), so
// the touch area reaches 35 past the card.
void CloseButton(Node& card, const char* tag, Vec2 cardSize, int order) {
    // An unseen disc wider than the drawn one takes the touches: a thumb's 9 mm on every shape.
    Node& btn =
        UiNode(card, "BtnClose", {cardSize.x * 0.5f - 40, cardSize.y * 0.5f - 40}, {150, 150});
    btn.tag = tag;
    btn.button = std::make_unique<Button>();
    Shape(btn, ShapeKind::Circle, {}, Color{1, 1, 1, 0}, order);
    Node& face = UiNode(btn, "Face", {}, {116, 116});
    Decoration(face, ShapeKind::Circle, CloseFace, order);
    Node& ring = FillParent(face, "Rim");
    Decoration(ring, ShapeKind::Ring, Color{1, 1, 1, 0.9f}, order).thickness = 7;
    for (float angle : {45.0f, -45.0f}) {
        Node& bar = UiNode(face, angle > 0 ? "BarA" : "BarB", {}, {60, 14});
        bar.SetLocalTurn(angle);
        Decoration(bar, ShapeKind::RoundedRect, Color{1, 1, 1, 1}, order + 1).cornerRadius = 6;
    }
}

// The fade ends at 0.25 s while the scale runs on to 0.4 s, so the overshoot settles on a fully
// opaque card.
std::shared_ptr<Timeline> ModalShowTimeline(const char* name) {
    auto t = NamedTimeline(name);
    t->Add(Tween("", TrackProperty::Alpha, {0}, {1}, 0, 0.25f, NamedCurve("easeOut")));
    t->Add(Tween("ContentRoot", TrackProperty::Scale, ScaleKey(0.7f), ScaleKey(1), 0, 0.4f,
                 NamedCurve("overshoot")));
    return t;
}

// Only alpha and scale are animated; the player of this timeline has to deactivate the panel
// afterwards.
std::shared_ptr<Timeline> ModalHideTimeline(const char* name) {
    auto t = NamedTimeline(name);
    t->Add(Tween("", TrackProperty::Alpha, {1}, {0}, 0, 0.3f, NamedCurve("easeIn")));
    t->Add(Tween("ContentRoot", TrackProperty::Scale, ScaleKey(1), ScaleKey(0.85f), 0, 0.3f,
                 NamedCurve("easeIn")));
    return t;
}

}  // namespace qv
