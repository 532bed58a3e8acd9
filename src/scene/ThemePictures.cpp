#include "scene/ThemePictures.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// The four themes' base colours (the background material's colour of each theme).
constexpr Color ThemeBase[ThemePictures::ThemeCount] = {Color::Hex(0x5DD14B), Color::Hex(0xED6F5D),
                                                        Color::Hex(0xAF8CFF), Color::Hex(0xE39D52)};
constexpr Color CoverBase = Color::Hex(0x3A4DB0);

constexpr float Sin60 = 0.8660254f;

Color Mix(Color a, Color b, float t) {
    return Lerp(a, b, t);
}
Color Mul(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}
float Smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A well-mixed 32-bit hash of a cell and the picture's seed; stable on every platform.
std::uint32_t Hash(int col, int row, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(col) * 0x85EBCA6Bu;
    h = (h ^ (h >> 15)) * 0xC2B2AE35u;
    h ^= static_cast<std::uint32_t>(row) * 0x27D4EB2Fu;
    h = (h ^ (h >> 13)) * 0x165667B1u;
    return h ^ (h >> 16);
}
float Unit(std::uint32_t h) {
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Distance from the centre of a flat-topped hexagon in units of its apothem's direction: the
// largest projection on the three edge normals. A point lies inside when it is below the apothem.
float HexNorm(float x, float y) {
    const float a = std::abs(y);
    const float b = std::abs(x * Sin60 + y * 0.5f);
    const float c = std::abs(-x * Sin60 + y * 0.5f);
    return std::max(a, std::max(b, c));
}

struct Cell {
    int col = 0, row = 0;
    float edge = 0;  // pixels from the point to the cell's outline, inwards
};

// The honeycomb cell under a point: columns 1.5 R apart, odd columns half a row lower.
Cell NearestCell(float x, float y, float radius) {
    const float apothem = radius * Sin60;
    const float colStep = radius * 1.5f, rowStep = apothem * 2;
    const int c0 = static_cast<int>(std::floor(x / colStep));
    Cell best;
    float bestNorm = 1e30f;
    for (int col = c0 - 1; col <= c0 + 1; ++col) {
        const float cx = static_cast<float>(col) * colStep;
        const float offset = (col & 1) ? apothem : 0.0f;
        const int r0 = static_cast<int>(std::floor((y - offset) / rowStep));
        for (int row = r0; row <= r0 + 1; ++row) {
            const float cy = static_cast<float>(row) * rowStep + offset;
            const float n = HexNorm(x - cx, y - cy);
            if (n < bestNorm) {
                bestNorm = n;
                best = {col, row, apothem - n};
            }
        }
    }
    return best;
}

std::uint32_t Pack(Color c) {
    return (std::uint32_t{ToByte(c.r)} << 16) | (std::uint32_t{ToByte(c.g)} << 8) | ToByte(c.b);
}

PicturePalette FromBase(Color base, std::uint32_t seed) {
    PicturePalette p;
    p.top = Mix(base, Color{1, 1, 1, 1}, 0.18f);
    p.bottom = Mul(base, 0.52f);
    p.glow = Mix(base, Color{1, 1, 1, 1}, 0.55f);
    p.lines = Color{1, 1, 1, 0.12f};
    p.seed = seed;
    return p;
}

}  // namespace

PicturePalette ThemePalette(int idx) {
    if (idx < 0 || idx >= ThemePictures::ThemeCount) return CoverPalette();
    return FromBase(ThemeBase[idx], static_cast<std::uint32_t>(idx + 1));
}

PicturePalette CoverPalette() {
    PicturePalette p = FromBase(CoverBase, 97);
    p.bottom = Mul(CoverBase, 0.35f);
    return p;
}

std::uint32_t ThemePixel(const PicturePalette& palette, int width, int height, int x, int y) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
    const float u = px / w, v = py / h;  // 0..1, v downwards

    // Gradient, eased so the lower half darkens faster than the upper.
    Color c = Mix(palette.top, palette.bottom, Smoothstep(-0.15f, 1.1f, v));

    // The glow sits where the board does, a little above the middle.
    const float gx = (u - 0.5f) / 0.75f, gy = (v - 0.44f) / 0.42f;
    const float g = std::max(0.0f, 1.0f - (gx * gx + gy * gy));
    c = Mix(c, palette.glow, 0.42f * g * g);

    // Honeycomb: strongest towards the top and bottom bars, faint behind the board.
    const float radius = w * 0.066f;
    const Cell cell = NearestCell(px + radius * 0.4f, py + radius * 0.3f, radius);
    const float band = std::pow(std::abs(2 * v - 1), 1.4f);
    const float wave =
        0.5f + 0.5f * std::sin(u * 5.1f + v * 3.3f + static_cast<float>(palette.seed));
    const float strength = 0.25f + 0.75f * std::clamp(band * 0.8f + wave * 0.35f, 0.0f, 1.0f);
    // A few cells carry a faint fill of light, a few of shade, inset from their outline.
    const float pick = Unit(Hash(cell.col, cell.row, palette.seed));
    const float inset = Smoothstep(3.0f, 7.0f, cell.edge);
    if (pick > 0.78f)
        c = Mix(c, Color{1, 1, 1, 1}, (0.015f + 0.04f * (pick - 0.78f) / 0.22f) * strength * inset);
    else if (pick < 0.12f)
        c = Mul(c, 1.0f - 0.045f * strength * inset);
    // The outline between cells, soft over a pixel and a half.
    const float line = 1.0f - Smoothstep(0.6f, 2.1f, cell.edge);
    c = Mix(c, palette.lines, palette.lines.a * strength * line);

    // A gentle vignette keeps the eye in the middle.
    const float vx = (u - 0.5f) * 1.6f, vy = (v - 0.5f) * 1.1f;
    c = Mul(c, 1.0f - 0.22f * Smoothstep(0.35f, 1.05f, std::sqrt(vx * vx + vy * vy)));
    return Pack(c);
}

RgbPicture DrawThemePicture(const PicturePalette& palette, int width, int height) {
    RgbPicture pic{width, height, {}};
    pic.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    std::size_t at = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = ThemePixel(palette, width, height, x, y);
            pic.rgb[at++] = static_cast<std::uint8_t>(p >> 16);
            pic.rgb[at++] = static_cast<std::uint8_t>(p >> 8);
            pic.rgb[at++] = static_cast<std::uint8_t>(p);
        }
    }
    return pic;
}

}  // namespace qv
