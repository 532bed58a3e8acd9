#pragma once
// The board's play controller: once per frame it follows one finger and turns its gesture into
// a tap (handed to the merge rules), a slide of a lane along one of the three hex axes (two
// copies of the lane under the cells' masks follow the finger, snap to whole steps and are
// committed through the lane rules), or a nudge of a fixed tile that springs back.
//
// While a tool is chosen, a tap on a marked tile applies it (reveal, rotate or paint, each with a
// short animation of a copy of the tile under the cell's mask) and a tap off the board cancels it.
//
// Touches are not read while a merge runs, so a slide never rotates bytes that a running merge
// is about to write. A first move at exactly 0 degrees belongs to the rising-left axis, like
// 360 degrees: each 60 degree sector takes its upper boundary.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Curve.h"
#include "engine/core/Idle.h"
#include "levels/GameMetrics.h"
#include "play/PanelTool.h"
#include "play/ToolAnimation.h"
#include "render/BoardPorts.h"
#include "render/GameRenderer.h"
#include "rules/LaneRules.h"
#include "rules/MergeHelper.h"
#include "rules/ToolAction.h"
#include "scene/LaneArt.h"
#include "scene/ToolArt.h"
#include "services/SoundEnum.h"
#include "state/CoinsHelper.h"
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
    /// Collapses whichever tool sub-panel is expanded.
    virtual void CollapseTool() {}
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

struct PlayPorts {
    PlayTutorial* Tutorial = Idle<PlayTutorial>();
    PlayHud* Hud = Idle<PlayHud>();
    PlayScreens* Screens = Idle<PlayScreens>();
    OutOfMergesOffer* OutOfMerges = Idle<OutOfMergesOffer>();
    MergeStartNote* MergeStart = Idle<MergeStartNote>();
    SoundPlayer* Sound = Idle<SoundPlayer>();
    /// The tool overlay: tested for a tool tap, and its half form hidden when a touch collapses
    /// an expanded sub-panel.
    ToolOverlay* Overlay = Idle<ToolOverlay>();

    /// The ports still idle, as "PlayPorts.Name" for the start-up log.
    std::string IdleOnes() const {
        return IdlePorts("PlayPorts",
                         {Port_("Tutorial", Tutorial), Port_("Hud", Hud), Port_("Screens", Screens),
                          Port_("OutOfMerges", OutOfMerges), Port_("MergeStart", MergeStart),
                          Port_("Sound", Sound), Port_("Overlay", Overlay)});
    }
};

/// What the tools need beyond the board. Without the purse and the caption screen no tool is
/// ever applied (a board without tools, as in the earliest levels).
struct ToolRefs {
    CoinsHelper* coins = nullptr;                 ///< pays for each use, stock first
    PanelTool* panelTool = nullptr;               ///< the caption screen
    const SliceColorSource* colors = nullptr;     ///< theme colours of the painted slices
    Node* particleToolStar = nullptr;             ///< played on the chosen cell; may be missing
    Curve toolRevealCurve = NamedCurve("pulse");  ///< cover opacity over the reveal
    Curve toolRotateCurve = NamedCurve("easeInOut");
    Curve toolPaintCurve = NamedCurve("easeInOut");
};

/// The tool references from the scene content, the purse, the caption screen and the theme.
ToolRefs MakeToolRefs(const ToolArtRefs& art, CoinsHelper& coins, PanelTool& panelTool,
                      const SliceColorSource& colors);

class GameLogic final : public Controller, public BoardPlay, public ToolMarks {
  public:
    std::string_view Name() const override { return "GameLogic"; }
    static constexpr std::string_view SlideNear = "SLIDENEAR";
    static constexpr std::string_view SlideNearFixed = "SLIDENEARFIXED";
    static constexpr std::string_view AnimToolReveal = "ANIMTOOLREVEAL";
    static constexpr std::string_view AnimToolRotate = "ANIMTOOLROTATE";
    static constexpr std::string_view AnimToolPaint = "ANIMTOOLPAINT";
    static constexpr float ToolTurnDegrees = 60;  ///< one slice place
    static constexpr float tan30 = 0.57735f;
    static constexpr float FixedSlideMaxOffset = 10;  ///< in 1/45 of the threshold reference
    static constexpr float FixedSlideMaxDuration = 0.1f;
    static constexpr float MinSlideDuration = 0.1f;
    static constexpr float MaxSlideDuration = 0.3f;

    /// Every reference must outlive the controller; the renderer is not used before the first
    /// frame. Add the controller to the engine's frame loop; the board builder switches it on.
    GameLogic(Engine& engine, GameState& state, GameMetrics& metrics, GameRenderer& renderer,
              MergeHelper& merges, LaneRefs lane, PlayPorts ports = {}, ToolRefs tools = {});
    const PlayPorts& Ports() const { return ports_; }

    void Update(float dt) override;
    /// Between moves the board only waits for a finger.
    bool WaitsForInput() const override;

    // BoardPlay
    void SetIsCurrLvlPastEnd(bool PastEnd) override { isCurrLvlPastEnd_ = PastEnd; }
    void EnablePlay(bool Enable) override;
    /// Forgets the touch, the lane and any running snap or spring-back (the board is going).
    void ClearTouchInfo() override;
    void InitMinMovePixels() override;

