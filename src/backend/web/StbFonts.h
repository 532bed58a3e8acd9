#pragma once
// DejaVu Sans through stb_truetype, with no SDL: measures text for layout the way SDL_ttf does
// (an em of `pixelSize` pixels, lines one line skip apart) and renders it white on transparent,
// to be tinted by vertex colours like the other backends' text.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "backend/web/RgbaImage.h"
#include "engine/scene/Label.h"

struct stbtt_fontinfo;

namespace qv {

class StbFonts final : public TextMeasurer {
  public:
    /// Reads both font files; throws std::runtime_error naming a file that cannot be read.
    StbFonts(const std::filesystem::path& regular, const std::filesystem::path& bold);
    ~StbFonts() override;
    StbFonts(const StbFonts&) = delete;
    StbFonts& operator=(const StbFonts&) = delete;

    Vec2 Measure(std::string_view text, int pixelSize) const override;
    Vec2 Measure(std::string_view text, int pixelSize, bool bold) const;
    /// White text on transparent, lines aligned as asked; empty when the text has no width.
    RgbaImage Render(std::string_view text, int pixelSize, bool bold, HAlign align) const;

  private:
    struct Face;
    const Face& FaceOf(bool bold) const;
    struct Metrics {
        float scale;
        int ascent;  // pixels above the baseline
        int height;  // ascent + descent
        int lineSkip;
    };
    Metrics MetricsOf(const Face& face, int pixelSize) const;
    int LineWidth(const Face& face, float scale, std::string_view line) const;

    std::vector<std::unique_ptr<Face>> faces_;  // regular, bold
};

/// The code points of UTF-8 text; a broken sequence gives U+FFFD and reading goes on.
std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace qv
