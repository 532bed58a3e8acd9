#pragma once
// The pixels behind a draw list's texture reference: a text rendered with the game's font, or a
// picture loaded from its resource path. Shared by the window and the headless surface.

#include <SDL.h>

#include <functional>
#include <string>

#include "engine/render/DrawList.h"

namespace qv {

class TtfFonts;

/// Finds the file of a picture's resource path; throws when there is none.
using PictureLocator = std::function<std::string(const std::string& resourcePath)>;
/// Where a picture that cannot be loaded is reported.
using DrawErrorSink = std::function<void(const std::string& message)>;

/// An ARGB8888 surface the caller frees, or null (a failed picture is reported to `errors`).
SDL_Surface* MakeTextureSurface(const TextureRef& ref, const TtfFonts* fonts,
                                const PictureLocator& pictures, const DrawErrorSink& errors);

}  // namespace qv
