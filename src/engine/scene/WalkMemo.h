#pragma once
// What a walk over the scene remembers of each node it walked: what the node was walked with and
// where its parts landed in the walk's lists. A node below which nothing changed since, walked
// with the same, lands in the same places again, so the next walk takes them over unwalked.

#include <cstdint>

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
    int clipSet = -1;      ///< innermost hierarchical mask set
    bool raycasts = true;
    bool clipAll = false;  ///< that mask clips everything below it
    friend bool operator==(const WalkContext&, const WalkContext&) = default;
};

/// Where a walk's output for one subtree begins and ends in each of the walk's lists.
struct WalkSpan {
    std::uint32_t items = 0, polygons = 0, clipSets = 0, globalMasks = 0;
    friend bool operator==(const WalkSpan&, const WalkSpan&) = default;
};

struct WalkMemo {
    std::uint64_t walk = 0;  ///< the walk that wrote it; 0 = none
    WalkContext context;
    WalkSpan begin, end;
    /// It or a node below it has particles, which move without marking anything changed.
    bool moving = false;
};

}  // namespace qv
