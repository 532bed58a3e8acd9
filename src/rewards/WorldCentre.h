#pragma once
// The middle of a node's rectangle as it stands in the world (pixels for interface nodes).

#include <algorithm>
#include <limits>

#include "engine/Vec.h"
#include "engine/scene/Scene.h"

namespace qv {

/// Midway between the rectangle's left and right edges and its bottom and top edges, z = 0.
inline Vec3 WorldCentre(const Scene& scene, const Node& n) {
    float x0 = std::numeric_limits<float>::max(), x1 = -x0, y0 = x0, y1 = -x0;
    for (const Vec3& p : scene.WorldCorners(n)) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0};
}

}  // namespace qv
