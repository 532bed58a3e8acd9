#pragma once
// What the level-end score screen asks of the controllers around it: the overlays that hand
// over between its two halves, the HUD, sound, adverts, colour themes and the cloud copy. Each
// stays a do-nothing port until its controller exists; the defaults are what a game without
// that part does, so the screen runs on its own.

#include <string_view>

#include <string>

#include "engine/core/Idle.h"
#include "levels/LevelHelper.h"
#include "render/BoardPorts.h"
#include "services/SoundEnum.h"
#include "state/GameStateData.h"

namespace qv {

/// A screen that opens and closes in two halves around the overlays' fades.
class TwoHalfScreen {
  public:
    virtual ~TwoHalfScreen() = default;
    /// The overlays have come in: the screen plays itself in.
    virtual void ShowEx() = 0;
    /// The overlays have gone out: the screen hands the board back.
    virtual void HideEx() = 0;
};

/// The backgrounds and overlays. The real one calls the second half when its fade has run to
/// its end; without overlays there is nothing to wait for, so the defaults call it at once.
class ScreenOverlay {
  public:
    virtual ~ScreenOverlay() = default;
    /// Fades the game and HUD overlays in behind `PanelName` ("PanelScore"), then Screen.ShowEx.
    virtual void ShowGameOverlayHUD(std::string_view /*PanelName*/, bool /*Animate*/,
                                    TwoHalfScreen& Screen) {
        Screen.ShowEx();
    }
    /// Fades the HUD overlay out from behind `PanelName`, then Screen.HideEx.
    virtual void HideGameOverlayHUD(std::string_view /*PanelName*/, TwoHalfScreen& Screen) {
        Screen.HideEx();
    }
};

/// The HUD's play group and coin counter.
class ScoreHud {
  public:
    virtual ~ScoreHud() = default;
    /// Takes the level label, merges counter and tools away while a screen is up.
    virtual void HideOthers() {}
    /// Brings them back for the next level.
    virtual void ShowOthers() {}
    /// Counts the coin counter up by `CoinsDelta` coins that the balance already holds.
    virtual void AnimCreditedCoins(int /*CoinsDelta*/) {}
};

/// The advert controller, as leaving the score screen meets it.
class ScoreAdverts {
  public:
    virtual ~ScoreAdverts() = default;
    /// True when an interstitial is on screen now; it hides the score screen when it closes.
    virtual bool ShowInter() { return false; }
    virtual void ShowBanner() {}
    /// Refreshes every advert kind.
    virtual void RefreshAds() {}
};

/// The colour themes.
class ScoreThemes {
  public:
    static constexpr int ThemeCount = 4;
    virtual ~ScoreThemes() = default;
    /// The theme a level is played in: packs take the themes in turn.
    virtual int GetThemeIndex(int Level) const {
        int pack = 0, pos = 0;
        LevelHelper::SetPackNLevelNo(Level, pack, pos);
        const int r = pack % ThemeCount;
        return r == 0 ? ThemeCount - 1 : r - 1;
    }
    /// Starts a transition to `NewTheme` and returns true, or returns false when the theme
    /// stays (rendering the level first when asked). The transition builds the board, brings
    /// the HUD back and enables play itself.
    virtual bool SwitchLevelTheme(int /*NewTheme*/, bool /*RenderLevel*/) { return false; }
    /// Writes the current theme into the themed materials.
    virtual void UpdateTheme() {}
};

/// The cloud copy of the progress record.
class ScoreCloud {
  public:
    virtual ~ScoreCloud() = default;
    /// The player's cloud sync preference.
    virtual bool SyncON() const { return false; }
    virtual void SaveState(const GameStateData& /*Data*/) {}
};

struct ScorePorts {
    ScreenOverlay* Overlay = Idle<ScreenOverlay>();
    ScoreHud* Hud = Idle<ScoreHud>();
    SoundPlayer* Sound = Idle<SoundPlayer>();
    ScoreAdverts* Ads = Idle<ScoreAdverts>();
    ScoreThemes* Themes = Idle<ScoreThemes>();
    ScoreCloud* Cloud = Idle<ScoreCloud>();
    BoardPlay* Play = Idle<BoardPlay>();

    /// The ports still idle, as "ScorePorts.Name" for the start-up log.
    std::string IdleOnes() const {
        return IdlePorts(
            "ScorePorts",
            {Port_("Overlay", Overlay), Port_("Hud", Hud), Port_("Sound", Sound), Port_("Ads", Ads),
             Port_("Themes", Themes), Port_("Cloud", Cloud), Port_("Play", Play)});
    }
};

}  // namespace qv
