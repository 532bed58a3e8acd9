#pragma once
// What a frame draws, ready for any backend: triangles in pixels (y up) with colours, some
// textured by a text or a picture. Two equal lists draw the same pixels, so a backend skips a
// frame whose list equals the last one.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Label.h"

namespace qv {

struct DrawVertex {
    float x = 0, y = 0;  ///< pixels, y up
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;  ///< texture coordinates 0..1 (v = 0 at the top of the texture)
    friend bool operator==(const DrawVertex&, const DrawVertex&) = default;
};

struct TextureRef {
    enum class Kind : std::uint8_t { None, Text, Picture };
    Kind kind = Kind::None;
    std::string key;    ///< the text, or the picture's resource path
    int pixelSize = 0;  ///< text size in pixels
    bool bold = false;
    HAlign align = HAlign::Center;  ///< line alignment inside a many-line text
    friend bool operator==(const TextureRef&, const TextureRef&) = default;
};

struct DrawBatch {
    TextureRef texture;
    std::uint32_t first = 0;  ///< first vertex
    std::uint32_t count = 0;  ///< vertices, three per triangle
    friend bool operator==(const DrawBatch&, const DrawBatch&) = default;
};

struct DrawList {
    Color clear{};
    std::vector<DrawVertex> vertices;
    std::vector<DrawBatch> batches;
    friend bool operator==(const DrawList&, const DrawList&) = default;

    void Clear() {
        vertices.clear();
        batches.clear();
    }
    std::size_t Triangles() const { return vertices.size() / 3; }
};

}  // namespace qv
