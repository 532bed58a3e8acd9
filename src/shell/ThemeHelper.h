#pragma once
// The colour themes: the table of four, the current one, the theme of a level (packs take the
// themes in turn) and the switch between two themes under a full-screen cover that fades in,
// swaps the colours and rebuilds the board beneath it, then fades out.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Timeline.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/scene/Node.h"
#include "render/BoardPorts.h"
#include "scene/ThemeTable.h"
#include "screens/ScorePorts.h"
#include "shell/HUDButtons.h"
#include "shell/MaterialHelper.h"

namespace qv {

/// What a theme change reaches; every member may be left empty.
struct ThemePorts {
    std::function<void(int)> SaveThemeIdx;             ///< the record's "_ThemeIdx", saved
    std::function<void()> SyncHud;                     ///< the HUD recolours its own parts
    std::function<void(std::string_view)> InitGameBG;  ///< the pictures take a new path
    std::function<void()> RenderLevel;                 ///< builds the current level's board
    std::function<void()> ShowOthers;                  ///< the HUD's play group comes in
    std::function<void(bool)> EnablePlay;              ///< board play on
};

/// The theme-switch cover and its two fades (the cover's own player runs them).
struct ThemeSwitchRefs {
    Node* gameOverlayThemeSwitchGO = nullptr;  ///< "GameRoot/GameOverlayThemeSwitch"
    std::shared_ptr<const Timeline> gameOverlayThemeSwitchShow;
    std::shared_ptr<const Timeline> gameOverlayThemeSwitchHide;
};

class ThemeHelper final : public SliceColorSource, public HudTheme, public ScoreThemes {
  public:
    ThemeHelper(MaterialHelper& materials, ThemeSwitchRefs refs, ThemePorts ports = {});
    ~ThemeHelper() override;
    ThemeHelper(const ThemeHelper&) = delete;
    ThemeHelper& operator=(const ThemeHelper&) = delete;
    void Connect(ThemePorts ports) { ports_ = std::move(ports); }

    /// The table is built with the helper; this forgets the current theme (ThemeIdx -1) and
    /// listens to the cover's player.
    void Initialize();

    int GetThemeCount() const { return static_cast<int>(gameThemes_.size()); }
    /// Counts from 1: theme ThemeIdx - 1, clamped to the table (0 and 1 both give theme 0).
    const GameTheme& GetTheme(int ThemeIdx) const;
    const GameTheme& GetCurrentTheme() const;
    int ThemeIdx() const { return themeIdx_; }
    /// The background picture of the current theme ("Themes/bg2"); empty before the first.
    const std::string& GameSprite() const { return gameSprite_; }

    /// 1, 2, 4, 8: the current theme's slice colours; any other code white.
    Color GetSliceColor(int ClrBit) const override;
    Color ProgBarDark() const override { return GetCurrentTheme().ProgBarDark; }
    Color HexTileBaseClr() const override { return GetCurrentTheme().HexTileBaseClr; }

    /// At start: applies the level's theme at once and returns true. Otherwise switches with
    /// the cover (SwitchLevelTheme).
    bool SetLevelTheme(int Level, bool IsGameInit, bool RenderLevel);
    /// Starts the cover and returns true when the theme changes; else renders the level when
    /// asked and returns false.
    bool SwitchLevelTheme(int NewTheme, bool RenderLevel) override;
    /// Applies theme `Idx` (nothing when it is current and Force is false).
    void SetThemeIndex(int Idx, bool Force);
    /// Writes the current theme into the themed materials.
    void UpdateTheme() override;

  private:
    void OnCoverStopped(const std::string& name);

    MaterialHelper& materials_;
    ThemeSwitchRefs refs_;
    ThemePorts ports_;
    std::vector<GameTheme> gameThemes_;
    int themeIdx_ = -1;
    std::string gameSprite_;
    TimelinePlayer* coverPlayer_ = nullptr;
    int coverSub_ = 0;
};

}  // namespace qv
