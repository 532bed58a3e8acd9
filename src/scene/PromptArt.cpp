/*
 * Adds two prompts under "HUDRoot", each a question with two buttons, and returns a show and a
 * hide timeline for both. Prompt builds the nodes from the texts and two ButtonLook records; Fade
 * builds the timelines, whose paths start at the prompt's panel, so they must be played there. The
 * panels are left inactive, and activating them is up to the caller. The result carries only
 * timelines, so panels and buttons are reached by name or tag.
 */
#include "scene/PromptArt.h"

#include <string>

#include "engine/anim/Curve.h"
#include "engine/scene/UiParts.h"
#include "scene/ArtKit.h"

namespace qv {

namespace {

// Canvas units of the 1080 x 1920 design; over the HUD and the score screen, under adverts.
constexpr int Order = 600;
constexpr float CardW = 900, CardH = 760;
constexpr float ShowTime = 0.35f, HideTime = 0.25f;
constexpr Color Navy = Color::Hex(0x1E2A72);
constexpr Color Cream = Color::Hex(0xFFF7E6);
constexpr Color Gold = Color::Hex(0xFFC93C);
constexpr Color GoldDark = Color::Hex(0xE0961A);
constexpr Color Sky = Color::Hex(0x5BC8F5);
constexpr Color SkyDark = Color::Hex(0x2E8FC0);

// Describes one button; x is its centre on the card. The strings are held as bare pointers, so
// they must live until the prompt is built, as literals do.
struct ButtonLook {
    const char* name;
    const char* tag;
    const char* text;
    Color face, base;
    float x;
};

// At x of -205 and 205 the 360-wide buttons span -385 to -25 and 25 to 385, inside a card that
// reaches 450 to each side.
void PromptButton(Node& card, const ButtonLook& b) {
    Node& btn = UiNode(card, b.name, {b.x, -250}, {360, 150});
    btn.tag = b.tag;
    btn.button = std::make_unique<Button>();
    Sprite& base = Shape(btn, ShapeKind::RoundedRect, {}, b.base, Order + 2);
    base.cornerRadius = 40;
    // Raised by 8 and 134 tall, the face meets the button's top at 75 and ends at -59, so 16 units
    // of the darker base show below as its edge.
    Node& face = UiNode(btn, "Top", {0, 8}, {352, 134});
    Sprite& f = Shape(face, ShapeKind::RoundedRect, {}, b.face, Order + 3);
    f.cornerRadius = 36;
    // The base sprite on the button node takes the touch, so the face above it must let it
    // through.
    f.raycastTarget = false;
    BoldText(UiNode(face, "Text", {0, 0}, {340, 110}), {}, 46, Navy, Order + 4).text = b.text;
}

/// A prompt: a shade that takes every touch, a card with a title, a question and two buttons.
Node& Prompt(Node& hud, const char* name, const char* title, const char* question,
             const ButtonLook& yes, const ButtonLook& no) {
    Node& panel = hud.AddChild(name);
    panel.rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    // Opacity 0 matches the first key of the show timeline, so the prompt does not flash up when
    // activated.
    panel.opacity = std::make_unique<OpacityGroup>(OpacityGroup{0.0f, true, true});
    Shape(panel, ShapeKind::Rect, {}, Color{0, 0, 0, 0.55f}, Order);
    Node& content = UiNode(panel, "ContentRoot", {0, 0}, {CardW, CardH});
    Node& shadow = UiNode(content, "Shadow", {0, -14}, {CardW, CardH});
    Sprite& s = Shape(shadow, ShapeKind::RoundedRect, {}, Color{0, 0, 0, 0.3f}, Order + 1);
    s.cornerRadius = 60;
    s.raycastTarget = false;
    Node& card = UiNode(content, "Card", {0, 0}, {CardW, CardH});
    Sprite& c = Shape(card, ShapeKind::RoundedRect, {}, Cream, Order + 1);
    c.cornerRadius = 60;
    // A tap on the card beside the buttons falls through to the panel's shade, which swallows it
    // before it reaches the HUD.
    c.raycastTarget = false;
    Node& mark = UiNode(card, "Mark", {0, 250}, {150, 130});
    Sprite& m = Shape(mark, ShapeKind::Hexagon, {}, Sky, Order + 2);
    m.raycastTarget = false;
    BoldText(UiNode(card, "TextTitle", {0, 110}, {820, 90}), {}, 60, Navy, Order + 2).text = title;
    BoldText(UiNode(card, "TextQuestion", {0, -40}, {820, 180}), question, 44, Navy, Order + 2)
        .bold = false;
    PromptButton(card, yes);
    PromptButton(card, no);
    panel.SetActive(false);
    return panel;
}

// The card rises 120 units into place in 0.35 s and leaves by sinking 80 in 0.25 s. Both moves
// meet at {0, 0}, the position Prompt gives "ContentRoot"; if that changes, these keys must
// follow.
std::shared_ptr<const Timeline> Fade(const std::string& name, bool in) {
    auto tl = NamedTimeline(name);
    const float len = in ? ShowTime : HideTime;
    tl->Add(Tween("", TrackProperty::Alpha, {in ? 0.0f : 1.0f}, {in ? 1.0f : 0.0f}, 0, len,
                  NamedCurve(in ? "easeOut" : "easeIn")));
    tl->Add(Tween("ContentRoot", TrackProperty::AnchoredPosition, {0, in ? -120.0f : 0.0f},
                  {0, in ? 0.0f : -80.0f}, 0, len, NamedCurve(in ? "overshoot" : "easeIn")));
    return tl;
}

}  // namespace

PromptArtRefs BuildPromptArt(Scene& scene) {
    Node& hud = scene.Require("HUDRoot");
    Prompt(hud, "PanelGDPR", "Adverts for you?",
           "Quorvel is free thanks to adverts.\nMay they be chosen by your interests?",
           {"BtnGDPRYes", "BTNGDPRYES", "Yes", Gold, GoldDark, -205},
           {"BtnGDPRNo", "BTNGDPRNO", "No", Sky, SkyDark, 205});
    Prompt(hud, "PanelRating", "Enjoying Quorvel?",
           "A rating on the store helps\nother players find the game.",
           {"BtnRateNow", "BTNRATENOW", "Rate now", Gold, GoldDark, -205},
           {"BtnRateLater", "BTNRATELATER", "Later", Sky, SkyDark, 205});
    // Filled in by position, and all four share one type, so a swapped pair would still compile:
    // keep the order of the struct's fields.
    return {Fade("PanelGDPRShow", true), Fade("PanelGDPRHide", false),
            Fade("PanelRatingShow", true), Fade("PanelRatingHide", false)};
}

}  // namespace qv
