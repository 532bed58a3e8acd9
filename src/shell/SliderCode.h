#pragma once
// The developer colour tuner: retints one themed material at a time, live, through hue,
// saturation and value sliders or a typed "r-g-b" line, so that a theme's colours can be tried
// on the running game. Built only behind the developer switch; while it shows, board play
// ignores touches.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/core/Controller.h"
#include "scene/ThemeTable.h"
#include "scene/TunerArt.h"

namespace qv {

/// Hue, saturation and value, each 0..1.
struct Hsv {
    float h = 0, s = 0, v = 0;
};
Hsv ToHsv(Color c);
Color FromHsv(Hsv hsv, float alpha = 1);

class SliderCode final : public Controller {
  public:
    /// The entries of the list, in order, with the material each retints.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> Entries{{
        {"BG", "BGBaseColorMat"},
        {"BUTTON", "btnSkinMat"},
        {"GAME NAME", "gameNameMat"},
        {"GAME NAME EX", "gameNameExMat"},
        {"HEX BASE", "hexOuterMat"},
        {"HEX SCORE", "UIHexScoreMat"},
        {"SLICE1", "tunerSlice1Mat"},
        {"SLICE2", "tunerSlice2Mat"},
        {"SLICE3", "tunerSlice3Mat"},
    }};

    /// `playPaused` is told true while the tuner shows (board play ignores touches), false after.
    SliderCode(Engine& engine, TunerRefs refs, std::function<void(bool)> playPaused = {});

    void Show(const GameTheme& current);
    void Hide();
    bool IsShown() const { return refs_.sliderCode && refs_.sliderCode->Active(); }

    /// Chooses an entry by name (compared upper-cased); a name that matches none does nothing.
    void SelectEntry(std::string_view name);
    /// The next entry of the list (the chooser button).
    void NextEntry();
    /// Moves slider 0 (hue), 1 (saturation) or 2 (value) to `value` (0..1) and writes the
    /// sliders' colour into the entry's material.
    void SetSlider(int which, float value);
    /// Leaving the text field: three integers 0..255 joined by "-" set the colour; any other
    /// text is ignored.
    void EndEdit(std::string_view text);
    /// Copies the theme's first three slice colours into the three slice materials.
    void InitSlices(const GameTheme& theme);

    /// Follows a finger on the sliders; dt in seconds.
    void Update(float dt) override;

    const std::string& Entry() const { return entry_; }
    const Hsv& Sliders() const { return hsv_; }
    /// The text field: the colour's channel bytes joined by "-" ("255-128-0").
    const std::string& ValueText() const { return valueText_; }

  private:
    Material* EntryMaterial() const;
    void LoadSliders();
    void WriteColour(Color c);
    void Sync();

    Engine& engine_;
    TunerRefs refs_;
    std::function<void(bool)> playPaused_;
    std::string entry_{"BG"};
    Hsv hsv_;
    std::string valueText_;
    int dragging_ = -1;  // slider under the finger, -1 for none
    int finger_ = -1;
};

}  // namespace qv
