/*
 * Draws into an RGB pixel buffer and writes it out as a PNG. All drawing ends in Set, which does
 * the clipping, so shapes may reach over the edge. EncodePng builds the header, image data and end
 * chunks in that order, with PutChunk adding each one's length and checksum.
 */
#include "PngWriter.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace qv::levelgen {
namespace {

// Most significant byte first, as PNG wants its integers.
void PutU32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// The length counts the data alone, while the CRC covers type and data together. `type` must have
// four characters.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    PutU32(out, Crc32(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
}

}  // namespace

RgbImage::RgbImage(int width, int height, std::uint32_t fill)
    : Width(width), Height(height), Pixels(static_cast<std::size_t>(width * height * 3)) {
    FillRect(0, 0, width - 1, height - 1, fill);
}

void RgbImage::Set(int x, int y, std::uint32_t rgb) {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return;
    const std::size_t at = static_cast<std::size_t>((y * Width + x) * 3);
    Pixels[at] = static_cast<std::uint8_t>(rgb >> 16);
    Pixels[at + 1] = static_cast<std::uint8_t>(rgb >> 8);
    Pixels[at + 2] = static_cast<std::uint8_t>(rgb);
}

// Both corners are included and may come in either order.
void RgbImage::FillRect(int x0, int y0, int x1, int y1, std::uint32_t rgb) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Set(x, y, rgb);
}

// Bresenham, with a square brush for thickness.
void RgbImage::Line(int x0, int y0, int x1, int y1, std::uint32_t rgb, int thickness) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    // The brush is exactly `thickness` wide: 1 gives offsets 0 to 0, 2 gives 0 to 1, and 3 gives
    // -1 to 1.
    const int lo = -(thickness - 1) / 2, hi = thickness / 2;
    while (true) {
        FillRect(x0 + lo, y0 + lo, x0 + hi, y0 + hi, rgb);
        if (x0 == x1 && y0 == y1) break;
        // Taken once before both tests, so a diagonal step can pass both; dy is negative here.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// The inversion on entry and exit lets a caller pass an earlier result as `crc` and continue over
// the next piece of data.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t Adler32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t a = 1, b = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Reducing at every byte keeps both sums far from overflowing 32 bits.
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::string EncodePng(const RgbImage& image) {
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutU32(header, static_cast<std::uint32_t>(image.Width));
    PutU32(header, static_cast<std::uint32_t>(image.Height));
    // The explicit length is needed because a plain literal would end at its first zero byte.
    header +=
        std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
    PutChunk(out, "IHDR", header);

    // Each row behind a filter byte 0 (none).
    std::vector<std::uint8_t> raw;
    const std::size_t stride = static_cast<std::size_t>(image.Width) * 3;
    for (int y = 0; y < image.Height; ++y) {
        raw.push_back(0);
        const auto row = image.Pixels.begin() + static_cast<std::ptrdiff_t>(y * stride);
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(stride));
    }
    // A zlib header, then stored blocks. A block's length has 16 bits, so 100000 bytes become
    // blocks of 65535 and 34465, with only the second marked last. Length and complement go low
    // byte first, unlike PNG's own integers.
    std::string z = "\x78\x01";
    for (std::size_t at = 0;; at += 65535) {
        const std::size_t len = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + len >= raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(len & 0xFF);
        z += static_cast<char>(len >> 8);
        z += static_cast<char>(~len & 0xFF);
        z += static_cast<char>((~len >> 8) & 0xFF);
        z.append(reinterpret_cast<const char*>(raw.data() + at), len);
        if (last) break;
    }
    // The checksum covers the raw rows with their filter bytes, not the block headers.
    PutU32(z, Adler32(raw.data(), raw.size()));
    PutChunk(out, "IDAT", z);
    PutChunk(out, "IEND", "");
    return out;
}

}  // namespace qv::levelgen
