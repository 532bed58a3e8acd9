#pragma once
// Draws a draw list with an SDL_Renderer (a window's or a software surface's), flipping y, with
// text and picture textures cached by what they show.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "backend/sdl/TextureCache.h"
#include "backend/sdl/TextureSource.h"
#include "engine/render/DrawList.h"

namespace qv {

class TtfFonts;

class SdlPresenter {
  public:
    using PictureLocator = qv::PictureLocator;
    /// Where a picture that cannot be loaded is reported, once per path.
    using ErrorSink = DrawErrorSink;

    SdlPresenter(SDL_Renderer* renderer, const TtfFonts* fonts, PictureLocator pictures,
                 ErrorSink errors);
    ~SdlPresenter();
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    /// Draws the list unless it equals the one drawn last (then nothing is drawn and false is
    /// returned). Does not call SDL_RenderPresent.
    bool Draw(const DrawList& list, int outputHeight);
    /// Forgets the last list, so the next Draw draws whatever it gets (after a resize).
    void Invalidate() { hasLast_ = false; }

  private:
    SDL_Texture* TextureFor(const TextureRef& ref);

    SDL_Renderer* renderer_;
    const TtfFonts* fonts_;
    PictureLocator pictures_;
    ErrorSink errors_;
    TextureCache<SDL_Texture> textures_{SDL_DestroyTexture};
    std::vector<SDL_Vertex> scratch_;
    std::uint64_t lastVersion_ = 0;
    DrawList last_;  // kept only for a hand-made list, which carries no version
    bool hasLast_ = false;
};

}  // namespace qv
