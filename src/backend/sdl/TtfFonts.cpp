/*
 * Measures and renders multi-line text from a small pool of open fonts, keyed by size and weight.
 * Measuring and rendering split the text the same way and use the same line spacing, so the
 * measured box fits what is drawn. Both are const, yet they may open or close fonts through the
 * mutable pool.
 */
#include "backend/sdl/TtfFonts.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv {

namespace {

// Splits at each newline and drops carriage returns: "a\r\n\nb" gives "a", "" and "b". Empty text
// gives one empty line, so the result has at least one entry.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back() += c;
    }
    return lines;
}

}  // namespace

TtfFonts::TtfFonts(std::filesystem::path regular, std::filesystem::path bold)
    : regular_(std::move(regular)), bold_(std::move(bold)) {
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
    // Tries the regular file alone; the bold one is opened on first use.
    Font(24, false);  // fail early, naming the file, when the font is not there
}

TtfFonts::~TtfFonts() {
    for (auto& [key, open] : fonts_) TTF_CloseFont(open.font);
}

// Returns a pointer the pool owns. It stays valid until a later call for another size or weight
// evicts it, so callers should not store it. Sizes below 1 are treated as 1.
TTF_Font* TtfFonts::Font(int pixelSize, bool bold) const {
    const auto key = std::make_pair(std::max(1, pixelSize), bold);
    ++uses_;
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUse = uses_;
        return it->second.font;
    }
    // Closes the font with the smallest use stamp before opening another, which keeps at most 12
    // open.
    if (fonts_.size() >= MaxOpenFonts) {
        auto oldest = std::ranges::min_element(
            fonts_, {}, [](const auto& entry) { return entry.second.lastUse; });
        TTF_CloseFont(oldest->second.font);
        fonts_.erase(oldest);
    }
    const std::filesystem::path& file = bold ? bold_ : regular_;
    TTF_Font* font = TTF_OpenFont(file.c_str(), key.first);
    if (!font)
        throw std::runtime_error("cannot open font " + file.string() + ": " + TTF_GetError());
    fonts_.emplace(key, OpenFont{font, uses_});
    return font;
}

Vec2 TtfFonts::Measure(std::string_view text, int pixelSize) const {
    return Measure(text, pixelSize, false);
}

Vec2 TtfFonts::Measure(std::string_view text, int pixelSize, bool bold) const {
    TTF_Font* font = Font(pixelSize, bold);
    const std::vector<std::string> lines = Lines(text);
    int width = 0;
    for (const std::string& line : lines) {
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0)
            width = std::max(width, w);
    }
    // The last line counts its full height, the others the line skip: three lines with skip 28 and
    // height 27 take 2 * 28 + 27 = 83.
    const int height =
        static_cast<int>(lines.size() - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font);
    return {static_cast<float>(width), static_cast<float>(height)};
}

SDL_Surface* TtfFonts::Render(std::string_view text, int pixelSize, bool bold, HAlign align) const {
    TTF_Font* font = Font(pixelSize, bold);
    // Asks for the same size and weight again, so the pool finds the entry and the font pointer
    // above stays valid.
    const Vec2 size = Measure(text, pixelSize, bold);
    // Text with no visible width, such as an empty string, has no surface.
    if (size.x < 1) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(size.x), static_cast<int>(size.y), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    int y = 0;
    for (const std::string& line : Lines(text)) {
        if (!line.empty()) {
            if (SDL_Surface* s =
                    TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255})) {
                // Copies the glyph pixels with their alpha instead of blending them.
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                const int free = out->w - s->w;
                // In a surface 100 wide, a line of 60 leaves 40 free and starts at 0, 40 or 20 for
                // left, right or centre.
                SDL_Rect at{align == HAlign::Left    ? 0
                            : align == HAlign::Right ? free
                                                     : free / 2,
                            y, s->w, s->h};
                SDL_BlitSurface(s, nullptr, out, &at);
                SDL_FreeSurface(s);
            }
        }
        y += TTF_FontLineSkip(font);
    }
    return out;
}

}  // namespace qv
