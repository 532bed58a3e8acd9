#include "engine/render/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv {

namespace {

constexpr int CircleSegments = 64;  // at most, for a large or unknown scale
constexpr int CornerSegments = 10;
constexpr float ChordTolerance = 0.5f;  // pixels a chord may fall inside the true curve

/// Points around a whole circle of `radius` local units drawn at `pixelsPerUnit`: enough that
/// no chord strays more than the tolerance from the curve, so small coins and rounded corners
/// cost a few triangles and large ones stay smooth. A scale of 0 asks for the most.
int SegmentsFor(float radius, float pixelsPerUnit) {
    const float r = radius * pixelsPerUnit;
    if (pixelsPerUnit <= 0 || r <= ChordTolerance * 2)
        return pixelsPerUnit <= 0 ? CircleSegments : 8;
    const float n = std::numbers::pi_v<float> / std::acos(1.0f - ChordTolerance / r);
    return std::clamp(static_cast<int>(std::ceil(n)), 8, CircleSegments);
}

std::vector<Vec2> Hexagon(const Rect& b) {
    const Vec2 c = b.Center();
    const float hw = b.w * 0.5f, qw = b.w * 0.25f, hh = b.h * 0.5f;
    return {{c.x + hw, c.y}, {c.x + qw, c.y + hh}, {c.x - qw, c.y + hh},
            {c.x - hw, c.y}, {c.x - qw, c.y - hh}, {c.x + qw, c.y - hh}};
}

// Side 1 is the top edge; sides run clockwise, so side k lies between hexagon corners
// (2 - k) and (1 - k) in the counter-clockwise corner list above.
std::vector<Vec2> Wedge(const Rect& b, int side) {
    const std::vector<Vec2> h = Hexagon(b);
    const int k = ((side - 1) % 6 + 6) % 6;
    const Vec2 a = h[static_cast<std::size_t>((2 - k + 12) % 6)];
    const Vec2 z = h[static_cast<std::size_t>((1 - k + 12) % 6)];
    return {b.Center(), z, a};
}

std::vector<Vec2> Ellipse(const Rect& b, int n) {
    std::vector<Vec2> out;
    const Vec2 c = b.Center();
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / n;
        out.push_back({c.x + std::cos(a) * b.w * 0.5f, c.y + std::sin(a) * b.h * 0.5f});
    }
    return out;
}

float CornerRadius(const Rect& b, float radius) {
    return std::clamp(radius, 0.0f, std::min(b.w, b.h) * 0.5f);
}

/// Which sides of a rounded rectangle have no length (a pill's round ends): there one corner
/// ends where the next begins, and that point is kept once, as a near-double would make a sliver
/// that the fan draws over its neighbours.
struct FlatSides {
    bool across = false;  ///< the top and bottom sides
    bool down = false;    ///< the left and right sides
};
FlatSides NoLengthSides(const Rect& b, float radius) {
    const float r = CornerRadius(b, radius);
    return {b.w - 2 * r < 1e-3f, b.h - 2 * r < 1e-3f};
}

std::vector<Vec2> Rounded(const Rect& b, float radius, int segments, FlatSides flat) {
    const float r = CornerRadius(b, radius);
    const Vec2 centres[4] = {{b.x + b.w - r, b.y + r},
                             {b.x + b.w - r, b.y + b.h - r},
                             {b.x + r, b.y + b.h - r},
                             {b.x + r, b.y + r}};
    std::vector<Vec2> out;
    for (int corner = 0; corner < 4; ++corner) {
        const float start =
            -0.5f * std::numbers::pi_v<float> + corner * 0.5f * std::numbers::pi_v<float>;
        // The side before this corner: down for corners 1 and 3, across for 0 and 2.
        const bool shared = corner % 2 == 1 ? flat.down : flat.across;
        for (int i = shared ? 1 : 0; i <= segments; ++i) {
            const float a =
                start + 0.5f * std::numbers::pi_v<float> * static_cast<float>(i) / segments;
            out.push_back(
                {centres[corner].x + std::cos(a) * r, centres[corner].y + std::sin(a) * r});
        }
    }
    return out;
}

std::vector<Vec2> Box(const Rect& b) {
    return {{b.x, b.y}, {b.x + b.w, b.y}, {b.x + b.w, b.y + b.h}, {b.x, b.y + b.h}};
}

/// Points of a circle, or of each quarter of a rounded rectangle's corners.
int CurveSegments(const Sprite& s, const Rect& b, float pixelsPerUnit) {
    if (s.shape == ShapeKind::RoundedRect)
        return pixelsPerUnit <= 0
                   ? CornerSegments
                   : std::clamp(SegmentsFor(CornerRadius(b, s.cornerRadius), pixelsPerUnit) / 4, 1,
                                CornerSegments);
    return SegmentsFor(std::max(b.w, b.h) * 0.5f, pixelsPerUnit);
}

std::vector<Vec2> Outline(const Sprite& s, const Rect& b, int segments, FlatSides flat) {
    switch (s.shape) {
        case ShapeKind::Hexagon:
            return Hexagon(b);
        case ShapeKind::HexWedge:
            return Wedge(b, s.side);
        case ShapeKind::RoundedRect:
            return Rounded(b, s.cornerRadius, segments, flat);
        case ShapeKind::Circle:
        case ShapeKind::Ring:
            return Ellipse(b, segments);
        case ShapeKind::Rect:
        case ShapeKind::Picture:
            return Box(b);
    }
    return Box(b);
}

}  // namespace

std::vector<Vec2> ShapeOutline(const Sprite& s, const Rect& b, float pixelsPerUnit) {
    return Outline(s, b, CurveSegments(s, b, pixelsPerUnit), NoLengthSides(b, s.cornerRadius));
}

std::vector<Vec2> InnerOutline(const Sprite& s, const Rect& b, float pixelsPerUnit) {
    const float t = s.thickness;
    Rect in{b.x + t, b.y + t, std::max(0.0f, b.w - 2 * t), std::max(0.0f, b.h - 2 * t)};
    if (s.shape == ShapeKind::Hexagon || s.shape == ShapeKind::HexWedge) {
        // Keep the hexagon's proportions so every edge of the band is `t` thick.
        const float k = b.h > 0 ? in.h / b.h : 0.0f;
        in = {b.Center().x - b.w * k * 0.5f, in.y, b.w * k, in.h};
    }
    Sprite inner = s;
    inner.cornerRadius = std::max(0.0f, s.cornerRadius - t);
    if (s.shape == ShapeKind::RoundedRect && inner.cornerRadius <= 0) inner.cornerRadius = 1e-4f;
    // The band joins the two outlines point by point, so the inner one has the outer's count.
    return Outline(inner, in, CurveSegments(s, b, pixelsPerUnit), NoLengthSides(b, s.cornerRadius));
}

bool PointInPolygon(Vec2 p, const std::vector<Vec2>& poly) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

}  // namespace qv
