#pragma once
// A minimal PNG encoder: 8-bit RGB, stored (uncompressed) deflate blocks. Enough for a plot in
// the docs without a picture library.

#include <cstdint>
#include <string>
#include <vector>

namespace qv::levelgen {

struct RgbImage {
    int Width = 0, Height = 0;
    std::vector<std::uint8_t> Pixels;  ///< Width x Height x 3 bytes, rows top first

    RgbImage(int width, int height, std::uint32_t fill);
    /// Pixels outside the image are ignored.
    void Set(int x, int y, std::uint32_t rgb);
    void FillRect(int x0, int y0, int x1, int y1, std::uint32_t rgb);
    void Line(int x0, int y0, int x1, int y1, std::uint32_t rgb, int thickness = 1);
};

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size);

/// The image as the bytes of a PNG file.
std::string EncodePng(const RgbImage& image);

}  // namespace qv::levelgen
