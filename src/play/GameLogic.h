#pragma once
// The board's play controller: once per frame it follows one finger and turns its gesture into
// a tap (handed to the merge rules), a slide of a lane along one of the three hex axes (two
// copies of the lane under the cells' masks follow the finger, snap to whole steps and are
// committed through the lane rules), or a nudge of a fixed tile that springs back.
//
// Touches are not read while a merge runs, so a slide never rotates bytes that a running merge
// is about to write. A first move at exactly 0 degrees belongs to the rising-left axis, like
// 360 degrees: each 60 degree sector takes its upper boundary.

#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/anim/Curve.h"
#include "levels/GameMetrics.h"
#include "play/LaneRules.h"
#include "play/MergeHelper.h"
#include "render/BoardPorts.h"
#include "render/GameRenderer.h"
#include "scene/LaneArt.h"
#include "state/GameState.h"

namespace qv {

/// The tutorial as board play sees it.
class PlayTutorial {
  public:
    virtual ~PlayTutorial() = default;
    virtual void OnBeginTapAnyWhere() {}
    /// A touch began on a cell the tutorial marks.
    virtual void OnBeginTap() {}
    /// A marked cell was released while the tutorial overlay shows.
    virtual void OnEndTap() {}
    /// The tutorial overlay shows: no slides, only taps on marked cells.
    virtual bool IsOverlayShown() const { return false; }
};

/// The HUD as board play sees it.
class PlayHud {
  public:
    virtual ~PlayHud() = default;
    /// Buttons off while a lane slides, on again afterwards.
    virtual void EnableButtons(bool /*Enable*/) {}
    /// A tool sub-panel is expanded: the board is inert.
    virtual bool IsToolExpanded() const { return false; }
};

/// The screens during which the board takes no touches (daily gift, slider, consent, rating).
class PlayScreens {
  public:
    virtual ~PlayScreens() = default;
    virtual bool IsBoardInert() const { return false; }
};

/// The offer of more merges when none are left.
class OutOfMergesOffer {
  public:
    virtual ~OutOfMergesOffer() = default;
    virtual void Show() {}
};

/// The merge sequence's note that a merge attempt starts with this touch.
class MergeStartNote {
  public:
    virtual ~MergeStartNote() = default;
    virtual void SetMergeStart() {}
};

namespace detail {
inline PlayTutorial idlePlayTutorial;
inline PlayHud idlePlayHud;
inline PlayScreens idlePlayScreens;
inline OutOfMergesOffer idleOutOfMergesOffer;
inline MergeStartNote idleMergeStartNote;
}  // namespace detail

struct PlayPorts {
    PlayTutorial* Tutorial = &detail::idlePlayTutorial;
    PlayHud* Hud = &detail::idlePlayHud;
    PlayScreens* Screens = &detail::idlePlayScreens;
    OutOfMergesOffer* OutOfMerges = &detail::idleOutOfMergesOffer;
    MergeStartNote* MergeStart = &detail::idleMergeStartNote;
};

class GameLogic final : public Controller, public BoardPlay {
  public:
    static constexpr std::string_view SlideNear = "SLIDENEAR";
    static constexpr std::string_view SlideNearFixed = "SLIDENEARFIXED";
    static constexpr float tan30 = 0.57735f;
    static constexpr float FixedSlideMaxOffset = 10;  ///< in 1/45 of the threshold reference
    static constexpr float FixedSlideMaxDuration = 0.1f;
    static constexpr float MinSlideDuration = 0.1f;
    static constexpr float MaxSlideDuration = 0.3f;

    /// Every reference must outlive the controller; the renderer is not used before the first
    /// frame. Add the controller to the engine's frame loop; the board builder switches it on.
    GameLogic(Engine& engine, GameState& state, GameMetrics& metrics, GameRenderer& renderer,
              MergeHelper& merges, LaneRefs lane, PlayPorts ports = {});

    void Update(float dt) override;

    // BoardPlay
    void SetIsCurrLvlPastEnd(bool PastEnd) override { isCurrLvlPastEnd_ = PastEnd; }
    void EnablePlay(bool Enable) override { SetProcessing(Enable); }
    /// Forgets the touch, the lane and any running snap or spring-back (the board is going).
    void ClearTouchInfo() override;
    void InitMinMovePixels() override;

    bool IsCurrLvlPastEnd() const { return isCurrLvlPastEnd_; }
    /// A screen shows: the per-frame update goes off until StartLogic().
    void StopLogic();
    void StartLogic();
    float GetGamePlayTime() const { return gamePlayTime_; }
    void ResetGamePlayTime() { gamePlayTime_ = 0; }
    /// Masks off, tiles back, copies returned, touch forgotten, HUD buttons on.
    void CleanupSliding();

    /// The move that rounds a released lane to whole steps (world units), and its length for
    /// the snap time: a slide offset r into a step of the axis moves back by r below half a
    /// step and on to the next step from exactly half (towards the Up end). Nothing off an axis.
    struct SnapStep {
        float dx = 0, dy = 0, distance = 0;
    };
    static SnapStep SnapAmount(int axis, float WXSlideOff, float WYSlideOff, float stepX,
                               float stepY);

    float MinMovePixels() const { return minMovePixels_; }
    float FixedSlideMaxOffsetCurr() const { return fixedSlideMaxOffsetCurr_; }
    float FixedSlideScale() const { return fixedSlideScale_; }
    const std::string& Action() const { return action_; }

    Curve curve = NamedCurve("easeOut");            ///< easing of the slide snap
    Curve fixedSlideCurve = NamedCurve("easeOut");  ///< easing of the spring-back

  private:
    void TouchBegin(float x, float y, int finger);
    void TouchMove(float x, float y);
    void TouchEnd();
    void Tap();
    void ChooseAxis(float x, float y);
    void WalkLaneAndHighlight();
    void InitSlideLane();
    void SetUpCopies();
    void PlaceCopies(float x, float y);
    void StartSnap();
    void AdvanceSnap(float dt);
    void AdvanceSpringBack(float dt);
    void WrapLevelData();
    void HideHighlight();

    JSLvlData& Board() { return state_.CurrLevelData(); }
    JSHexData* CellAt(int row, int col);
    JSHexData& TouchedCell();

    Engine& engine_;
    GameState& state_;
    GameMetrics& metrics_;
    GameRenderer& renderer_;
    MergeHelper& merges_;
    LaneRefs lane_;
    PlayPorts ports_;

    Lane slideLane_;  ///< the lane being slid, as the lane rules walk it
    float minMovePixels_ = -1;
    float fixedSlideMaxOffsetCurr_ = FixedSlideMaxOffset;
    float fixedSlideScale_ = 0;
    float fixedSlideCurrDuration_ = FixedSlideMaxDuration;
    Node* fixedSlideGOInner_ = nullptr;
    Vec3 fixedSlideSPos_{}, fixedSlideEPos_{};
    float fixedSlidePlayTime_ = 0;
    std::string action_;
    float playTime_ = 0;
    float duration_ = MaxSlideDuration;
    Vec3 slideSrcPosA_{}, slideTarPosA_{}, slideSrcPosB_{}, slideTarPosB_{};
    float gamePlayTime_ = 0;
    bool isCurrLvlPastEnd_ = false;
    bool wasStopped_ = false;
};

}  // namespace qv
