#pragma once
// Scene content of lane sliding under GameRoot: the lane bar drawn along a sliding lane, the
// two groups that carry the lane's copies, and the reference square whose on-screen height is
// the move threshold.

#include "engine/scene/Scene.h"

namespace qv {

struct LaneRefs {
    Node* slideLane = nullptr;   ///< "GameRoot/SlideLane", a bar one world unit long
    Node* slideGrpA = nullptr;   ///< "GameRoot/SlideGrpA"
    Node* slideGrpB = nullptr;   ///< "GameRoot/SlideGrpB"
    Node* minMoveRef = nullptr;  ///< "GameRoot/MinMoveRef", never drawn
};

struct LaneArt {
    static constexpr float BarThickness = 0.42f;  ///< world units
    static constexpr float MinMoveSize = 0.25f;   ///< world units: 30 pixels at 120 per unit
};

/// Adds the nodes under the scene's "GameRoot" (which must exist) and returns them.
LaneRefs BuildLaneArt(Scene& scene);

}  // namespace qv
