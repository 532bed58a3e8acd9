#include <gtest/gtest.h>

#include <string>

#include "backend/sdl/TextureCache.h"

namespace qv {
namespace {

TextureRef Text(const std::string& s, int size) {
    TextureRef r;
    r.kind = TextureRef::Kind::Text;
    r.key = s;
    r.pixelSize = size;
    return r;
}

// A label that grows through many sizes must not keep a texture per size for ever, while a
// picture and the texts still on screen stay cached.
TEST(TextureCache, DropsTextsLeftUnusedAndKeepsPicturesAndLiveTexts) {
    int destroyed = 0, made = 0;
    TextureCache<int> cache([&](int* t) {
        ++destroyed;
        delete t;
    });
    TextureRef picture;
    picture.kind = TextureRef::Kind::Picture;
    picture.key = "Themes/bg0";
    auto make = [&] { return new int(++made); };
    int* const bg = cache.Get(picture, make);
    int* const live = cache.Get(Text("Level 1", 40), make);
    for (int size = 1; size <= 400; ++size) {
        cache.Get(Text("Excellent!", size), make);
        EXPECT_EQ(cache.Get(Text("Level 1", 40), make), live);
        cache.EndFrame();
    }
    EXPECT_LE(cache.Size(), TextureCache<int>::TextKeepFrames + 3);
    EXPECT_EQ(destroyed, made - static_cast<int>(cache.Size()));
    EXPECT_EQ(cache.Get(picture, make), bg);
    for (std::uint64_t i = 0; i <= TextureCache<int>::TextKeepFrames; ++i) cache.EndFrame();
    EXPECT_EQ(cache.Get(picture, make), bg);  // pictures are never dropped
    EXPECT_EQ(cache.Size(), 1u);
}

}  // namespace
}  // namespace qv
