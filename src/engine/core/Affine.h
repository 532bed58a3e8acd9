#pragma once
// A 3D affine transform (3x3 linear part and a translation). World nodes compose these from
// position, Euler rotation and scale; drawing projects the result orthographically.

#include <cstdint>
#include <cstring>

#include "engine/Vec.h"

namespace qv {

struct Affine {
    // Column-major 3x3: m[c][r]; t is the translation.
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 t{};

    Vec3 Apply(Vec3 p) const {
        return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + t.x,
                m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + t.y,
                m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + t.z};
    }
    Vec2 Apply2(Vec2 p) const {
        const Vec3 r = Apply({p.x, p.y, 0.0f});
        return {r.x, r.y};
    }
    /// The product this * o (o applied first).
    Affine operator*(const Affine& o) const;
    /// Inverse; a singular transform (scale 0) gives the identity.
    Affine Inverse() const;

    static Affine Translate(Vec3 v);
    static Affine Scale(Vec3 s);
    /// Euler angles in degrees, applied z, then x, then y (the usual order of game engines).
    static Affine RotateEuler(Vec3 degrees);
    /// Translate * rotate * scale.
    static Affine Trs(Vec3 position, Vec3 eulerDegrees, Vec3 scale);
    /// Sets `r` to this * Trs(position, eulerDegrees, scale); with no turn, without the general
    /// product (the same values, product for product). Inline: the scene walk does this for every
    /// node of every frame, writing straight into its own matrix so that no piecewise-written
    /// copy is read back at once (a stall of the store buffer on every node).
    void TimesTrsInto(Vec3 position, Vec3 eulerDegrees, Vec3 scale, Affine& r) const {
        // The common values are told by their bits, which costs less than comparing floats.
        constexpr std::uint32_t ZeroBits = 0, OneBits = 0x3f800000;
        const bool turned =
            !AllBits(eulerDegrees, ZeroBits) &&
            (eulerDegrees.x != 0.0f || eulerDegrees.y != 0.0f || eulerDegrees.z != 0.0f);
        if (turned) {
            r = *this * Trs(position, eulerDegrees, scale);
            return;
        }
        if (AllBits(scale, OneBits)) {
            // Most nodes: a product by one is the value itself.
            std::memcpy(r.m, m, sizeof m);
        } else {
            const float s[3] = {scale.x, scale.y, scale.z};
            for (int c = 0; c < 3; ++c)
                for (int row = 0; row < 3; ++row) r.m[c][row] = m[c][row] * s[c];
        }
        r.t = Apply(position);
    }

  private:
    static bool AllBits(Vec3 v, std::uint32_t bits) {
        std::uint32_t b[3];
        std::memcpy(b, &v, sizeof b);
        return b[0] == bits && b[1] == bits && b[2] == bits;
    }
};

}  // namespace qv
