/*
 * Builds a colour tuning panel with three sliders, a value line and colour samples, plus the
 * button meant to open it. BuildTunerArt puts the button straight under HUDRoot and the panel
 * under a separate root that starts inactive, so the button stays visible while the panel is
 * hidden. Nothing here reacts to input: the tags and node names are what other code has to find
 * the controls by.
 */
#include "scene/TunerArt.h"

#include "scene/ArtKit.h"
#include "scene/ScreenArt.h"

namespace qv {

namespace {

constexpr Color White{1, 1, 1, 1};
constexpr Color Panel = Color::Hex(0x1E2342, 0.92f);
constexpr int Order = ScreenArt::ModalOrder + 20;  // over every screen, settings included

Node& TunerButton(Node& parent, const char* name, const char* tag, Vec2 pos, Vec2 size,
                  const char* caption, const char* captionName) {
    Node& b = UiNode(parent, name, pos, size);
    b.tag = tag;
    b.button = std::make_unique<Button>();
    // The order passed here is 0 and is replaced below. Touches are switched on by hand, because
    // the button needs its shape to receive them.
    Sprite& s = Decoration(b, ShapeKind::RoundedRect, White.WithAlpha(0.2f), 0, {}, 20);
    s.raycastTarget = true;
    s.sortingOrder = Order + 1;
    BoldText(FillParent(b, captionName), caption, 38, White, Order + 2);
    return b;
}

void Slider(Node& panel, const char* name, const char* letter, float y) {
    Node& track = UiNode(panel, name, {40, y}, {700, 40});
    Sprite& s = Decoration(track, ShapeKind::RoundedRect, White.WithAlpha(0.3f), 0, {}, 19);
    // The track takes the touches, not the knob, so a press anywhere along its 700 units can set
    // the value.
    s.raycastTarget = true;
    s.sortingOrder = Order + 1;
    // Anchored to the track's left end: x 0 is the lowest position and x 700 the right end.
    Node& knob = UiNode(track, "Knob", {0, 0}, {56, 56}, {0, 0.5f});
    Decoration(knob, ShapeKind::Circle, White, Order + 2);
    BoldText(UiNode(panel, std::string(name) + "Letter", {-360, y}, {60, 50}), letter, 40, White,
             Order + 2);
}

}  // namespace

TunerRefs BuildTunerArt(Scene& scene) {
    TunerRefs refs;
    Node& hud = scene.Require("HUDRoot");
    Node& open = UiNode(hud, "BtnTuner", {95, 0}, {150, 70}, {0, 0.5f});
    open.tag = "BTNTUNER";
    open.button = std::make_unique<Button>();
    Decoration(open, ShapeKind::RoundedRect, Panel, 0, {}, 20).raycastTarget = true;
    open.sprite.Edit().sortingOrder = Order;
    BoldText(FillParent(open, "Text"), "TUNE", 34, White, Order + 1);
    refs.openButton = &open;

    Node& root = FillParent(hud, "SliderCode");
    root.SetActive(false);
    refs.sliderCode = &root;
    Node& panel = UiNode(root, "Panel", {0, 40}, {1000, 620}, {0.5f, 0}, {0.5f, 0});
    Decoration(panel, ShapeKind::RoundedRect, Panel, 0, {}, 40).raycastTarget = true;
    panel.sprite.Edit().sortingOrder = Order;
    TunerButton(panel, "BtnTunerEntry", "BTNTUNERENTRY", {-230, 230}, {460, 90}, "BG", "TextEntry");
    TunerButton(panel, "BtnTunerClose", "BTNTUNERCLOSE", {390, 230}, {160, 90}, "CLOSE", "Text");
    Slider(panel, "SliderH", "H", 110);
    Slider(panel, "SliderS", "S", 20);
    Slider(panel, "SliderV", "V", -70);
    // The starting text agrees with the white preview beside it.
    BoldText(UiNode(panel, "TextValue", {-200, -190}, {420, 70}), "255-255-255", 44, White,
             Order + 2);
    Node& preview = UiNode(panel, "Preview", {330, -190}, {220, 90});
    Decoration(preview, ShapeKind::RoundedRect, White, Order + 2, {}, 16);
    // Swatch centres fall at x 50, 120 and 190. The third ends at 218, just short of the preview's
    // left edge at 220. Each has its own material, tunerSlice1Mat to tunerSlice3Mat, so the three
    // can be coloured separately.
    for (int i = 1; i <= 3; ++i) {
        Node& swatch = UiNode(panel, "Slice" + std::to_string(i),
                              {-20.0f + 70.0f * static_cast<float>(i), -190}, {56, 56});
        Decoration(swatch, ShapeKind::Hexagon, White, Order + 2,
                   scene.materials.Get("tunerSlice" + std::to_string(i) + "Mat"));
    }
    return refs;
}

}  // namespace qv