    bool IsCurrLvlPastEnd() const { return isCurrLvlPastEnd_; }
    /// A screen shows: the per-frame update goes off until StartLogic(), and a switch on in
    /// the meantime (a board uncovered behind the screen) waits for it.
    void StopLogic();
    /// The screen is gone: board play is as the last switch before or during the pause left it.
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

    // Tools.
    /// Sets the tool record and marks the board's tiles the tool may act on; every other cell
    /// loses its mark. Tool None marks nothing.
    void UpdateToolMask(EnumToolType TType, bool IsCW, int PaintClrIdx);
    /// The tutorial's marks: every board cell when `ShowAll`, else only the cell at `FlatIdx`.
    void UpdateToolMask(int FlatIdx, bool ShowAll);
    /// The ToolMarks port of the caption screen: no cell stays marked once the tool is done.
    void HideToolMarks() override;
    /// Lifts the cover of a marked covered tile for the reveal's time. Changes no byte, saves
    /// nothing and pushes no undo step.
    void ProcessToolReveal(JSLvlData& LvlData, JSHexData& ToolHexData);
    /// Undo step, the turn written into `LvlData` at `FlatIdx` and saved, then the animation.
    void ProcessToolRotate(JSLvlData& LvlData, JSHexData& ToolHexData, int FlatIdx, bool IsCW);
    /// Undo step, the new colours written and saved, the tool buttons refreshed, then the
    /// animation.
    void ProcessToolPaint(JSLvlData& LvlData, JSHexData& ToolHexData, int FlatIdx, int PaintClrIdx);
    /// Ends of the animations: the tile object back in place of its copy, the screen goes.
    void CompleteToolRotate();
    void CompleteToolPaint();
    /// The copy of the tile being rotated or painted; null when none.
    Node* ToolProxyHIGO() const { return toolProxyHIGO_; }

    float MinMovePixels() const { return minMovePixels_; }
    float FixedSlideMaxOffsetCurr() const { return fixedSlideMaxOffsetCurr_; }
    float FixedSlideScale() const { return fixedSlideScale_; }
    const std::string& Action() const { return action_; }

    Curve curve = NamedCurve("easeOut");            ///< easing of the slide snap
    Curve fixedSlideCurve = NamedCurve("easeOut");  ///< easing of the spring-back

  private:
    /// While a merge runs: remembers the last tap (a finger down and up without sliding).
    void KeepTapDuringMerge();
    /// The tap kept during the merge, carried out now that the board takes touches again.
    void PlayKeptTap();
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

    bool ToolOverlayShown() const { return ports_.Overlay->IsToolOverlayShown(); }
    bool ToolScreenShowing() const { return tools_.panelTool && tools_.panelTool->IsShowing(); }
    bool IsToolAnimation() const;
    /// A touch went down while a sub-panel is expanded: off the buttons it collapses the panel.
    /// True when it did.
    bool CollapseExpandedTool(const Touch& t);
    /// A finger that the board does not follow has lifted.
    void OtherFingerEnded();
    void ApplyTool(JSHexData& cell, int flatIdx);
    /// Writes the changed record into the board at `FlatIdx` and saves it (not as a move).
    void CommitToolRecord(JSLvlData& LvlData, JSHexData& ToolHexData, int FlatIdx);
    void StartToolAnimation(JSHexData& ToolHexData, std::string_view action);
    void AdvanceTool(float dt);
    /// Puts the tile object back in place of its copy and returns the copies to the pool.
    void EndToolCopy();
    void HideToolScreen();
    /// The board is going: a running tool animation is dropped, its looks put back.
    void DropToolAnimation();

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
    bool hudButtonsTaken_ = false;
    /// A finger that went down during a merge, and the last tap made during it (pixels).
    std::optional<Touch> downDuringMerge_,
        keptTap_;  ///< a slide has switched the HUD's touches off
    std::string action_;
    float playTime_ = 0;
    float duration_ = MaxSlideDuration;
    Vec3 slideSrcPosA_{}, slideTarPosA_{}, slideSrcPosB_{}, slideTarPosB_{};
    float gamePlayTime_ = 0;
    bool isCurrLvlPastEnd_ = false;
    bool paused_ = false;        // between StopLogic and StartLogic
    bool playOnResume_ = false;  // board play on when the pause ends

    ToolRefs tools_;
    float playTimeTool_ = 0;
    float durationReveal_ = 2;     ///< seconds
    float durationRotate_ = 0.4f;  ///< seconds
    float durationPaint_ = 0.6f;   ///< seconds
    CoverFade coverSRReveal_;      ///< the cover being revealed, with the marks drawn on it
    // The record being changed is reached through its cell's objects: the pooled nodes stay
    // put for the animation even if the board's cell list is replaced meanwhile.
    Node* toolProxyHIGO_ = nullptr;
    Node* toolOuter_ = nullptr;  ///< the cell object of the record being changed
    Node* toolTile_ = nullptr;   ///< its tile object, hidden while the copy stands in
    /// Start and end turn of the copy about the view axis, in degrees (quaternions about the
    /// view axis, kept as their angles).
    float toolRotateQuatS_ = 0, toolRotateQuatE_ = 0;
    std::vector<PaintSrcInfo> toolPaintSrcList_;
    Color toolPaintColorE_;
};

}  // namespace qv
