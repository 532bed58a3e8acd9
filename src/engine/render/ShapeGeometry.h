#pragma once
// The outlines of the sprite shapes, in the node's local units, convex and counter-clockwise.

#include <vector>

#include "engine/Vec.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Sprite.h"

namespace qv {

/// The outline of `shape` filling `box` (a hexagon's corners touch the box's left and right).
/// Curves take as many points as they need to look round at `pixelsPerUnit` (pixels per local
/// unit on screen); 0 gives the most.
std::vector<Vec2> ShapeOutline(const Sprite& sprite, const Rect& box, float pixelsPerUnit = 0);
/// The inner edge of a ring or outline band: the same shape shrunk by the band's thickness,
/// with as many points as ShapeOutline gives for the same scale.
std::vector<Vec2> InnerOutline(const Sprite& sprite, const Rect& box, float pixelsPerUnit = 0);
/// Even-odd point-in-polygon test.
bool PointInPolygon(Vec2 p, const std::vector<Vec2>& polygon);

}  // namespace qv
