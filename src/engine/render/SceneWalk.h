#pragma once
// One walk over the active tree that both drawing and the hit test use, so what is hit is
// exactly what is drawn, in the same order.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Vec.h"
#include "engine/core/Affine.h"
#include "engine/scene/RectTransform.h"

namespace qv {

class Node;
class Scene;

struct WalkItem {
    enum class Kind { Sprite, Label, Particles };
    const Node* node = nullptr;
    Kind kind = Kind::Sprite;
    Affine screen;         ///< local units to pixels
    Rect box;              ///< the node's local rectangle
    float alpha = 1;       ///< product of the opacity groups above
    float shade = 1;       ///< colour factor: below 1 inside a held button
    bool raycast = false;  ///< takes part in the hit test
    int clip = -1;         ///< clip set index in WalkResult; -1 = not clipped
    // Sort key: world before interface, then canvas order, layer, order, tree order.
    int canvasRank = 0;
    int layer = 0;
    int order = 0;
    std::uint32_t seq = 0;
};

struct WalkResult {
    /// Set 0 of `clipSets`: the scene's global masks (empty when it has none, and then what they
    /// would cut is not drawn).
    static constexpr int GlobalClip = 0;

    std::vector<WalkItem> items;              ///< in tree order
    std::vector<std::uint32_t> drawOrder;     ///< indices into `items`, in drawing order
    std::vector<std::vector<Vec2>> polygons;  ///< mask outlines in pixels (convex)
    std::vector<std::vector<int>> clipSets;   ///< each a union of mask polygons

    /// Whether the next walk into this result may take over what this one found below nodes
    /// that did not change (the renderer's does; a one-off walk for a hit test does not, and
    /// leaves the nodes' memos alone).
    bool remembers = false;
    /// Per item: written by the last walk (1), or taken over from the one before (0), in which
    /// case it is the same item, of a node below which nothing changed.
    std::vector<std::uint8_t> fresh;

    std::size_t Count() const { return drawOrder.size(); }
    /// The i-th item in drawing order.
    const WalkItem& Drawn(std::size_t i) const { return items[drawOrder[i]]; }
    bool InsideClip(int set, Vec2 p) const;

    /// Kept from walk to walk: the sort keys the last walk met in tree order. The same keys
    /// again (a still or sliding scene) keep the drawing order without sorting.
    struct SortKey {
        int canvasRank, layer, order;
        bool left;  ///< left out: cut by global masks, and there are none
        friend bool operator==(const SortKey&, const SortKey&) = default;
    };
    std::vector<SortKey> keys;

    // What the next walk checks the nodes' memos against.
    std::uint64_t id = 0;     ///< tells this result's memos from others'; 0 until it remembers
    std::uint64_t walk = 0;   ///< walks into this result so far
    std::uint64_t epoch = 0;  ///< the change epoch that ended with it
    std::vector<const Node*> held;  ///< the buttons held down during it
    std::vector<int> globalMasks;   ///< polygons of global masks, in tree order
};

/// Past this many drawn parts, a frame's nodes, sprites and kept parts (some 600 bytes each) no
/// longer stay in the caches from one frame to the next, and the walk and the list build ask for
/// them ahead of use; below it, asking costs more than it saves.
constexpr std::size_t PrefetchPastItems = 2048;

/// Collects every drawable part of the active tree and sorts it for drawing.
void WalkScene(const Scene& scene, WalkResult& out);
/// The item's outline in pixels (for the hit test).
std::vector<Vec2> ItemOutline(const WalkItem& item);

}  // namespace qv
