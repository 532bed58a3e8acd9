#include "backend/sdl/SdlPresenter.h"

#include "backend/sdl/TextureSource.h"

namespace qv {

namespace {
// Text textures not used for this many drawn frames are freed (counters change every frame).
constexpr std::uint64_t TextKeepFrames = 120;
}  // namespace

SdlPresenter::SdlPresenter(SDL_Renderer* renderer, const TtfFonts* fonts, PictureLocator pictures,
                           ErrorSink errors)
    : renderer_(renderer),
      fonts_(fonts),
      pictures_(std::move(pictures)),
      errors_(std::move(errors)) {}

SdlPresenter::~SdlPresenter() {
    for (auto& [key, c] : textures_)
        if (c.texture) SDL_DestroyTexture(c.texture);
}

SDL_Texture* SdlPresenter::TextureFor(const TextureRef& ref) {
    const Key key{static_cast<int>(ref.kind), ref.key, ref.pixelSize, ref.bold,
                  static_cast<int>(ref.align)};
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    SDL_Surface* surface = MakeTextureSurface(ref, fonts_, pictures_, errors_);
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // A failed picture is remembered as null, so it is reported once, not every frame.
    textures_[key] = {texture, frame_};
    return texture;
}

bool SdlPresenter::Draw(const DrawList& list, int outputHeight) {
    if (hasLast_ && list == last_) return false;
    ++frame_;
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
            if (!texture) continue;
        }
        scratch_.resize(batch.count);
        for (std::uint32_t i = 0; i < batch.count; ++i) {
            const DrawVertex& v = list.vertices[batch.first + i];
            scratch_[i] = {{v.x, h - v.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}};
        }
        SDL_RenderGeometry(renderer_, texture, scratch_.data(), static_cast<int>(batch.count),
                           nullptr, 0);
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        const bool text = std::get<0>(it->first) == static_cast<int>(TextureRef::Kind::Text);
        if (text && frame_ - it->second.lastUsed > TextKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    last_ = list;
    hasLast_ = true;
    return true;
}

}  // namespace qv
