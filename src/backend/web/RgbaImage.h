#pragma once
// Pixels as the web backend uploads them: rows top to bottom, four bytes a pixel (RGBA,
// straight alpha).

#include <cstdint>
#include <vector>

namespace qv {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  ///< width * height * 4

    bool Empty() const { return width <= 0 || height <= 0; }
};

}  // namespace qv
