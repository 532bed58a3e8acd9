#pragma once
// What the board builder asks of the controllers around it: board play, the merge sequence,
// the overlays, the start-of-level prompts and analytics readiness. Each stays a do-nothing
// port until its controller exists; the defaults are what a game without that part does.

#include <string>

#include "engine/core/Idle.h"

namespace qv {

/// Board play (touch input and lane sliding).
class BoardPlay {
  public:
    virtual ~BoardPlay() = default;
    /// While true the board shows a level past the last one and takes no touches.
    virtual void SetIsCurrLvlPastEnd(bool /*PastEnd*/) {}
    /// Switches the per-frame touch handling off (a level is torn down) or on.
    virtual void EnablePlay(bool /*Enable*/) {}
    /// Forgets the finger being followed and the lane being slid.
    virtual void ClearTouchInfo() {}
    /// Measures the move threshold; called after each build (it measures once).
    virtual void InitMinMovePixels() {}
    /// Zeroes the level's play statistics.
    virtual void ResetStats(bool /*IsReplay*/) {}
};

/// The merge sequence.
class BoardMerges {
  public:
    virtual ~BoardMerges() = default;
    /// Drops any running sequence: flying copies vanish, nothing more is written.
    virtual void ClearMergeInfo() {}
};

/// The backgrounds and overlays.
class BoardOverlay {
  public:
    virtual ~BoardOverlay() = default;
    /// Refits the shade behind the coin counter.
    virtual void SyncCoinGroupShade() {}
    /// Takes away the overlay that covered the board while it was rebuilt.
    virtual void HideGameOverlay(bool /*Animate*/, bool /*IsUndo*/) {}
};

/// The consent prompt about personalised adverts.
class ConsentPrompt {
  public:
    virtual ~ConsentPrompt() = default;
    virtual void Show() {}
};

/// The daily and level gift panel. It alone knows whether a gift is due.
class GiftPrompt {
  public:
    virtual ~GiftPrompt() = default;
    /// Opens the gift panel when a daily or a level gift is due; true when it opened.
    virtual bool ShowIfDue() { return false; }
};

/// The rating prompt.
class RatingPrompt {
  public:
    virtual ~RatingPrompt() = default;
    virtual void Show() {}
};

/// The tutorial controller.
class TutorialHelpers {
  public:
    virtual ~TutorialHelpers() = default;
    /// Shows the level's tutorial hints, if it has any.
    virtual void ShowHelpers(int /*LvlNo*/) {}
    /// A screen is covering the board: the running hints fade out with it.
    virtual void Hide() {}
    /// A board is built: its own start-of-level chain brings the level's hints.
    virtual void BoardBuilt() {}
    /// Screen pixels under the screen's top that the level's caption may take; 0 without one.
    virtual float CaptionRoomPx(int /*LvlNo*/) const { return 0; }
};

/// The HUD's tool buttons.
class HudTools {
  public:
    virtual ~HudTools() = default;
    /// Pulses the tool buttons that the level's header hands out.
    virtual void HighlightToolButton() {}
    /// Shows (or hides) the balloon that introduces a tool on its first level.
    virtual void BalloonToolShow(bool /*Show*/, int /*LvlNo*/) {}
    /// Screen pixels over the bottom bar that the level's balloon will take; 0 without one.
    virtual float BalloonRoomPx(int /*LvlNo*/) const { return 0; }
};

/// Whether the analytics service is ready for events.
class AnalyticsReadiness {
  public:
    virtual ~AnalyticsReadiness() = default;
    virtual bool FBReady() const { return false; }
};

struct BoardPorts {
    BoardPlay* Play = Idle<BoardPlay>();
    BoardMerges* Merges = Idle<BoardMerges>();
    BoardOverlay* Overlay = Idle<BoardOverlay>();
    ConsentPrompt* Consent = Idle<ConsentPrompt>();
    GiftPrompt* Gift = Idle<GiftPrompt>();
    RatingPrompt* Rating = Idle<RatingPrompt>();
    TutorialHelpers* Tutorial = Idle<TutorialHelpers>();
    HudTools* Tools = Idle<HudTools>();
    AnalyticsReadiness* Readiness = Idle<AnalyticsReadiness>();

    /// The ports still idle, as "BoardPorts.Name" for the start-up log.
    std::string IdleOnes() const {
        return IdlePorts(
            "BoardPorts",
            {Port_("Play", Play), Port_("Merges", Merges), Port_("Overlay", Overlay),
             Port_("Consent", Consent), Port_("Gift", Gift), Port_("Rating", Rating),
             Port_("Tutorial", Tutorial), Port_("Tools", Tools), Port_("Readiness", Readiness)});
    }
};

}  // namespace qv
