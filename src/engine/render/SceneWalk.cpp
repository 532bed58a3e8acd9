#include "engine/render/SceneWalk.h"

#include <algorithm>

#include "engine/render/ShapeGeometry.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/Scene.h"

namespace qv {

namespace {

struct Context {
    Affine parentScreen;
    Rect rect;  // the node's LocalRect, in which its children are placed
    float alpha = 1;
    float shade = 1;
    bool raycasts = true;
    int canvasRank = 0;
    int clipSet = -1;      // innermost hierarchical mask set
    bool clipAll = false;  // that mask clips everything below it
};

class Walker {
  public:
    Walker(const Scene& scene, WalkResult& out) : scene_(scene), out_(out) {}

    void Run() {
        Context root{scene_.Projection(), scene_.Root().LocalRect(), 1, 1, true, 0, -1, false};
        for (const auto& c : scene_.Root().Children()) Visit(*c, root);
        ResolveGlobal();
        std::stable_sort(out_.items.begin(), out_.items.end(),
                         [](const WalkItem& a, const WalkItem& b) {
                             if (a.canvasRank != b.canvasRank) return a.canvasRank < b.canvasRank;
                             if (a.layer != b.layer) return a.layer < b.layer;
                             if (a.order != b.order) return a.order < b.order;
                             return a.seq < b.seq;
                         });
    }

  private:
    static Affine ScreenOf(const Node& n, const Context& parent) {
        const Affine local = n.LocalMatrix(parent.rect);
        return n.canvas ? local : parent.parentScreen * local;
    }

    int AddPolygon(const Node& n, const Affine& screen, const Rect& box) {
        std::vector<Vec2> poly;
        for (Vec2 p : n.sprite ? ShapeOutline(*n.sprite, box) : ShapeOutline(Sprite{}, box))
            poly.push_back(screen.Apply2(p));
        out_.polygons.push_back(std::move(poly));
        return static_cast<int>(out_.polygons.size() - 1);
    }

    // Global masks may come later in the tree than what they cut, so items that wait for them
    // are marked and settled after the walk: cut by all of them, or dropped when there are none.
    void ResolveGlobal() {
        int set = -1;
        if (!globalMasks_.empty()) {
            out_.clipSets.push_back(globalMasks_);
            set = static_cast<int>(out_.clipSets.size() - 1);
        }
        std::erase_if(out_.items, [&](WalkItem& item) {
            if (item.clip != PendingGlobal) return false;
            item.clip = set;
            return set < 0;
        });
    }

    static constexpr int PendingGlobal = -3;

    // -1: not clipped; otherwise a clip set, or PendingGlobal.
    int ClipFor(const Context& ctx, bool masked) {
        if (ctx.clipSet >= 0 && (ctx.clipAll || masked)) return ctx.clipSet;
        return masked ? PendingGlobal : -1;
    }

    void Emit(const Node& n, WalkItem::Kind kind, const Context& ctx, const Affine& screen,
              int layer, int order, bool raycast, bool masked) {
        const int clip = ClipFor(ctx, masked);
        WalkItem item;
        item.node = &n;
        item.kind = kind;
        item.screen = screen;
        item.box = ctx.rect;
        item.alpha = ctx.alpha;
        item.shade = ctx.shade;
        item.raycast = raycast && ctx.raycasts && ctx.canvasRank > 0;
        item.clip = clip;
        item.canvasRank = ctx.canvasRank;
        item.layer = layer;
        item.order = order;
        item.seq = seq_++;
        out_.items.push_back(item);
    }

    void Visit(const Node& n, const Context& parent) {
        if (!n.Active()) return;
        Context ctx = parent;
        ctx.parentScreen = ScreenOf(n, parent);
        ctx.rect = n.LocalRect(parent.rect);
        const Affine& screen = ctx.parentScreen;
        if (n.canvas) ctx.canvasRank = 1 + n.canvas->sortOrder;
        if (n.opacity) {
            ctx.alpha *= n.opacity->alpha;
            ctx.raycasts = ctx.raycasts && n.opacity->blocksRaycasts;
        }
        if (ctx.alpha <= 0.0f && !ctx.raycasts) return;
        if (n.button && std::ranges::find(scene_.heldButtons, &n) != scene_.heldButtons.end())
            ctx.shade *= Scene::HeldShade;
        bool drawSprite = n.sprite != nullptr;
        if (n.mask && n.mask->scope != Mask::Scope::Global) {
            drawSprite = drawSprite && n.mask->showGraphic;
            out_.clipSets.push_back({AddPolygon(n, screen, ctx.rect)});
            ctx.clipSet = static_cast<int>(out_.clipSets.size() - 1);
            ctx.clipAll = n.mask->scope == Mask::Scope::Everything;
        } else if (n.mask) {
            drawSprite = drawSprite && n.mask->showGraphic;
            globalMasks_.push_back(AddPolygon(n, screen, ctx.rect));
        }
        // A mask's own graphic is clipped by the masks above it, never by itself.
        Context own = ctx;
        own.clipSet = parent.clipSet;
        own.clipAll = parent.clipAll;
        if (drawSprite)
            Emit(n, WalkItem::Kind::Sprite, own, screen, n.sprite->sortingLayer,
                 n.sprite->sortingOrder, n.sprite->raycastTarget,
                 n.sprite->mask == MaskInteraction::VisibleInsideMask);
        if (n.label)
            Emit(n, WalkItem::Kind::Label, ctx, screen, n.label->sortingLayer,
                 n.label->sortingOrder, n.label->raycastTarget, n.label->masked);
        if (n.particles && !n.particles->Live().empty())
            Emit(n, WalkItem::Kind::Particles, ctx, screen, n.particles->sortingLayer,
                 n.particles->sortingOrder, false, false);
        for (const auto& c : n.Children()) Visit(*c, ctx);
    }

    const Scene& scene_;
    WalkResult& out_;
    std::vector<int> globalMasks_;
    std::uint32_t seq_ = 0;
};

}  // namespace

bool WalkResult::InsideClip(int set, Vec2 p) const {
    if (set < 0) return true;
    for (int poly : clipSets[static_cast<std::size_t>(set)])
        if (PointInPolygon(p, polygons[static_cast<std::size_t>(poly)])) return true;
    return false;
}

void WalkScene(const Scene& scene, WalkResult& out) {
    out.items.clear();
    out.polygons.clear();
    out.clipSets.clear();
    Walker(scene, out).Run();
}

std::vector<Vec2> ItemOutline(const WalkItem& item) {
    std::vector<Vec2> local = item.kind == WalkItem::Kind::Sprite && item.node->sprite
                                  ? ShapeOutline(*item.node->sprite, item.box)
                                  : ShapeOutline(Sprite{}, item.box);
    for (Vec2& p : local) p = item.screen.Apply2(p);
    return local;
}

}  // namespace qv
