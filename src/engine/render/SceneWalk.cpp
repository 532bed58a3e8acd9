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
    Rect parentRect;  // the parent's own rectangle
    float alpha = 1;
    float shade = 1;
    bool raycasts = true;
    int canvasRank = 0;
    int clipSet = -1;      // innermost hierarchical mask set
    bool clipAll = false;  // that mask clips everything below it
};

class Walker {
  public:
    Walker(const Scene& scene, WalkResult& out)
        : scene_(scene), out_(out), prefetch_(out.items.size() > PrefetchPastItems) {}

    void Run() {
        Context root{scene_.Projection(), scene_.Root().LocalRect(), 1, 1, true, 0, -1, false};
        for (const auto& c : scene_.Root().Children()) Visit(*c, root);
        out_.items.resize(used_);
        ResolveGlobal();
        Sort();
    }

  private:
    // Drawing order: world before interface, then canvas order, layer, order, tree order.
    void Sort() {
        std::vector<WalkItem>& items = out_.items;
        const std::size_t n = items.size();
        bool same = out_.keys.size() == n;
        if (!same) out_.keys.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const WalkResult::SortKey key{items[i].canvasRank, items[i].layer, items[i].order};
            if (same && out_.keys[i] == key) continue;
            if (same) out_.keys.resize(i);
            same = false;
            out_.keys.push_back(key);
        }
        std::vector<std::uint32_t>& order = out_.drawOrder;
        if (same && order.size() == n) return;
        order.resize(n);
        for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(i);
        const auto& keys = out_.keys;
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            const WalkResult::SortKey &ka = keys[a], &kb = keys[b];
            if (ka.canvasRank != kb.canvasRank) return ka.canvasRank < kb.canvasRank;
            if (ka.layer != kb.layer) return ka.layer < kb.layer;
            return ka.order < kb.order;
        });
    }

    static void Place(const Node& n, const Context& parent, Affine& screen, Rect& box) {
        Vec3 position;
        n.PlacementIn(parent.parentRect, position, box);
        if (n.canvas)
            screen = n.LocalMatrix();
        else
            parent.parentScreen.TimesTrsInto(position, n.LocalEuler(), n.LocalScale(), screen);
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

    // `clipBy` holds the masks that cut it: its own node's, or for a mask's graphic its parent's.
    void Emit(const Node& n, WalkItem::Kind kind, const Context& ctx, const Context& clipBy,
              const Affine& screen, const Rect& box, int layer, int order, bool raycast,
              bool masked) {
        const int clip = ClipFor(clipBy, masked);
        // The last walk's items are written over field by field: no copy of the matrix, and no
        // clearing of a fresh item first.
        WalkItem& item = used_ < out_.items.size() ? out_.items[used_] : out_.items.emplace_back();
        ++used_;
        item.node = &n;
        item.kind = kind;
        item.screen = screen;
        item.box = box;
        item.alpha = ctx.alpha;
        item.shade = ctx.shade;
        item.raycast = raycast && ctx.raycasts && ctx.canvasRank > 0;
        item.clip = clip;
        item.canvasRank = ctx.canvasRank;
        item.layer = layer;
        item.order = order;
        item.seq = seq_++;
    }

    void Visit(const Node& n, const Context& parent) {
        if (!n.Active()) return;
        Context ctx = parent;
        Place(n, parent, ctx.parentScreen, ctx.parentRect);
        const Affine& screen = ctx.parentScreen;
        const Rect& box = ctx.parentRect;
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
            out_.clipSets.push_back({AddPolygon(n, screen, box)});
            ctx.clipSet = static_cast<int>(out_.clipSets.size() - 1);
            ctx.clipAll = n.mask->scope == Mask::Scope::Everything;
        } else if (n.mask) {
            drawSprite = drawSprite && n.mask->showGraphic;
            globalMasks_.push_back(AddPolygon(n, screen, box));
        }
        // A mask's own graphic is clipped by the masks above it, never by itself.
        if (drawSprite)
            Emit(n, WalkItem::Kind::Sprite, ctx, parent, screen, box, n.sprite->sortingLayer,
                 n.sprite->sortingOrder, n.sprite->raycastTarget,
                 n.sprite->mask == MaskInteraction::VisibleInsideMask);
        if (n.label)
            Emit(n, WalkItem::Kind::Label, ctx, ctx, screen, box, n.label->sortingLayer,
                 n.label->sortingOrder, n.label->raycastTarget, n.label->masked);
        if (n.particles && !n.particles->Live().empty())
            Emit(n, WalkItem::Kind::Particles, ctx, ctx, screen, box, n.particles->sortingLayer,
                 n.particles->sortingOrder, false, false);
        VisitChildren(n, ctx);
    }

    // On a big scene the walk waits on memory more than it computes: each node (and its sprite)
    // is a fresh fetch. Switched-off children are passed over unfetched; asking for all the
    // others at once, and for the next one's sprite while this one is walked, lets the fetches
    // overlap.
    void VisitChildren(const Node& n, const Context& ctx) {
        const auto& children = n.Children();
        if (prefetch_)
            for (std::size_t i = 0; i < children.size(); ++i)
                if (n.ChildActive(i)) Prefetch(children[i].get(), sizeof(Node));
        const Node* next = nullptr;  // the next active child
        std::size_t i = 0;
        auto advance = [&] {
            while (i < children.size() && !n.ChildActive(i)) ++i;
            next = i < children.size() ? children[i++].get() : nullptr;
        };
        advance();
        while (const Node* child = next) {
            advance();
            if (prefetch_ && next && next->sprite) Prefetch(next->sprite.get(), sizeof(Sprite));
            Visit(*child, ctx);
        }
    }

    static void Prefetch(const void* p, std::size_t bytes) {
        const char* at = static_cast<const char*>(p);
        for (std::size_t line = 0; line < bytes; line += 64) __builtin_prefetch(at + line);
    }

    const Scene& scene_;
    WalkResult& out_;
    std::vector<int> globalMasks_;
    std::uint32_t seq_ = 0;
    std::size_t used_ = 0;  // items written by this walk
    const bool prefetch_;   // the last walk found more parts than the caches keep
};

}  // namespace

bool WalkResult::InsideClip(int set, Vec2 p) const {
    if (set < 0) return true;
    for (int poly : clipSets[static_cast<std::size_t>(set)])
        if (PointInPolygon(p, polygons[static_cast<std::size_t>(poly)])) return true;
    return false;
}

void WalkScene(const Scene& scene, WalkResult& out) {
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
