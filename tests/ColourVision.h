#pragma once
// How a colour looks to a player with no red, green or blue cones (the full-severity matrices of
// Machado, Oliveira and Fernandes, 2009), and the WCAG measures on it, for tests that check a cue
// never rests on hue alone.

#include <algorithm>
#include <cmath>

#include "engine/core/Color.h"

namespace qv::test {

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
inline constexpr Vision Visions[] = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                     Vision::Tritanopia};
inline const char* VisionName(Vision v) {
    constexpr const char* names[] = {"normal", "protanopia", "deuteranopia", "tritanopia"};
    return names[static_cast<int>(v)];
}

inline double Linear(float s) {
    return s <= 0.04045f ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}
inline float Encoded(double l) {
    l = std::clamp(l, 0.0, 1.0);
    return static_cast<float>(l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055);
}

/// `c` as the given vision sees it (alpha kept).
inline Color Seen(Vision v, Color c) {
    static constexpr double M[4][3][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                          {{0.152286, 1.052583, -0.204868},
                                           {0.114503, 0.786281, 0.099216},
                                           {-0.003882, -0.048116, 1.051998}},
                                          {{0.367322, 0.860646, -0.227968},
                                           {0.280085, 0.672501, 0.047413},
                                           {-0.011820, 0.042940, 0.968881}},
                                          {{1.255528, -0.076749, -0.178779},
                                           {-0.078411, 0.930809, 0.147602},
                                           {0.004733, 0.691367, 0.308099}}};
    const auto& m = M[static_cast<int>(v)];
    const double in[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
    float out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = Encoded(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2]);
    return {out[0], out[1], out[2], c.a};
}

/// `top` drawn over the opaque `under`.
inline Color Over(Color top, Color under) {
    return {top.r * top.a + under.r * (1 - top.a), top.g * top.a + under.g * (1 - top.a),
            top.b * top.a + under.b * (1 - top.a), 1};
}

inline double RelativeLuminance(Color c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

inline double Contrast(Color a, Color b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace qv::test
