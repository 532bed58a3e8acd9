#pragma once
// Placement of an interface node inside its parent's rectangle, in canvas units (y up).

#include "engine/Vec.h"

namespace qv {

struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};      ///< 0..1 of the parent's rectangle; default its centre
    Vec2 anchorMax{0.5f, 0.5f};      ///< 0..1 of the parent's rectangle; default its centre
    Vec2 pivot{0.5f, 0.5f};          ///< 0..1 of this rectangle; default its centre
    Vec2 anchoredPosition{};         ///< pivot offset from the anchor reference point, canvas units
    Vec2 sizeDelta{100.0f, 100.0f};  ///< size beyond the anchors' span, canvas units
};

/// An axis-aligned rectangle (x, y = lower-left corner).
struct Rect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
    Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

/// Makes a node the root of an interface: its rectangle is the screen seen at a reference
/// resolution, scaled by matching width and height halfway (log-space), as portrait games do.
struct Canvas {
    Vec2 referenceResolution{1080.0f, 1920.0f};  ///< canvas units of the designed screen
    float match = 0.5f;                          ///< 0 = match width, 1 = match height
    int sortOrder = 0;                           ///< higher canvases draw over lower ones
    Vec2 screenSize{1080.0f, 1920.0f};           ///< pixels; kept in step by the scene

    /// Pixels per canvas unit.
    float ScaleFactor() const;
    /// The canvas's own size in canvas units.
    Vec2 Size() const { return {screenSize.x / ScaleFactor(), screenSize.y / ScaleFactor()}; }
};

}  // namespace qv
