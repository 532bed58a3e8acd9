/*
 * Lays out and rasterises text with stb_truetype. Measure and Render share the same path: the text
 * is split into lines, each line is decoded to code points, and glyph advances and kerning are
 * summed at a scale taken from the pixel size. Render sizes its image from Measure and repeats
 * LineWidth's pen movement while drawing, so a change to spacing in one must be made in the other.
 * Glyphs are first gathered in a one-byte coverage buffer, which becomes the alpha of the final
 * image.
 */
#include "backend/web/StbFonts.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/nrbf/Utf8.h"

namespace qv {

struct StbFonts::Face {
    // stb_truetype keeps a pointer into these bytes rather than a copy, so they must stay
    // unchanged for as long as info is used.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units
};

namespace {

// The views point into the text, which must outlive them. There is at least one line: empty text
// gives one empty line, and "a\n" gives "a" and an empty line. A carriage return before the break
// is dropped.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            std::string_view line = text.substr(start, i - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            lines.push_back(line);
            start = i + 1;
        }
    }
    return lines;
}

}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    constexpr char32_t Replacement = 0xFFFD;
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        const std::size_t n = nrbf::Utf8SequenceLength(lead);
        std::optional<char32_t> code;
        if (n > 0 && i + n <= text.size())
            code = nrbf::DecodeUtf8(
                std::span(reinterpret_cast<const std::uint8_t*>(text.data()) + i, n));
        out.push_back(code ? *code : Replacement);
        // A bad or cut-off sequence costs only one byte, so the byte after it gets its own chance
        // to start a character.
        i += code ? n : 1;
    }
    return out;
}

StbFonts::StbFonts(const std::filesystem::path& regular, const std::filesystem::path& bold) {
    // The order matters: FaceOf takes index 0 as regular and 1 as bold.
    for (const std::filesystem::path& file : {regular, bold}) {
        auto face = std::make_unique<Face>();
        std::ifstream in(file, std::ios::binary);
        face->bytes.assign(std::istreambuf_iterator<char>(in), {});
        if (face->bytes.empty() ||
            !stbtt_InitFont(&face->info, face->bytes.data(),
                            stbtt_GetFontOffsetForIndex(face->bytes.data(), 0)))
            throw std::runtime_error("cannot read font " + file.string());
        stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
        faces_.push_back(std::move(face));
    }
}

// Defined here, where Face is a complete type, because destroying the unique_ptrs needs it.
StbFonts::~StbFonts() = default;

const StbFonts::Face& StbFonts::FaceOf(bool bold) const {
    return *faces_[bold ? 1 : 0];
}

// The metrics SDL_ttf reports for a font opened at `pixelSize`: an em of that many pixels,
// ascent and descent rounded outwards.
StbFonts::Metrics StbFonts::MetricsOf(const Face& face, int pixelSize) const {
    // Sizes below 1 are raised to 1, which keeps the scale above zero.
    const float scale =
        stbtt_ScaleForMappingEmToPixels(&face.info, static_cast<float>(std::max(1, pixelSize)));
    const int ascent = static_cast<int>(std::ceil(static_cast<float>(face.ascent) * scale));
    // Font descent is negative below the baseline, hence the sign change. With an em of 2048
    // units, ascent 1900 and descent -480, size 16 gives 14.84 and 3.75, rounded up to 15 and 4,
    // so a height of 19.
    const int descent = static_cast<int>(std::ceil(static_cast<float>(-face.descent) * scale));
    const int gap = static_cast<int>(std::lround(static_cast<float>(face.lineGap) * scale));
    return {scale, ascent, ascent + descent, ascent + descent + gap};
}

int StbFonts::LineWidth(const Face& face, float scale, std::string_view line) const {
    float x = 0;
    int previous = 0;
    for (char32_t c : DecodeUtf8(line)) {
        const int glyph = stbtt_FindGlyphIndex(&face.info, static_cast<int>(c));
        // Glyph 0 means a missing glyph as well as the start of the line, so no kerning is applied
        // after either.
        if (previous)
            x += static_cast<float>(stbtt_GetGlyphKernAdvance(&face.info, previous, glyph)) * scale;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&face.info, glyph, &advance, &bearing);
        x += static_cast<float>(advance) * scale;
        previous = glyph;
    }
    // Rounded once at the end; rounding each advance would let the error grow with the length of
    // the line.
    return static_cast<int>(std::ceil(x));
}

