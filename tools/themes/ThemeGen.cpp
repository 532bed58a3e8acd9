// themegen [folder]: writes bg0.jpg .. bg3.jpg and cover.jpg, the pictures the game loads as
// "Themes/bg0" .. "Themes/bg3" and "Themes/cover". The folder defaults to assets/Themes.
// JPEG, because soft gradients are what it is made for: a fifth of the size of a PNG, and no
// difference to see.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "scene/ThemePictures.h"

namespace {

bool Write(const qv::RgbPicture& pic, const std::filesystem::path& file) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, pic.width, pic.height, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return false;
    for (int y = 0; y < pic.height; ++y) {
        const std::uint8_t* src = pic.rgb.data() + static_cast<std::size_t>(y * pic.width * 3);
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, src,
                    static_cast<std::size_t>(pic.width * 3));
    }
    const bool ok = IMG_SaveJPG(s, file.string().c_str(), qv::ThemePictures::JpegQuality) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : QV_THEMES_DIR;
    std::filesystem::create_directories(dir);
    int failed = 0;
    for (int i = 0; i <= qv::ThemePictures::ThemeCount; ++i) {
        const bool cover = i == qv::ThemePictures::ThemeCount;
        const std::filesystem::path file =
            dir / (cover ? std::string("cover.jpg") : "bg" + std::to_string(i) + ".jpg");
        const qv::RgbPicture pic =
            qv::DrawThemePicture(cover ? qv::CoverPalette() : qv::ThemePalette(i));
        if (!Write(pic, file)) {
            std::fprintf(stderr, "themegen: cannot write %s: %s\n", file.string().c_str(),
                         IMG_GetError());
            ++failed;
            continue;
        }
        std::printf("%s %ju bytes\n", file.string().c_str(),
                    static_cast<std::uintmax_t>(std::filesystem::file_size(file)));
    }
    return failed ? 1 : 0;
}
