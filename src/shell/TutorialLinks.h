#pragma once
// The tutorial's ports filled from the game's controllers: the drawn board, board play's marks,
// the tutorial overlay, the taught level and the bulb's price, the phone and the crash sink.
// Also the board's return as the overlays announce it, which brings the running hints back.

#include "engine/Device.h"
#include "engine/core/Idle.h"
#include "levels/GameMetrics.h"
#include "play/GameLogic.h"
#include "render/GameRenderer.h"
#include "screens/PanelSettings.h"
#include "services/Analytics.h"
#include "shell/BGHelper.h"
#include "state/CoinsHelper.h"
#include "state/GameState.h"
#include "tutorial/QVHelperRoot.h"

namespace qv {

struct TutorialLinkRefs {
    GameRenderer& renderer;
    const GameMetrics& metrics;
    GameLogic& logic;
    BGHelper& overlays;
    const PanelSettings& settings;
    GameState& state;
    CoinsHelper& coins;
    DeviceServices& device;
    Analytics& analytics;
};

class TutorialLinks final : public HelperBoard,
                            public HelperPlay,
                            public HelperOverlay,
                            public HelperScreens,
                            public HelperProgress,
                            public HelperDevice,
                            public HelperCrashSink {
  public:
    explicit TutorialLinks(TutorialLinkRefs refs) : r_(refs) {}
    /// The ports of the tutorial, all but the out-of-coins offer.
    HelperPorts Ports(OutOfCoinsOffer* OutOfCoins = Idle<OutOfCoinsOffer>());

    Vec3 GetTilePPos(int Row, int Col) const override { return r_.renderer.GetTilePPos(Row, Col); }
    int GetSliceMask(int Row, int Col) const override { return r_.renderer.GetSliceMask(Row, Col); }
    float PTileEdge() const override { return r_.metrics.PTileEdge(); }
    int Cols() const override { return GameRenderer::Cols(); }
    bool IsAsLevelBegan() const override { return r_.state.IsBoardAsLevelBegan(); }

    void UpdateToolMask(int FlatIdx, bool ShowAll) override {
        r_.logic.UpdateToolMask(FlatIdx, ShowAll);
    }
    void EnablePlay(bool Enable) override { r_.logic.EnablePlay(Enable); }
    bool IsPlayOn() const override { return r_.logic.IsProcessing(); }

    void ShowHelperOverlay(bool Show) override { r_.overlays.ShowHelperOverlay(Show); }
    bool IsHelperOverlayShown() const override { return r_.overlays.IsHelperOverlayShown(); }

    bool IsScreenOverBoard() const override {
        return r_.overlays.IsScreenCoverUp() || r_.settings.IsUp();
    }

    int GetHelperShownLevel() const override { return r_.state.Data().HelperShownLevel; }
    void UpdateHelperShownLevel(int Lvl) override { r_.state.UpdateHelperShownLevel(Lvl); }
    bool CanBulb() const override { return r_.coins.CanBulb(); }
    void DeductCoinsBulb() override { r_.coins.DeductCoinsBulb(); }

    void Vibrate() override { r_.device.Vibrate(); }
    void LogException(std::string_view Location, std::string_view Error) override {
        r_.analytics.LogException(Location, Error);
    }

  private:
    TutorialLinkRefs r_;
};

/// The overlays' calls: the board is back, and the hints of the running step come back (the
/// level's steps themselves are built by the start-of-level prompt chain, which follows every
/// build); a screen covers the board, and they fade out.
class HintsOnBoardBack final : public TutorialHelpers {
  public:
    explicit HintsOnBoardBack(QVHelperRoot& root) : root_(root) {}
    void ShowHelpers(int) override { root_.Show(); }
    void Hide() override { root_.Hide(); }

  private:
    QVHelperRoot& root_;
};

}  // namespace qv
