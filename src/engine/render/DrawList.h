#pragma once
// What a frame draws, ready for any backend: triangles in pixels (y up) with colours, some
// textured by a text or a picture. Two equal lists draw the same pixels, so a backend skips a
// frame whose list is the last one again (same version).

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Label.h"

namespace qv {

/// Plain data with no default values, so lists of them are copied as blocks; every vertex is
/// made with all its fields.
struct DrawVertex {
    float x, y;  ///< pixels, y up
    std::uint8_t r, g, b, a;
    float u, v;  ///< texture coordinates 0..1 (v = 0 at the top of the texture)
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

/// A box of whole pixels, y up, ends exclusive.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    long long Area() const { return Empty() ? 0 : 1LL * (x1 - x0) * (y1 - y0); }
    PixelBox Union(const PixelBox& o) const {
        if (Empty()) return o;
        if (o.Empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    bool Overlaps(const PixelBox& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
};

struct DrawList {
    Color clear{};
    std::vector<DrawVertex> vertices;
    std::vector<DrawBatch> batches;
    /// Set by the scene renderer: false when the list equals the one it built before. A list
    /// made by hand says true.
    bool changed = true;
    /// Names the contents: two lists with the same non-zero version are equal, so a presenter
    /// skips a list whose version it drew last. 0 = unknown (a hand-made list): compare instead.
    std::uint64_t version = 0;
    /// Where this list draws differently from the list of version `damageBase` (the one the
    /// renderer built before): a presenter that drew exactly that version may redraw only these
    /// boxes. Anything else redraws everything.
    std::vector<PixelBox> damage;
    std::uint64_t damageBase = 0;

    /// Equal drawing: the clear colour, vertices and batches (not the change bookkeeping).
    friend bool operator==(const DrawList& a, const DrawList& b) {
        return a.clear == b.clear && a.vertices == b.vertices && a.batches == b.batches;
    }

    void Clear() {
        vertices.clear();
        batches.clear();
    }
    std::size_t Triangles() const { return vertices.size() / 3; }
};

/// For presenters: whether `list` is the one drawn last, known from its version, or for a
/// hand-made list by comparing it with the copy RememberDrawn kept.
inline bool IsLastDrawn(const DrawList& list, std::uint64_t lastVersion, const DrawList& lastCopy) {
    return list.version != 0 ? list.version == lastVersion : lastVersion == 0 && list == lastCopy;
}
/// Notes `list` as drawn; only a list without a version is copied.
inline void RememberDrawn(const DrawList& list, std::uint64_t& lastVersion, DrawList& lastCopy) {
    lastVersion = list.version;
    if (list.version == 0)
        lastCopy = list;
    else
        lastCopy.Clear();
}

}  // namespace qv
