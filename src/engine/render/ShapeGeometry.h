#pragma once
// The outlines of the sprite shapes, in the node's local units, convex and counter-clockwise.

#include <vector>

#include "engine/Vec.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Sprite.h"

namespace qv {

/// The outline of `shape` filling `box` (a hexagon's corners touch the box's left and right).
std::vector<Vec2> ShapeOutline(const Sprite& sprite, const Rect& box);
/// The inner edge of a ring or outline band: the same shape shrunk by the band's thickness,
/// with as many points as ShapeOutline gives.
std::vector<Vec2> InnerOutline(const Sprite& sprite, const Rect& box);
/// Even-odd point-in-polygon test.
bool PointInPolygon(Vec2 p, const std::vector<Vec2>& polygon);

}  // namespace qv
