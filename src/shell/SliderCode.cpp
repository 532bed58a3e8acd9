/*
 * Edits the colour of one chosen material live, through three HSV sliders or a typed
 * red-green-blue value. Choosing an entry reads its material into hsv_. A drag runs from Update
 * through SetSlider to WriteColour, which sets the material, rebuilds the value text and calls
 * Sync to refresh the panel. A typed value is written first and then read back into hsv_.
 */
#include "shell/SliderCode.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/UpperCase.h"

namespace qv {

namespace {
constexpr const char* SliderPaths[3] = {"Panel/SliderH", "Panel/SliderS", "Panel/SliderV"};
}  // namespace

// Hue is found in sixths of the circle from the largest channel, then scaled to 0..1. For (1, 0,
// 0.5) it is -0.5 / 6 = -0.083, which wraps to 0.917. Greys have no spread between channels, so
// hue and saturation stay 0.
Hsv ToHsv(Color c) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    const float d = mx - mn;
    Hsv out{0, mx > 0 ? d / mx : 0, mx};
    if (d > 0) {
        float h = mx == c.r   ? (c.g - c.b) / d
                  : mx == c.g ? 2 + (c.b - c.r) / d
                              : 4 + (c.r - c.g) / d;
        h /= 6;
        out.h = h < 0 ? h + 1 : h;
    }
    return out;
}

Color FromHsv(Hsv hsv, float alpha) {
    // Hue 1 is the same red as hue 0, so it folds back to sector 0. Hue 0.5 at full saturation and
    // value gives sector 3 with f = 0, hence (0, 1, 1).
    const float h = (hsv.h >= 1 ? 0 : hsv.h) * 6;
    const int i = static_cast<int>(std::floor(h));
    const float f = h - static_cast<float>(i);
    const float p = hsv.v * (1 - hsv.s), q = hsv.v * (1 - hsv.s * f),
                t = hsv.v * (1 - hsv.s * (1 - f));
    switch (i % 6) {
        case 0:
            return {hsv.v, t, p, alpha};
        case 1:
            return {q, hsv.v, p, alpha};
        case 2:
            return {p, hsv.v, t, alpha};
        case 3:
            return {p, q, hsv.v, alpha};
        case 4:
            return {t, p, hsv.v, alpha};
        default:
            return {hsv.v, p, q, alpha};
    }
}

SliderCode::SliderCode(Engine& engine, TunerRefs refs, std::function<void(bool)> playPaused)
    : engine_(engine), refs_(refs), playPaused_(std::move(playPaused)) {}

void SliderCode::Show(const GameTheme& current) {
    if (!refs_.sliderCode || IsShown()) return;
    InitSlices(current);
    refs_.sliderCode->SetActive(true);
    SelectEntry(entry_);
    if (playPaused_) playPaused_(true);
    SetProcessing(true);
}

void SliderCode::Hide() {
    if (!IsShown()) return;
    refs_.sliderCode->SetActive(false);
    // Drops a drag in progress, so the next Show starts with no finger held.
    dragging_ = finger_ = -1;
    if (playPaused_) playPaused_(false);
    SetProcessing(false);
}

Material* SliderCode::EntryMaterial() const {
    for (const auto& [name, material] : Entries)
        if (name == entry_) return engine_.scene.materials.Get(material).get();
    return nullptr;
}

void SliderCode::SelectEntry(std::string_view name) {
    // An own copy, since Show and NextEntry may pass a view of stored text, entry_ included.
    // Unknown names leave the selection alone.
    const std::string upper = UpperCase(name);
    for (const auto& e : Entries)
        if (e.first == upper) {
            entry_ = upper;
            LoadSliders();
            return;
        }
}

void SliderCode::NextEntry() {
    for (std::size_t i = 0; i < Entries.size(); ++i)
        if (Entries[i].first == entry_) {
            SelectEntry(Entries[(i + 1) % Entries.size()].first);
            return;
        }
}

void SliderCode::LoadSliders() {
    if (Material* m = EntryMaterial()) {
        hsv_ = ToHsv(m->MainColor());
        // Writes the material's own colour back unchanged, just to refresh the text and knobs.
        WriteColour(m->MainColor());
    }
}

