/*
 * Draws the difficulty of each level, its running mean and the slide counts as one chart and
 * returns it encoded as PNG. The vertical scale is fitted to the hardest level first, then two
 * mappings turn level numbers and values into pixels for the grid, the curves and the markers.
 * Later strokes cover earlier ones, so the grid and axes go down before the curves and the
 * breather squares come after them.
 */
#include "CurvePlot.h"

#include <algorithm>
#include <cmath>

#include "PlotText.h"
#include "PngWriter.h"

namespace qv::levelgen {
namespace {

constexpr int Width = 1000, Height = 480;
constexpr int Left = 84, Right = 16, Top = 16, Bottom = 64;
constexpr std::uint32_t Paper = 0xFFFFFF, Grid = 0xE4E4E4, Axis = 0x303030;
constexpr std::uint32_t PerLevel = 0x9CC3E6, Mean = 0x1F4E8C, SlideClr = 0xE07B24;
constexpr std::uint32_t BreatherClr = 0x2E9E5B;
constexpr const char* BreatherLabel = "breather";

struct Series {
    std::uint32_t Rgb;
    int Thickness;
    const char* Label;
};

// The curves take colour and thickness from here by index: 0 is difficulty, 1 the mean, 2 the
// slides. Reordering the entries would put the wrong label on a curve.
constexpr Series Legend[] = {{PerLevel, 1, "difficulty of each level"},
                             {Mean, 3, "mean over 15 levels"},
                             {SlideClr, 2, "slides the win needs"}};

}  // namespace

std::string PlotDifficultyCurve(const std::vector<LevelStats>& levels) {
    RgbImage img(Width, Height, Paper);
    const int n = static_cast<int>(levels.size());
    double top = 1;
    for (const LevelStats& s : levels) top = std::max(top, s.Difficulty);
    // Rounds up to a multiple of ten, so a hardest level of 43.2 gives a scale to 50. Starting
    // from 1 keeps the result at 10 or more, and py never divides by zero.
    top = std::ceil(top / 10) * 10;
    const int plotW = Width - Left - Right, plotH = Height - Top - Bottom;
    auto px = [&](double level) {
        // Level 1 lands on the left axis and level n on the right edge: 101 levels over 900 pixels
        // stand 9 apart. The max keeps a single level from dividing by zero.
        return Left + static_cast<int>(std::lround((level - 1) * plotW / std::max(1, n - 1)));
    };
    auto py = [&](double v) {
        // Pixel rows grow downwards, so the value is taken off the bottom edge: with a scale to
        // 50, a value of 25 lies at 16 + 400 - 200 = 216.
        return Top + plotH - static_cast<int>(std::lround(v * plotH / top));
    };

    const int tick = n > 200 ? 50 : 5;
    for (int l = tick; l <= n; l += tick) {
        img.Line(px(l), Top, px(l), Top + plotH, Grid);
        const std::string label = std::to_string(l);
        DrawText(img, px(l) - TextLength(label, 2) / 2, Top + plotH + 8, label, Axis);
    }
    const int step = top > 20 ? 10 : 5;
    for (int v = step; v <= top; v += step) {
        img.Line(Left, py(v), Left + plotW, py(v), Grid);
        const std::string label = std::to_string(v);
        DrawText(img, Left - 8 - TextLength(label, 2), py(v) - 7, label, Axis);
    }
    img.Line(Left, Top, Left, Top + plotH, Axis, 2);
    img.Line(Left, Top + plotH, Left + plotW, Top + plotH, Axis, 2);

    for (int i = 1; i < n; ++i)
        img.Line(px(i), py(levels[static_cast<std::size_t>(i - 1)].Difficulty), px(i + 1),
                 py(levels[static_cast<std::size_t>(i)].Difficulty), Legend[0].Rgb,
                 Legend[0].Thickness);
    for (int i = 1; i < n; ++i)
        img.Line(px(i), py(levels[static_cast<std::size_t>(i - 1)].Slides), px(i + 1),
                 py(levels[static_cast<std::size_t>(i)].Slides), Legend[2].Rgb,
                 Legend[2].Thickness);
    // A running mean over fifteen levels shows the trend through the breathers.
    std::vector<double> mean(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The window shrinks at both ends instead of padding with zeros: in a long run, level 1
        // averages levels 1 to 8 and divides by 8.
        const int a = std::max(0, i - 7), b = std::min(n - 1, i + 7);
        double sum = 0;
        for (int j = a; j <= b; ++j) sum += levels[static_cast<std::size_t>(j)].Difficulty;
        mean[static_cast<std::size_t>(i)] = sum / (b - a + 1);
    }
    for (int i = 1; i < n; ++i)
        img.Line(px(i), py(mean[static_cast<std::size_t>(i - 1)]), px(i + 1),
                 py(mean[static_cast<std::size_t>(i)]), Legend[1].Rgb, Legend[1].Thickness);

    for (int i = 0; i < n; ++i)
        if (levels[static_cast<std::size_t>(i)].Breather) {
            const int x = px(i + 1), y = py(levels[static_cast<std::size_t>(i)].Difficulty);
            img.FillRect(x - 2, y - 2, x + 2, y + 2, BreatherClr);
        }

    const std::string xTitle = "level";
    DrawText(img, Left + plotW / 2 - TextLength(xTitle, 2) / 2, Height - 22, xTitle, Axis);
    const std::string yTitle = "difficulty, as the solver met it";
    DrawText(img, 12, Top + plotH / 2 + TextLength(yTitle, 2) / 2, yTitle, Axis, 2, true);
    // The legend sits in the empty top-left corner, above the first levels' low figures.
    int y = Top + 12;
    for (const Series& s : Legend) {
        img.Line(Left + 16, y + 6, Left + 48, y + 6, s.Rgb, s.Thickness);
        DrawText(img, Left + 58, y, s.Label, Axis);
        y += 22;
    }
    // Breathers are marked by squares, not a line, so their key is drawn apart from the loop,
    // centred under the line samples.
    img.FillRect(Left + 30, y + 4, Left + 34, y + 8, BreatherClr);
    DrawText(img, Left + 58, y, BreatherLabel, Axis);
    return EncodePng(img);
}

}  // namespace qv::levelgen
