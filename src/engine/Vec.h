#pragma once
// Small value vectors in world units or pixels.

namespace qv {

struct Vec2 {
    float x = 0;
    float y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

/// Stands for a cell that has no drawn hexagon.
inline constexpr Vec3 DefaultVect3{-9999.0f, -9999.0f, -9999.0f};

}  // namespace qv