void SliderCode::SetSlider(int which, float value) {
    const float v = std::clamp(value, 0.0f, 1.0f);
    if (which == 0) hsv_.h = v;
    if (which == 1) hsv_.s = v;
    if (which == 2) hsv_.v = v;
    // hsv_ is not recomputed from the result, so hue and saturation survive dragging value down to
    // 0 and up again.
    WriteColour(FromHsv(hsv_));
}

void SliderCode::EndEdit(std::string_view text) {
    std::istringstream in{std::string(text)};
    int r = -1, g = -1, b = -1;
    char d1 = 0, d2 = 0;
    // Accepts only three integers joined by dashes with nothing after the last: "255-128-0"
    // becomes (1, 0.502, 0), while a trailing space or letter rejects it and changes nothing.
    if (!(in >> r >> d1 >> g >> d2 >> b) || d1 != '-' || d2 != '-' || !in.eof()) return;
    for (int c : {r, g, b})
        if (c < 0 || c > 255) return;
    const auto f = [](int c) { return static_cast<float>(c) / 255.0f; };
    WriteColour({f(r), f(g), f(b), 1});
    LoadSliders();
}

void SliderCode::WriteColour(Color c) {
    if (Material* m = EntryMaterial()) m->SetMainColor(c);
    valueText_ = std::to_string(ToByte(c.r)) + "-" + std::to_string(ToByte(c.g)) + "-" +
                 std::to_string(ToByte(c.b));
    Sync();
}

void SliderCode::InitSlices(const GameTheme& theme) {
    MaterialLibrary& lib = engine_.scene.materials;
    lib.Get("tunerSlice1Mat")->SetMainColor(theme.SliceClr1);
    lib.Get("tunerSlice2Mat")->SetMainColor(theme.SliceClr2);
    lib.Get("tunerSlice3Mat")->SetMainColor(theme.SliceClr3);
}

void SliderCode::Sync() {
    Node* root = refs_.sliderCode;
    if (!root) return;
    if (Node* n = root->Find("Panel/BtnTunerEntry/TextEntry"); n && n->label)
        n->label.Edit().text = entry_;
    if (Node* n = root->Find("Panel/TextValue"); n && n->label) n->label.Edit().text = valueText_;
    if (Node* preview = root->Find("Panel/Preview")) {
        // The preview shows the background's colour only.
        preview->SetActive(entry_ == "BG");
        if (preview->sprite) preview->sprite.Edit().color = FromHsv(hsv_);
    }
    const float values[3] = {hsv_.h, hsv_.s, hsv_.v};
    for (int i = 0; i < 3; ++i) {
        Node* track = root->Find(SliderPaths[i]);
        Node* knob = track ? track->Find("Knob") : nullptr;
        // A value of 0.25 on a track 200 wide puts the knob at 50.
        if (knob && knob->rect)
            knob->rect.Edit().anchoredPosition.x = values[i] * track->LocalRect().w;
    }
}

void SliderCode::Update(float) {
    if (!IsShown()) return;
    for (const Touch& t : engine_.Touches()) {
        // The first finger to land on a track owns the drag until it lifts; others are ignored
        // meanwhile.
        if (t.phase == TouchPhase::Began && finger_ < 0) {
            for (int i = 0; i < 3; ++i)
                if (Node* track = refs_.sliderCode->Find(SliderPaths[i]);
                    track && engine_.scene.ScreenRect(*track).Contains(t.position)) {
                    finger_ = t.fingerId;
                    dragging_ = i;
                }
        }
        if (t.fingerId != finger_ || dragging_ < 0) continue;
        const Rect r = engine_.scene.ScreenRect(*refs_.sliderCode->Find(SliderPaths[dragging_]));
        // Runs on the touch-down frame too, so a tap moves the knob at once. Positions beyond the
        // track's ends are clamped by SetSlider.
        SetSlider(dragging_, (t.position.x - r.x) / r.w);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
            finger_ = dragging_ = -1;
    }
}

}  // namespace qv
