/*
 * Multiplies, inverts and builds affine transforms stored as m[column][row] plus a translation.
 * Products apply the right operand first, which fixes the order of the factors in RotateEuler and
 * the way Trs folds in the scale. The builders start from the identity that a default Affine holds
 * and overwrite just the entries they need.
 */
#include "engine/core/Affine.h"

#include <cmath>
#include <numbers>

namespace qv {

Affine Affine::operator*(const Affine& o) const {
    Affine r;
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            r.m[c][row] = m[0][row] * o.m[c][0] + m[1][row] * o.m[c][1] + m[2][row] * o.m[c][2];
    // The other transform's origin goes through this one. Scaling by 2 times a move of 3 along x
    // gives a translation of 6; the reverse order gives 3.
    r.t = Apply(o.t);
    return r;
}

Affine Affine::Inverse() const {
    // The letters run row by row, so a, b, c is the top row although the storage is by column.
    const float a = m[0][0], b = m[1][0], c = m[2][0];
    const float d = m[0][1], e = m[1][1], f = m[2][1];
    const float g = m[0][2], h = m[1][2], k = m[2][2];
    const float det = a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
    // The limit applies to the determinant, roughly the product of the three scales, so small
    // scales count as singular too: 0.00005 on all axes gives about 1.25e-13 and returns the
    // identity.
    if (std::fabs(det) < 1e-12f) return {};
    const float s = 1.0f / det;
    Affine r;
    r.m[0][0] = (e * k - f * h) * s;
    r.m[1][0] = (c * h - b * k) * s;
    r.m[2][0] = (b * f - c * e) * s;
    r.m[0][1] = (f * g - d * k) * s;
    r.m[1][1] = (a * k - c * g) * s;
    r.m[2][1] = (c * d - a * f) * s;
    r.m[0][2] = (d * h - e * g) * s;
    r.m[1][2] = (b * g - a * h) * s;
    r.m[2][2] = (a * e - b * d) * s;
    // r.t is still zero here, so Apply uses just the inverted 3x3 part. For 2x + 6 the inverse is
    // 0.5x - 3: the old translation is halved, then negated.
    const Vec3 nt = r.Apply(t);
    r.t = {-nt.x, -nt.y, -nt.z};
    return r;
}

Affine Affine::Translate(Vec3 v) {
    Affine r;
    r.t = v;
    return r;
}

Affine Affine::Scale(Vec3 s) {
    Affine r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

static Affine RotateAxis(int axis, float degrees) {
    Affine r;
    if (degrees == 0.0f) return r;
    const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    // Taking the next two axes in cyclic order lets one formula serve all three. For axis 2, i = 0
    // and j = 1, so a turn of 90 degrees carries x onto y; for axis 1 it carries z onto x.
    const int i = (axis + 1) % 3, j = (axis + 2) % 3;
    r.m[i][i] = c;
    r.m[i][j] = s;
    r.m[j][i] = -s;
    r.m[j][j] = c;
    return r;
}

Affine Affine::RotateEuler(Vec3 degrees) {
    return RotateAxis(1, degrees.y) * RotateAxis(0, degrees.x) * RotateAxis(2, degrees.z);
}

Affine Affine::Trs(Vec3 position, Vec3 eulerDegrees, Vec3 scale) {
    // Most nodes do not turn, and those that do turn in the view plane: skip the products of
    // identities (the result is the same, product for product).
    Affine r;
    if (eulerDegrees.x != 0.0f || eulerDegrees.y != 0.0f)
        r = RotateEuler(eulerDegrees);
    else if (eulerDegrees.z != 0.0f)
        r = RotateAxis(2, eulerDegrees.z);
    const float s[3] = {scale.x, scale.y, scale.z};
    // Scaling columns applies the scale along the node's own axes before the turn. With 90 degrees
    // about z and scale (2, 1, 1), the x axis becomes (0, 2, 0). Scaling rows instead would
    // stretch along the parent's axes.
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) r.m[c][row] *= s[c];
    r.t = position;
    return r;
}

}  // namespace qv
