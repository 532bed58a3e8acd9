#pragma once
// Turns the scene into a draw list: shapes tessellated in pixels with a half-pixel soft edge
// (so polygons look anti-aliased on any backend), cut by masks, sorted by layer and order.

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/PolygonClip.h"
#include "engine/render/SceneWalk.h"

namespace qv {

class Scene;

class SceneRenderer {
  public:
    /// Rebuilds `out` from the scene as it stands.
    void Build(const Scene& scene, DrawList& out);

  private:
    void EmitSprite(const WalkItem& item);
    void EmitLabel(const Scene& scene, const WalkItem& item);
    void EmitParticles(const WalkItem& item);
    /// A convex polygon, clipped by the item's masks; `fringe` adds the soft edge.
    void EmitConvex(const WalkItem& item, std::vector<ClipVertex> poly, bool fringe,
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
    std::vector<ClipVertex> fanPoly_, fanCore_, fanRim_;
    std::vector<Vec2> fanOffsets_;
    DrawList* out_ = nullptr;
};

}  // namespace qv
