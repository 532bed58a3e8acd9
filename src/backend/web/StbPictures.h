#pragma once
// Pictures (PNG, JPEG) decoded with stb_image, with no SDL.

#include <filesystem>
#include <string>

#include "backend/web/RgbaImage.h"

namespace qv {

/// The picture in the file, or an empty image with `error` set to the reason.
RgbaImage LoadPicture(const std::filesystem::path& file, std::string& error);

}  // namespace qv
