#pragma once
// Colours as four floats 0..1 (straight alpha), the way materials and timelines interpolate them.

#include <algorithm>
#include <cstdint>

namespace qv {

struct Color {
    float r = 1;  ///< 0..1
    float g = 1;  ///< 0..1
    float b = 1;  ///< 0..1
    float a = 1;  ///< 0..1, 1 = opaque

    friend bool operator==(const Color&, const Color&) = default;

    /// Component-wise product (a tint applied over a base colour).
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    /// The same colour with its alpha replaced.
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    /// From 0xRRGGBB and an alpha.
    static constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
    }
};

inline Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

/// A colour component as a byte, rounded and clamped.
inline std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace qv
