/*
 * Decodes a picture file into an RgbaImage that owns its pixels.
 */
#include "backend/web/StbPictures.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>

#include <algorithm>

namespace qv {

RgbaImage LoadPicture(const std::filesystem::path& file, std::string& error) {
    RgbaImage image;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count
    // and is not used further.
    stbi_uc* pixels = stbi_load(file.c_str(), &image.width, &image.height, &channels, 4);
    if (!pixels) {
        error = std::string("cannot load ") + file.string() + ": " + stbi_failure_reason();
        return {};
    }
    image.pixels.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace qv
