#pragma once
// Scene content of the in-play heads-up display under "HUDRoot/HUDButtons":
//   HUDBtnsSK            top bar: levels and settings buttons, the coin counter (CoinBar)
//   HUDOthers            level label and merges (NonToolRoot, in the top bar), undo and restart
//                        (PlayButtons) and the three tools with their sub-panels and balloons
//                        (ToolRoot, in the bottom bar), the overlays' ToolOverlayHUD between them
//   HUDBack              the back button of level select, over the levels button
//   HUDNewLevels         the callout shown past the last level
//   LevelGroupRef        a measuring copy of one level-select pack group (never drawn)
//   CoinMergeGift        the coin that flies from a completed tile to the counter
// Sizes are canvas units of the 1080 x 1920 design. The groups start hidden; their show
// timelines bring them in.

#include <memory>

#include "engine/anim/Curve.h"
#include "engine/anim/Timeline.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/scene/Scene.h"

namespace qv {

/// What the HUD's controller is handed besides the node paths: its timelines, the easing curves
/// of the coin flight and the two objects the scene points it at.
struct HudRefs {
    std::shared_ptr<const Timeline> HUDBtnsSKShow, HUDBtnsSKHide;
    std::shared_ptr<const Timeline> HUDOthersShow, HUDOthersHide;
    std::shared_ptr<const Timeline> HUDBackShow, HUDBackHide;
    std::shared_ptr<const Timeline> HUDBtnsCoinGrpCollect;           ///< on CoinGroup
    std::shared_ptr<const Timeline> TextMergesUpdate;                ///< on NonToolRoot
    std::shared_ptr<const Timeline> ToolRotateShow, ToolRotateHide;  ///< on ToolRotateRoot
    std::shared_ptr<const Timeline> ToolPaintShow, ToolPaintHide;    ///< on ToolPaintRoot
    std::shared_ptr<const Timeline> newLevelsShow, newLevelsHide, newLevelsAnim;
    std::shared_ptr<const Timeline> timelineBalloonRevealShow, timelineBalloonRevealHide;
    std::shared_ptr<const Timeline> timelineBalloonRotateShow, timelineBalloonRotateHide;
    std::shared_ptr<const Timeline> timelineBalloonPaintShow, timelineBalloonPaintHide;
    /// The pulse on each highlighted button's "HighlightMask".
    std::shared_ptr<const Timeline> highlightRotate, highlightPaint;
    /// How the balloons' players run their show timelines.
    WrapMode balloonShowWrap = WrapMode::Hold;

    Node* HUDNewLevels = nullptr;  ///< the callout
    Node* CoinIconHUD = nullptr;   ///< the counter's coin icon, where the flying coin lands

    /// Flight progress and its horizontal and vertical easing, each 0 -> 1 over 0..1.
    const Curve* percentMoveCurve = &NamedCurve("easeInOut");
    const Curve* coinCurveX = &NamedCurve("easeIn");
    const Curve* coinCurveY = &NamedCurve("easeOut");
};

struct HudArt {
    static constexpr float TopBarHeight = 230.0f;  ///< the board's top reference bar too
    /// The bottom reference bar too: the tool row with its price pills stands clear of the
    /// advert banner under it.
    static constexpr float BottomBarHeight = 360.0f;
    static constexpr float ToolButtonSize = 170.0f;
    static constexpr float SubButtonSize = 142.0f;
    static constexpr float SubIconSize = SubButtonSize * 0.62f;
    /// A paint swatch's width, and its marks against the board's: a small tile must carry
    /// marks as large on screen as the smallest board tiles do.
    static constexpr float SwatchSize = SubButtonSize * 0.85f;
    static constexpr float SwatchMarkSize = 1.5f;
    /// The least text size of the bars: capitals of 2 mm at every shape.
    static constexpr float LeastTextSize = 44.0f;
};

/// Builds the HUD under the scene's "HUDRoot" (which must exist) and returns what its controller
/// is handed. Shared materials it uses are made with the first theme's colours when missing.
HudRefs BuildHudArt(Scene& scene);

/// Lays the bars' rows out for the screen's width: spread to the edges of a wider screen,
/// shrunk as a whole onto a narrower one. BuildHudArt calls it; call it again after a resize.
void FitHudToScreen(Scene& scene);

/// Screen pixels over the bottom bar's top edge that a tool balloon takes, with room to spare
/// on both sides: a board shown with a balloon stays above them.
float ToolBalloonRoomPx(const Scene& scene);

/// Lifts the bottom bar, its rows, the tool sheet ("PanelTool") and the entry screen's parts
/// `units` canvas units off the screen's bottom edge (a banner's height, 0 without one); the game
/// area above the bar shrinks by as much.
void SetHudBottomMargin(Scene& scene, float units);

}  // namespace qv