Vec2 StbFonts::Measure(std::string_view text, int pixelSize) const {
    return Measure(text, pixelSize, false);
}

Vec2 StbFonts::Measure(std::string_view text, int pixelSize, bool bold) const {
    const Face& face = FaceOf(bold);
    const Metrics m = MetricsOf(face, pixelSize);
    const std::vector<std::string_view> lines = Lines(text);
    int width = 0;
    for (std::string_view line : lines) width = std::max(width, LineWidth(face, m.scale, line));
    // The line gap counts between lines but not after the last: three lines with height 19 and
    // skip 21 give 2 * 21 + 19 = 61.
    const int height = static_cast<int>(lines.size() - 1) * m.lineSkip + m.height;
    return {static_cast<float>(width), static_cast<float>(height)};
}

RgbaImage StbFonts::Render(std::string_view text, int pixelSize, bool bold, HAlign align) const {
    const Face& face = FaceOf(bold);
    const Metrics m = MetricsOf(face, pixelSize);
    const Vec2 size = Measure(text, pixelSize, bold);
    RgbaImage out;
    if (size.x < 1) return out;
    out.width = static_cast<int>(size.x);
    out.height = static_cast<int>(size.y);
    std::vector<unsigned char> coverage(static_cast<std::size_t>(out.width) * out.height, 0);
    std::vector<unsigned char> glyphPixels;
    int top = 0;
    for (std::string_view line : Lines(text)) {
        // Space left over beside this line; the widest line has none. Centring halves it as an
        // integer, so 5 spare pixels put 2 on the left.
        const int free = out.width - LineWidth(face, m.scale, line);
        float x = align == HAlign::Left    ? 0.0f
                  : align == HAlign::Right ? static_cast<float>(free)
                                           : static_cast<float>(free / 2);
        const int baseline = top + m.ascent;
        int previous = 0;
        for (char32_t c : DecodeUtf8(line)) {
            const int glyph = stbtt_FindGlyphIndex(&face.info, static_cast<int>(c));
            if (previous)
                x += static_cast<float>(stbtt_GetGlyphKernAdvance(&face.info, previous, glyph)) *
                     m.scale;
            // The fraction of the pen position goes into the rasteriser and the whole part into
            // ox: at x = 10.25 the glyph is drawn shifted by 0.25 and placed from pixel 10.
            const float shift = x - std::floor(x);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphBitmapBoxSubpixel(&face.info, glyph, m.scale, m.scale, shift, 0, &x0, &y0,
                                            &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            if (gw > 0 && gh > 0) {
                glyphPixels.assign(static_cast<std::size_t>(gw) * gh, 0);
                stbtt_MakeGlyphBitmapSubpixel(&face.info, glyphPixels.data(), gw, gh, gw, m.scale,
                                              m.scale, shift, 0, glyph);
                // The box is relative to the pen and the baseline, with y growing downwards, so y0
                // is negative for ink above the baseline.
                const int ox = static_cast<int>(std::floor(x)) + x0, oy = baseline + y0;
                for (int gy = 0; gy < gh; ++gy) {
                    const int py = oy + gy;
                    // Ink may reach beyond the measured advances, so pixels outside the image are
                    // cut off here and below.
                    if (py < 0 || py >= out.height) continue;
                    for (int gx = 0; gx < gw; ++gx) {
                        const int px = ox + gx;
                        if (px < 0 || px >= out.width) continue;
                        unsigned char& dst =
                            coverage[static_cast<std::size_t>(py) * out.width + px];
                        // Neighbouring glyph boxes can overlap. The larger value wins: 100 and 180
                        // give 180, where a sum would wrap round in a byte.
                        dst = std::max(dst, glyphPixels[static_cast<std::size_t>(gy) * gw + gx]);
                    }
                }
            }
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&face.info, glyph, &advance, &bearing);
            x += static_cast<float>(advance) * m.scale;
            previous = glyph;
        }
        top += m.lineSkip;
    }
    out.pixels.resize(coverage.size() * 4);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        // Colour stays white even where alpha is 0, so blended or filtered edges do not darken.
        out.pixels[i * 4 + 0] = out.pixels[i * 4 + 1] = out.pixels[i * 4 + 2] = 255;
        out.pixels[i * 4 + 3] = coverage[i];
    }
    return out;
}

}  // namespace qv
