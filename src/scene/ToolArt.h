#pragma once
// Scene content of the tools: the caption screen "HUDRoot/PanelTool" (a box over the bottom bar
// with the tool's icon, its caption and a close button), its show and hide timelines, the star
// burst played on the chosen cell, and the easings of the three tool animations.
//
//   HUDRoot/PanelTool                                  opacity group, inactive at start
//     ContentRoot/BoxCaption/Icons/IconReveal|IconRotateCW|IconRotateCCW|IconPaint
//     ContentRoot/BoxCaption/TextCaption               the caption label
//     ContentRoot/BoxCaption/BtnCloseTool              button tagged "BTNCLOSETOOL"
//   GameRoot/ParticleToolStar                          particle effect

#include <memory>

#include "engine/anim/Curve.h"
#include "engine/anim/Timeline.h"
#include "engine/scene/Scene.h"

namespace qv {

struct ToolArtRefs {
    Node* panelTool = nullptr;  ///< "HUDRoot/PanelTool"
    std::shared_ptr<const Timeline> panelToolShow, panelToolHide;
    Node* particleToolStar = nullptr;  ///< "GameRoot/ParticleToolStar"
    Curve toolRevealCurve;             ///< cover opacity over the reveal: 1, down to 0, back to 1
    Curve toolRotateCurve;             ///< 0 to 1
    Curve toolPaintCurve;              ///< 0 to 1
};

struct ToolArt {
    static constexpr int PanelOrder = 60;  ///< the caption screen draws over the HUD's buttons
    static constexpr int StarOrder = 30;   ///< the star burst draws over tiles and marks
    static constexpr float BoxWidth = 1000, BoxHeight = 240;  ///< canvas units
    static constexpr float BoxRestY = 45;    ///< box bottom above the screen's bottom, canvas units
    static constexpr float ShowTime = 0.3f;  ///< seconds
    static constexpr float HideTime = 0.2f;  ///< seconds
};

/// Adds the nodes under the scene's "HUDRoot" and "GameRoot" (which must exist) and returns
/// them with the timelines and curves.
ToolArtRefs BuildToolArt(Scene& scene);

}  // namespace qv
