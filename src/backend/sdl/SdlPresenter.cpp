/*
 * Turns a draw list into SDL geometry calls, batch by batch, and skips the work when the list
 * matches the one drawn before. Textures come from a cache that builds them through the shared
 * surface maker on a miss. The remembered list and the cache's frame count advance together, only
 * after a real draw.
 */
#include "backend/sdl/SdlPresenter.h"

#include "backend/sdl/TextureSource.h"

namespace qv {

SdlPresenter::SdlPresenter(SDL_Renderer* renderer, const TtfFonts* fonts, PictureLocator pictures,
                           ErrorSink errors)
    : renderer_(renderer),
      fonts_(fonts),
      pictures_(std::move(pictures)),
      errors_(std::move(errors)) {}

SdlPresenter::~SdlPresenter() = default;

SDL_Texture* SdlPresenter::TextureFor(const TextureRef& ref) {
    // The lambda runs on a cache miss alone; a null result is cached too, so a failure is not
    // retried each frame.
    return textures_.Get(ref, [&]() -> SDL_Texture* {
        SDL_Surface* surface = MakeTextureSurface(ref, fonts_, pictures_, errors_);
        SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
        if (surface) SDL_FreeSurface(surface);
        if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        return texture;
    });
}

bool SdlPresenter::Draw(const DrawList& list, int outputHeight) {
    if (hasLast_ && IsLastDrawn(list, lastVersion_, last_)) return false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, ToByte(list.clear.r), ToByte(list.clear.g),
                           ToByte(list.clear.b), 255);
    SDL_RenderClear(renderer_);
    // Untextured geometry blends with the renderer's draw mode.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const float h = static_cast<float>(outputHeight);
    for (const DrawBatch& batch : list.batches) {
        SDL_Texture* texture = nullptr;
        if (batch.texture.kind != TextureRef::Kind::None) {
            texture = TextureFor(batch.texture);
            // Drawing on without the texture would show plain coloured shapes in its place.
            if (!texture) continue;
        }
        scratch_.resize(batch.count);
        for (std::uint32_t i = 0; i < batch.count; ++i) {
            const DrawVertex& v = list.vertices[batch.first + i];
            // SDL's y runs down: with a height of 1920, y 1900 becomes 20.
            scratch_[i] = {{v.x, h - v.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}};
        }
        SDL_RenderGeometry(renderer_, texture, scratch_.data(), static_cast<int>(batch.count),
                           nullptr, 0);
    }
    // Skipped frames do not get here, so a still screen does not age its texts out of the cache.
    textures_.EndFrame();
    RememberDrawn(list, lastVersion_, last_);
    hasLast_ = true;
    return true;
}

}  // namespace qv
