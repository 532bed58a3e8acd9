#pragma once
// Turns the scene into a draw list: shapes tessellated in pixels with a half-pixel soft edge
// (so polygons look anti-aliased on any backend), cut by masks, sorted by layer and order.
// Each drawn part keeps its built geometry and rebuilds it only when something it is drawn from
// changed (placement, box, opacity, masks, colours, shape, text, particles).

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/PartInputs.h"
#include "engine/render/PolygonClip.h"
#include "engine/render/SceneWalk.h"

namespace qv {

class Scene;
class TextMeasurer;

class SceneRenderer {
  public:
    /// Rebuilds `out` from the scene as it stands; `out.changed` tells whether it differs from
    /// the list this renderer built last. A list handed back untouched (it still carries the
    /// version this renderer gave it) is left as it is when nothing changed.
    void Build(const Scene& scene, DrawList& out);
    /// Parts whose geometry the last Build made afresh (the rest came from the cache).
    std::size_t Rebuilt() const { return rebuilt_; }

  private:
    /// One drawn part's geometry as last built, with the inputs it was built from.
    /// What every build reads of a part that did not change leads, up to its inputs' bytes.
    struct Built {
        const void* node = nullptr;  ///< what it draws: the node and the part of it
        int kind = 0;
        /// Built afresh with as many vertices and the same batches as the list holds for it.
        bool sameLayout = false;
        /// Its place in the last list that drew it (see DrawnIn).
        std::size_t index = SIZE_MAX;
        std::uint64_t builtIn = 0;  ///< the last Build that made it afresh; 0 = never
        PixelBox bounds;            ///< of its vertices
        /// A particle part's particles, each bounded (none past MaxPieces): a drifting field
        /// damages only where its particles were and are, not the whole screen it spans.
        std::vector<PixelBox> pieces;
        InputBytes inputs;
        std::vector<DrawVertex> vertices;
        std::vector<DrawBatch> batches;  ///< `first` counts from the part's own vertices
    };
    struct PartKey {
        const void* node;
        int kind;
        friend bool operator==(const PartKey&, const PartKey&) = default;
    };
    /// Whether `order` draws the part (at the place it last took).
    static bool DrawnIn(const Built& part, const std::vector<Built*>& order) {
        return part.index < order.size() && order[part.index] == &part;
    }
    struct PartHash {
        std::size_t operator()(const PartKey& k) const {
            return std::hash<const void*>()(k.node) * 31u + static_cast<std::size_t>(k.kind);
        }
    };
    /// True when the walk's item, taken over from the last walk, meets at `place` the part the
    /// last list drew there, with its masks as they were: it stands as built.
    bool Unchanged(const WalkItem& item, const PartKey& key, std::size_t place) const;
    /// Whether the part's inputs differ from what it was built from (for checked builds).
    bool InputsMoved(const Scene& scene, const WalkItem& item, const Built& part);
    /// The kept part for `item`: the one at its place in the last list when the order holds,
    /// else looked up (or made).
    Built& PartFor(const WalkItem& item, std::size_t place);
    /// Checking a part waits on memory more than it computes: the kept part a few places ahead
    /// is asked for while this one is checked.
    void PrefetchAhead(std::size_t place) const;
    /// Checks everything the item's geometry depends on against `inputs` (rewriting them from
    /// the first difference); true when they differ.
    bool DescribeInputs(const Scene& scene, const WalkItem& item, InputBytes& inputs);
    /// Numbers each clip set by its polygons: a set drawn as in the last build keeps its number.
    void NumberClipSets();
    /// Builds the item's geometry into `part`.
    void BuildPart(const Scene& scene, const WalkItem& item, Built& part);
    void Append(const Built& part);
    /// Notes where the part draws (its pieces, else its bounds) as changed.
    void Damaged(const Built& part);
    /// Writes parts rebuilt to their old layout over their old vertices in the list handed back,
    /// from place `from` on; returns the first place from which the list must be appended anew.
    std::size_t RewriteInPlace(std::size_t from, DrawList& out) const;
    /// Works out `out.damage` from what this build changed against the last one.
    void Damage(const Scene& scene, const std::vector<PixelBox>& changed, bool everything,
                DrawList& out) const;

    void EmitSprite(const WalkItem& item);
    void EmitLabel(const Scene& scene, const WalkItem& item);
    void EmitParticles(const WalkItem& item);
    /// A convex polygon, clipped by the item's masks; `fringe` adds the soft edge.
    void EmitConvex(const WalkItem& item, const std::vector<ClipVertex>& poly, bool fringe,
                    const TextureRef* texture = nullptr);
    void EmitFan(const std::vector<ClipVertex>& poly, bool fringe, const TextureRef* texture);
    /// Quads joining two rings of corners (same count, same winding).
    void EmitStrip(const std::vector<ClipVertex>& a, const std::vector<ClipVertex>& b,
                   const TextureRef* texture);
    /// Makes the last batch one that draws with `texture` (null = none).
    void UseBatch(const TextureRef* texture);
    void Push(const ClipVertex& v);

    WalkResult walk_;
    /// Bounds of each mask polygon, so shapes far from a mask skip its clipping.
    std::vector<Rect> maskBounds_;
    // Scratch buffers that keep their room from part to part: no allocation per shape.
    std::vector<ClipVertex> spritePoly_, fanPoly_, fanCore_, fanRim_, clipPiece_, clipScratch_;
    std::vector<std::size_t> pieceEnds_;  ///< vertex count after each particle of the part built
    std::vector<Vec2> fanOffsets_;
    DrawList* out_ = nullptr;
    DrawList scratch_;
    std::unordered_map<PartKey, Built, PartHash> parts_;
    std::vector<Built*> order_, lastOrder_;
    std::vector<PartKey> keys_, lastKeys_;  ///< what each place of the lists draws
    /// Where each part of the last list began among its vertices.
    std::vector<std::size_t> starts_;
    std::vector<PixelBox> changedBoxes_;
    std::vector<DrawBatch> keptBatches_;
    /// Per clip set of this build and of the last: its polygons laid end to end, and its number.
    std::vector<std::vector<Vec2>> clipPoints_, lastClipPoints_;
    std::vector<std::uint64_t> clipNumbers_, lastClipNumbers_;
    std::vector<std::uint8_t> clipKept_;  ///< per clip set: the same polygons as last build
    std::uint64_t lastMaterialChanges_ = 0;
    const TextMeasurer* lastText_ = nullptr;
    std::uint64_t nextClipNumber_ = 1;
    Color lastClear_{};
    std::uint64_t frame_ = 0;
    std::uint64_t version_ = 0;
    std::size_t rebuilt_ = 0;
};

}  // namespace qv
