#include "CurvePlot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "PngWriter.h"

namespace qv::levelgen {
namespace {

constexpr int Width = 1000, Height = 440;
constexpr int Left = 56, Right = 16, Top = 16, Bottom = 40;
constexpr std::uint32_t Paper = 0xFFFFFF, Grid = 0xE4E4E4, Axis = 0x303030;
constexpr std::uint32_t PerLevel = 0x9CC3E6, Mean = 0x1F4E8C, SlideClr = 0xE07B24;

// 3 x 5 digits, one row per three bits, for the tick labels.
constexpr std::array<std::array<std::uint8_t, 5>, 10> Digits{{{7, 5, 5, 5, 7},
                                                              {2, 6, 2, 2, 7},
                                                              {7, 1, 7, 4, 7},
                                                              {7, 1, 7, 1, 7},
                                                              {5, 5, 7, 1, 1},
                                                              {7, 4, 7, 1, 7},
                                                              {7, 4, 7, 5, 7},
                                                              {7, 1, 1, 1, 1},
                                                              {7, 5, 7, 5, 7},
                                                              {7, 5, 7, 1, 7}}};

void Text(RgbImage& img, int x, int y, int value, std::uint32_t rgb, int scale = 2) {
    const std::string s = std::to_string(value);
    for (const char ch : s) {
        const auto& glyph = Digits[static_cast<std::size_t>(ch - '0')];
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if ((glyph[static_cast<std::size_t>(row)] >> (2 - col)) & 1)
                    img.FillRect(x + col * scale, y + row * scale, x + col * scale + scale - 1,
                                 y + row * scale + scale - 1, rgb);
        x += 4 * scale;
    }
}

}  // namespace

std::string PlotDifficultyCurve(const std::vector<LevelStats>& levels) {
    RgbImage img(Width, Height, Paper);
    const int n = static_cast<int>(levels.size());
    double top = 1;
    for (const LevelStats& s : levels) top = std::max(top, s.Difficulty);
    top = std::ceil(top / 10) * 10;
    const int plotW = Width - Left - Right, plotH = Height - Top - Bottom;
    auto px = [&](double level) {
        return Left + static_cast<int>(std::lround((level - 1) * plotW / std::max(1, n - 1)));
    };
    auto py = [&](double v) {
        return Top + plotH - static_cast<int>(std::lround(v * plotH / top));
    };

    for (int l = 50; l <= n; l += 50) {
        img.Line(px(l), Top, px(l), Top + plotH, Grid);
        Text(img, px(l) - 8, Top + plotH + 10, l, Axis);
    }
    for (int v = 10; v <= top; v += 10) {
        img.Line(Left, py(v), Left + plotW, py(v), Grid);
        Text(img, Left - 30, py(v) - 5, v, Axis);
    }
    img.Line(Left, Top, Left, Top + plotH, Axis, 2);
    img.Line(Left, Top + plotH, Left + plotW, Top + plotH, Axis, 2);

    for (int i = 1; i < n; ++i)
        img.Line(px(i), py(levels[static_cast<std::size_t>(i - 1)].Difficulty), px(i + 1),
                 py(levels[static_cast<std::size_t>(i)].Difficulty), PerLevel);
    for (int i = 1; i < n; ++i)
        img.Line(px(i), py(levels[static_cast<std::size_t>(i - 1)].Slides), px(i + 1),
                 py(levels[static_cast<std::size_t>(i)].Slides), SlideClr, 2);
    // A running mean over fifteen levels shows the trend through the breathers.
    std::vector<double> mean(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int a = std::max(0, i - 7), b = std::min(n - 1, i + 7);
        double sum = 0;
        for (int j = a; j <= b; ++j) sum += levels[static_cast<std::size_t>(j)].Difficulty;
        mean[static_cast<std::size_t>(i)] = sum / (b - a + 1);
    }
    for (int i = 1; i < n; ++i)
        img.Line(px(i), py(mean[static_cast<std::size_t>(i - 1)]), px(i + 1),
                 py(mean[static_cast<std::size_t>(i)]), Mean, 3);
    return EncodePng(img);
}

}  // namespace qv::levelgen
