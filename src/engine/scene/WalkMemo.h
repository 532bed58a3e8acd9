#pragma once
// What a walk over the scene remembers of each node it walked: what the node was walked with and
// where its parts landed in the walk's lists. A node below which nothing changed since, walked
// with the same, lands in the same places again, so the next walk takes them over unwalked.

#include <cstdint>
#include <cstring>

#include "engine/core/Affine.h"
#include "engine/scene/RectTransform.h"

namespace qv {

/// What a node's parent hands down to the walk of the node.
struct WalkContext {
    Affine parentScreen;
    Rect parentRect;  ///< the parent's own rectangle
    float alpha = 1;
    float shade = 1;
    int canvasRank = 0;
    int clipSet = -1;  ///< innermost hierarchical mask set
    bool raycasts = true;
    bool clipAll = false;  ///< that mask clips everything below it

    /// The same bits: what equal contexts give is equal to the bit, signed zeros included.
    friend bool operator==(const WalkContext& a, const WalkContext& b) {
        return std::memcmp(&a.parentScreen, &b.parentScreen, sizeof(Affine)) == 0 &&
               std::memcmp(&a.parentRect, &b.parentRect, sizeof(Rect)) == 0 &&
               std::memcmp(&a.alpha, &b.alpha, sizeof(float)) == 0 &&
               std::memcmp(&a.shade, &b.shade, sizeof(float)) == 0 &&
               a.canvasRank == b.canvasRank && a.clipSet == b.clipSet && a.raycasts == b.raycasts &&
               a.clipAll == b.clipAll;
    }
};
static_assert(sizeof(Affine) == 12 * sizeof(float) && sizeof(Rect) == 4 * sizeof(float));

/// Where a walk's output for one subtree begins and ends in each of the walk's lists.
struct WalkSpan {
    std::uint32_t items = 0, polygons = 0, clipSets = 0, globalMasks = 0;
    friend bool operator==(const WalkSpan&, const WalkSpan&) = default;
};

struct WalkMemo {
    std::uint64_t owner = 0;  ///< the walk result it was written for; 0 = none
    /// The last walk (counted per result) that walked the node or took it over.
    std::uint64_t walk = 0;
    /// The last walk that walked it afresh: since then its spans have been taken over whole,
    /// so what its children's memos found from that walk on still lies there.
    std::uint64_t intactSince = 0;
    WalkContext context;
    WalkSpan begin, end;
    /// It or a node below it has particles, which move without marking anything changed.
    bool moving = false;
};

}  // namespace qv
