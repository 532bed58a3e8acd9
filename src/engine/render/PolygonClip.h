#pragma once
// Sutherland-Hodgman clipping of a polygon against a convex polygon, carrying colour and
// texture coordinates along, so masks cut shapes the same way on every backend.

#include <vector>

#include "engine/Vec.h"
#include "engine/core/Color.h"

namespace qv {

struct ClipVertex {
    Vec2 p;
    Color c;
    Vec2 uv;
};

/// The part of `subject` inside the convex polygon `clip` (either winding); empty when none.
std::vector<ClipVertex> ClipPolygon(const std::vector<ClipVertex>& subject,
                                    const std::vector<Vec2>& clip);
/// The same into `out`, with `scratch` for the passes between: buffers that keep their room
/// from call to call.
void ClipPolygonInto(const std::vector<ClipVertex>& subject, const std::vector<Vec2>& clip,
                     std::vector<ClipVertex>& out, std::vector<ClipVertex>& scratch);
/// Twice the signed area: positive for counter-clockwise points.
float SignedArea2(const std::vector<Vec2>& polygon);

}  // namespace qv
