#pragma once
// Scene content of level select under "HUDRoot/PanelLevels": the scroll view "LevelsScroll"
// whose content "LevelsScroll/LevelsRoot" holds the pack groups, and the two pack-group
// templates (tab on the left, tab on the right) with their timelines. A group:
//
//   Tab/TabTop/{TextLevel, Icons/Arrow, Icons/Lock}
//   Buttons/{StripA, StripB, StripC}/Btn1..Btn5/BtnTop/TextLevel
//
// Sizes are canvas units of the 1080 x 1920 design before level select's own scale.

#include <functional>
#include <memory>

#include "engine/anim/Timeline.h"
#include "engine/scene/Scene.h"

namespace qv {

struct LevelsArt {
    static constexpr float TabW = 210;       ///< a pack's tab
    static constexpr float ButtonsGap = 10;  ///< between the tab and the first level button
    static constexpr float BtnStep = 136;    ///< from one level button to the next
    static constexpr float BtnSize = 124;    ///< a level button as drawn
    /// A strip's hit area reaches this far past its outer buttons, so that each fifth of it
    /// (one level's) is a thumb wide at every shape while the buttons fit level select's scale.
    static constexpr float StripReach = 34;
    static constexpr float GroupWidth = TabW + ButtonsGap + 5 * BtnStep;
    /// The tab's left edge to the fifth button's right edge: what the HUD measures.
    static constexpr float SpanWidth = TabW + ButtonsGap + 4.5f * BtnStep + BtnSize * 0.5f;
    static constexpr float GroupHeight = 450;      ///< three strips of one button row each
    static constexpr float TopInset = 230;         ///< the list starts under the top bar
    static constexpr float CollapsedLeftX = -600;  ///< Buttons of a closed left group
    static constexpr float CollapsedRightX = 780;  ///< Buttons of a closed right group
};

struct LevelsRefs {
    Node* panelLevels = nullptr;  ///< built inactive
    std::shared_ptr<const Timeline> panelLevelsShow, panelLevelsHide;
    /// A new pack group; the left one is tagged "LevelGroupLeft".
    std::function<std::unique_ptr<Node>()> leftTemplate, rightTemplate;
    std::shared_ptr<const Timeline> lvlGrpLeftShow, lvlGrpLeftHide;
    std::shared_ptr<const Timeline> lvlGrpRightShow, lvlGrpRightHide;
    std::shared_ptr<const Timeline> lvlGrpLocked;
};

/// Adds the screen under "HUDRoot" (which must exist).
LevelsRefs BuildLevelsArt(Scene& scene);

}  // namespace qv
