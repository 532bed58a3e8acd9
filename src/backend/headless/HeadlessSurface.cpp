#include "backend/headless/HeadlessSurface.h"

#include <SDL_image.h>

#include <stdexcept>
#include <string>

#include "backend/headless/SoftwareRaster.h"

namespace qv {

HeadlessSurface::HeadlessSurface(int width, int height, const TtfFonts* fonts,
                                 PictureLocator pictures, DrawErrorSink errors)
    : fonts_(fonts), pictures_(std::move(pictures)), errors_(std::move(errors)) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface_) throw std::runtime_error(std::string("SDL_CreateRGBSurface: ") + SDL_GetError());
}

HeadlessSurface::~HeadlessSurface() {
    SDL_FreeSurface(surface_);
}

SDL_Surface* HeadlessSurface::TextureFor(const TextureRef& ref) {
    return textures_.Get(ref, [&] { return MakeTextureSurface(ref, fonts_, pictures_, errors_); });
}

bool HeadlessSurface::Draw(const DrawList& list) {
    if (hasLast_ && list == last_) return false;
    SoftwareRaster raster(static_cast<std::uint32_t*>(surface_->pixels), surface_->w, surface_->h,
                          surface_->pitch / 4);
    raster.Clear(list.clear);
    for (const DrawBatch& batch : list.batches) {
        RasterTexture tex;
        if (batch.texture.kind != TextureRef::Kind::None) {
            SDL_Surface* s = TextureFor(batch.texture);
            if (!s) continue;
            tex = {static_cast<const std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4};
        }
        const DrawVertex* v = list.vertices.data() + batch.first;
        for (std::uint32_t i = 0; i + 2 < batch.count; i += 3)
            raster.Triangle(v[i], v[i + 1], v[i + 2], tex.pixels ? &tex : nullptr);
    }
    textures_.EndFrame();
    last_ = list;
    hasLast_ = true;
    return true;
}

void HeadlessSurface::SavePng(const std::filesystem::path& file) const {
    if (IMG_SavePNG(surface_, file.c_str()) != 0)
        throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
}

std::uint32_t HeadlessSurface::Pixel(int x, int y) const {
    const int row = surface_->h - 1 - y;
    const auto* p =
        static_cast<const std::uint8_t*>(surface_->pixels) + row * surface_->pitch + x * 4;
    std::uint32_t v;
    SDL_memcpy(&v, p, 4);
    return v & 0xFFFFFFu;
}

}  // namespace qv
