#pragma once
// The headless backend's picture of the screen: an RGB888 surface (opaque, so PNGs come out
// opaque) filled by our software rasteriser from the draw list, written out as PNG.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "backend/headless/SoftwareRaster.h"
#include "backend/sdl/TextureCache.h"
#include "backend/sdl/TextureSource.h"
#include "engine/render/DrawList.h"

namespace qv {

class HeadlessSurface {
  public:
    /// Throws std::runtime_error when SDL cannot make the surface.
    HeadlessSurface(int width, int height, const TtfFonts* fonts, PictureLocator pictures,
                    DrawErrorSink errors);
    ~HeadlessSurface();
    HeadlessSurface(const HeadlessSurface&) = delete;
    HeadlessSurface& operator=(const HeadlessSurface&) = delete;

    /// Draws the list unless it equals the last one; true when pixels were drawn.
    bool Draw(const DrawList& list);
    /// Writes the current frame; throws std::runtime_error naming the file on failure.
    void SavePng(const std::filesystem::path& file) const;
    /// The pixel at (x, y) with y up, as 0xRRGGBB.
    std::uint32_t Pixel(int x, int y) const;
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }

  private:
    SDL_Surface* TextureFor(const TextureRef& ref);
    /// The list starts with an opaque picture over the whole frame (the backdrop): clearing the
    /// frame first would be wasted work.
    bool CoveredByFirstPicture(const DrawList& list);
    /// Draws every triangle of the list, or with `boxes` (which must not overlap) only where it
    /// meets them, clipped to each.
    void DrawBatches(SoftwareRaster& raster, const DrawList& list,
                     std::span<const PixelBox> boxes) const;
    /// Whether every texel of a picture is opaque; worked out once per picture.
    bool IsOpaque(const TextureRef& ref, const SDL_Surface& texture);

    SDL_Surface* surface_ = nullptr;
    const TtfFonts* fonts_;
    PictureLocator pictures_;
    DrawErrorSink errors_;
    TextureCache<SDL_Surface> textures_{SDL_FreeSurface};
    std::map<std::string, bool, std::less<>> opaquePictures_;  // by resource path
    std::vector<RasterTexture> textureOf_;                     // per batch of the list in hand
    std::vector<PixelBox> boxes_;                              // its damage, cut apart
    std::uint64_t lastVersion_ = 0;
    DrawList last_;  // kept only for a hand-made list, which carries no version
    bool hasLast_ = false;
};

}  // namespace qv
