#pragma once
// DejaVu Sans through SDL2_ttf: measures text for layout and renders it white (tinted later by
// vertex colours), one font object per pixel size.

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string_view>
#include <utility>

#include "engine/scene/Label.h"

namespace qv {

class TtfFonts final : public TextMeasurer {
  public:
    static constexpr const char* DefaultRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* DefaultBold =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    /// Throws std::runtime_error naming the file when the font cannot be opened.
    explicit TtfFonts(std::filesystem::path regular = DefaultRegular,
                      std::filesystem::path bold = DefaultBold);
    ~TtfFonts() override;
    TtfFonts(const TtfFonts&) = delete;
    TtfFonts& operator=(const TtfFonts&) = delete;

    Vec2 Measure(std::string_view text, int pixelSize) const override;
    Vec2 Measure(std::string_view text, int pixelSize, bool bold) const;
    /// White text on transparent, lines aligned as asked; the caller frees it. Null on failure.
    SDL_Surface* Render(std::string_view text, int pixelSize, bool bold, HAlign align) const;

  private:
    TTF_Font* Font(int pixelSize, bool bold) const;

    std::filesystem::path regular_, bold_;
    // A label that grows or shrinks asks for many sizes; only the recently used stay open.
    static constexpr std::size_t MaxOpenFonts = 12;
    struct OpenFont {
        TTF_Font* font;
        std::uint64_t lastUse;
    };
    mutable std::map<std::pair<int, bool>, OpenFont> fonts_;
    mutable std::uint64_t uses_ = 0;
};

}  // namespace qv
