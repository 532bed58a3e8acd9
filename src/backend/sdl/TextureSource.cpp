/*
 * Produces the surface for a text or picture reference, passing texts to the font renderer and
 * loading pictures from disk; other kinds give null.
 */
#include "backend/sdl/TextureSource.h"

#include <SDL_image.h>

#include <exception>

#include "backend/sdl/TtfFonts.h"

namespace qv {

SDL_Surface* MakeTextureSurface(const TextureRef& ref, const TtfFonts* fonts,
                                const PictureLocator& pictures, const DrawErrorSink& errors) {
    if (ref.kind == TextureRef::Kind::Text)
        return fonts ? fonts->Render(ref.key, ref.pixelSize, ref.bold, ref.align) : nullptr;
    if (ref.kind != TextureRef::Kind::Picture) return nullptr;
    try {
        // The locator may throw; the handler below reports that and returns null, as for a file
        // that fails to load.
        const std::string file = pictures ? pictures(ref.key) : ref.key;
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (!loaded) {
            if (errors) errors("cannot load picture \"" + ref.key + "\": " + IMG_GetError());
            return nullptr;
        }
        // Gives callers a single pixel layout whatever the file's format.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        return argb;
    } catch (const std::exception& e) {
        if (errors) errors(e.what());
        return nullptr;
    }
}

}  // namespace qv
