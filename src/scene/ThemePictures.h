#pragma once
// The theme pictures behind and over the board: a soft vertical gradient in the theme's hue, a
// glow where the board sits, and a faint honeycomb of flat-topped hexagons like the board's own
// cells. Drawn here, written to assets/Themes as JPEG files by tools/themes, so the files can
// always be remade and a test can tell when a committed picture no longer matches its drawing.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace qv {

struct ThemePictures {
    static constexpr int Width = 720;    ///< pixels; 6 world units at scale 1 (9:16 portrait)
    static constexpr int Height = 1280;  ///< pixels; 10.66667 world units at scale 1
    static constexpr int ThemeCount = 4;
    static constexpr int JpegQuality = 90;  ///< of the files written; the pictures are all soft
    /// Resource path of theme `idx`'s picture ("Themes/bg0").
    static std::string Path(int idx) { return "Themes/bg" + std::to_string(idx); }
    /// Resource path of the neutral cover of the start-up and theme-switch overlay.
    static constexpr const char* CoverPath = "Themes/cover";
};

/// The colours a picture is drawn from.
struct PicturePalette {
    Color top;     ///< upper edge of the gradient
    Color bottom;  ///< lower edge of the gradient
    Color glow;    ///< the soft light behind the board
    Color lines;   ///< the honeycomb's outline colour (its alpha is the outline's strength)
    std::uint32_t seed = 1;  ///< varies the cells' faint fills between pictures
};

/// Theme `idx` (0..3), from its base colour; any other index gives the neutral cover.
PicturePalette ThemePalette(int idx);
PicturePalette CoverPalette();

/// An opaque RGB picture, rows top first, 3 bytes a pixel.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

/// One pixel of the picture of `width` x `height` pixels (0xRRGGBB).
std::uint32_t ThemePixel(const PicturePalette& palette, int width, int height, int x, int y);
/// The whole picture.
RgbPicture DrawThemePicture(const PicturePalette& palette, int width = ThemePictures::Width,
                            int height = ThemePictures::Height);

}  // namespace qv
