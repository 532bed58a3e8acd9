#include "engine/render/SceneWalk.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/render/ShapeGeometry.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WalkMemo.h"

namespace qv {

namespace {

using Context = WalkContext;

// Each remembering result gets a number no other had.
std::uint64_t nextResult = 1;

// A child's memo is no use when its parent's spans were not kept since the child's last walk.
constexpr std::uint64_t NothingIntact = UINT64_MAX;

class Walker {
  public:
    Walker(const Scene& scene, WalkResult& out)
        : scene_(scene),
          out_(out),
          prefetch_(out.items.size() > PrefetchPastItems),
          id_(out.remembers ? (out.id != 0 ? out.id : (out.id = nextResult++)) : 0),
          walk_(out.remembers ? out.walk + 1 : 0),
          lastWalk_(out.walk),
          lastEpoch_(out.epoch),
          // A change to which buttons are held reaches below unchanged nodes (their shade).
          takeOver_(out.remembers && out.walk != 0 && out.held == scene.heldButtons) {}

    void Run() {
        const std::uint64_t epoch = Node::EndChangeEpoch();
        Context root{scene_.Projection(), scene_.Root().LocalRect(), 1, 1, 0, -1, true, false};
        used_.clipSets = 1;  // set 0 is the global one, filled in at the end
        if (out_.clipSets.empty()) out_.clipSets.emplace_back();
        VisitChildren(scene_.Root(), root, lastWalk_);
        out_.items.resize(used_.items);
        out_.fresh.resize(used_.items);
        out_.polygons.resize(used_.polygons);
        out_.clipSets.resize(used_.clipSets);
        out_.globalMasks.resize(used_.globalMasks);
        out_.clipSets[WalkResult::GlobalClip] = out_.globalMasks;
        Sort();
        if (out_.remembers) {
            out_.walk = walk_;
            out_.epoch = epoch;
            out_.held = scene_.heldButtons;
        }
    }

  private:
    // Drawing order: world before interface, then canvas order, layer, order, tree order. What
    // global masks cut is left out when there are none.
    void Sort() {
        std::vector<WalkItem>& items = out_.items;
        const std::size_t n = items.size();
        const bool dropGlobal = out_.globalMasks.empty();
        bool same = out_.keys.size() == n;
        if (!same) out_.keys.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const WalkResult::SortKey key{items[i].canvasRank, items[i].layer, items[i].order,
                                          dropGlobal && items[i].clip == WalkResult::GlobalClip};
            if (same && out_.keys[i] == key) continue;
            if (same) out_.keys.resize(i);
            same = false;
            out_.keys.push_back(key);
        }
        if (same) return;
        std::vector<std::uint32_t>& order = out_.drawOrder;
        order.clear();
        for (std::size_t i = 0; i < n; ++i)
            if (!out_.keys[i].left) order.push_back(static_cast<std::uint32_t>(i));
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
        const std::size_t at = used_.polygons++;
        if (at == out_.polygons.size()) out_.polygons.emplace_back();
        std::vector<Vec2>& poly = out_.polygons[at];
        poly.clear();
        for (Vec2 p : n.sprite ? ShapeOutline(*n.sprite, box) : ShapeOutline(Sprite{}, box))
            poly.push_back(screen.Apply2(p));
        return static_cast<int>(at);
    }

    int AddClipSet(int polygon) {
        const std::size_t at = used_.clipSets++;
        if (at == out_.clipSets.size()) out_.clipSets.emplace_back();
        out_.clipSets[at].assign(1, polygon);
        return static_cast<int>(at);
    }

    void AddGlobalMask(int polygon) {
        const std::size_t at = used_.globalMasks++;
        if (at == out_.globalMasks.size())
            out_.globalMasks.push_back(polygon);
        else
            out_.globalMasks[at] = polygon;
    }

    // -1: not clipped; otherwise a clip set (global masks may come later in the tree than what
    // they cut: those items point at the global set, filled in after the walk).
    static int ClipFor(const Context& ctx, bool masked) {
        if (ctx.clipSet >= 0 && (ctx.clipAll || masked)) return ctx.clipSet;
        return masked ? WalkResult::GlobalClip : -1;
    }

    // `clipBy` holds the masks that cut it: its own node's, or for a mask's graphic its parent's.
    void Emit(const Node& n, WalkItem::Kind kind, const Context& ctx, const Context& clipBy,
              const Affine& screen, const Rect& box, int layer, int order, bool raycast,
              bool masked) {
        const int clip = ClipFor(clipBy, masked);
        // The last walk's items are written over field by field: no copy of the matrix, and no
        // clearing of a fresh item first.
        const std::size_t at = used_.items++;
        if (at == out_.items.size()) {
            out_.items.emplace_back();
            out_.fresh.push_back(1);
        } else {
            out_.fresh[at] = 1;
        }
        WalkItem& item = out_.items[at];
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
        item.seq = static_cast<std::uint32_t>(at);
    }

    // A node below which nothing changed since the last walk, walked with the same as then and
    // reached with the lists as long as then, gives what it gave then: it is left in place.
    // `intact`: the earliest walk whose spans below the parent still lie where they were put.
    bool TakeOver(const Node& n, WalkMemo& memo, const Context& parent, std::uint64_t intact) {
        if (!takeOver_ || n.ChangedSince(lastEpoch_)) return false;
        if (memo.owner != id_ || memo.walk < intact || memo.moving || !(memo.begin == used_) ||
            !(memo.context == parent))
            return false;
        std::fill(out_.fresh.begin() + memo.begin.items, out_.fresh.begin() + memo.end.items, 0);
        used_ = memo.end;
        memo.walk = walk_;
        return true;
    }

    // Returns whether it or a node below has particles (which move without marking anything).
    bool Visit(const Node& n, const Context& parent, std::uint64_t intact) {
        WalkMemo* memo = walk_ != 0 ? &n.Memo() : nullptr;
        if (memo && TakeOver(n, *memo, parent, intact)) return false;
        const WalkSpan begin = used_;
        const bool lastWalked = memo && takeOver_ && memo->owner == id_ && memo->walk == lastWalk_;
        const bool moving = Walk(n, parent, lastWalked ? memo->intactSince : NothingIntact);
        if (memo) *memo = {id_, walk_, walk_, parent, begin, used_, moving};
        return moving;
    }

    bool Walk(const Node& n, const Context& parent, std::uint64_t childrenIntact) {
        Context ctx = parent;
        Place(n, parent, ctx.parentScreen, ctx.parentRect);
        const Affine& screen = ctx.parentScreen;
        const Rect& box = ctx.parentRect;
        if (n.canvas) ctx.canvasRank = 1 + n.canvas->sortOrder;
        if (n.opacity) {
            ctx.alpha *= n.opacity->alpha;
            ctx.raycasts = ctx.raycasts && n.opacity->blocksRaycasts;
        }
        const bool particles = n.particles != nullptr;
        if (ctx.alpha <= 0.0f && !ctx.raycasts) return particles;
        if (n.button && std::ranges::find(scene_.heldButtons, &n) != scene_.heldButtons.end())
            ctx.shade *= Scene::HeldShade;
        bool drawSprite = n.sprite != nullptr;
        if (n.mask && n.mask->scope != Mask::Scope::Global) {
            drawSprite = drawSprite && n.mask->showGraphic;
            ctx.clipSet = AddClipSet(AddPolygon(n, screen, box));
            ctx.clipAll = n.mask->scope == Mask::Scope::Everything;
        } else if (n.mask) {
            drawSprite = drawSprite && n.mask->showGraphic;
            AddGlobalMask(AddPolygon(n, screen, box));
        }
        // A mask's own graphic is clipped by the masks above it, never by itself.
        if (drawSprite)
            Emit(n, WalkItem::Kind::Sprite, ctx, parent, screen, box, n.sprite->sortingLayer,
                 n.sprite->sortingOrder, n.sprite->raycastTarget,
                 n.sprite->mask == MaskInteraction::VisibleInsideMask);
        if (n.label)
            Emit(n, WalkItem::Kind::Label, ctx, ctx, screen, box, n.label->sortingLayer,
                 n.label->sortingOrder, n.label->raycastTarget, n.label->masked);
        if (particles && !n.particles->Live().empty())
            Emit(n, WalkItem::Kind::Particles, ctx, ctx, screen, box, n.particles->sortingLayer,
                 n.particles->sortingOrder, false, false);
        return VisitChildren(n, ctx, childrenIntact) || particles;
    }

    // On a big scene the walk waits on memory more than it computes: each node (and its sprite)
    // is a fresh fetch. Switched-off children are passed over unfetched; asking for all the
    // others at once, and for the next one's sprite while this one is walked, lets the fetches
    // overlap.
    bool VisitChildren(const Node& n, const Context& ctx, std::uint64_t intact) {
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
        bool moving = false;
        while (const Node* child = next) {
            advance();
            if (prefetch_ && next && next->sprite) Prefetch(next->sprite.get(), sizeof(Sprite));
            moving = Visit(*child, ctx, intact) || moving;
        }
        return moving;
    }

    static void Prefetch(const void* p, std::size_t bytes) {
        const char* at = static_cast<const char*>(p);
        for (std::size_t line = 0; line < bytes; line += 64) __builtin_prefetch(at + line);
    }

    const Scene& scene_;
    WalkResult& out_;
    WalkSpan used_;                 // how much of each list this walk has written or taken over
    const bool prefetch_;           // the last walk found more parts than the caches keep
    const std::uint64_t id_;        // the result's number; 0 = it keeps no memos
    const std::uint64_t walk_;      // this walk's number in the result
    const std::uint64_t lastWalk_;  // the last walk into the same result
    const std::uint64_t lastEpoch_;
    const bool takeOver_;
};

}  // namespace

bool WalkResult::InsideClip(int set, Vec2 p) const {
    if (set < 0) return true;
    for (int poly : clipSets[static_cast<std::size_t>(set)])
        if (PointInPolygon(p, polygons[static_cast<std::size_t>(poly)])) return true;
    return false;
}

#ifdef QV_CHECK_TAKE_OVER
namespace {

// Checked builds (the sanitized suite) walk afresh after every walk that took anything over, and
// stop at the first item that differs: a change that did not mark its node would be drawn stale.
void CheckTakenOver(const Scene& scene, const WalkResult& out) {
    if (std::ranges::find(out.fresh, 0) == out.fresh.end()) return;
    WalkResult fresh;
    Walker(scene, fresh).Run();
    auto fail = [](const std::string& what) {
        throw std::logic_error("a walk took over a changed part: " + what);
    };
    if (fresh.items.size() != out.items.size()) fail("the item count differs");
    for (std::size_t i = 0; i < out.items.size(); ++i) {
        const WalkItem &a = out.items[i], &b = fresh.items[i];
        if (a.node != b.node || a.kind != b.kind ||
            std::memcmp(&a.screen, &b.screen, sizeof(Affine)) != 0 || !(a.box == b.box) ||
            a.alpha != b.alpha || a.shade != b.shade || a.raycast != b.raycast ||
            a.clip != b.clip || a.canvasRank != b.canvasRank || a.layer != b.layer ||
            a.order != b.order || a.seq != b.seq)
            fail("item " + std::to_string(i) + " of \"" + b.node->Path() + "\"");
    }
    if (fresh.polygons != out.polygons) fail("mask polygons");
    if (fresh.clipSets != out.clipSets) fail("clip sets");
    if (fresh.drawOrder != out.drawOrder) fail("the drawing order");
}

}  // namespace
#endif

void WalkScene(const Scene& scene, WalkResult& out) {
    Walker(scene, out).Run();
#ifdef QV_CHECK_TAKE_OVER
    if (out.remembers) CheckTakenOver(scene, out);
#endif
}

std::vector<Vec2> ItemOutline(const WalkItem& item) {
    std::vector<Vec2> local = item.kind == WalkItem::Kind::Sprite && item.node->sprite
                                  ? ShapeOutline(*item.node->sprite, item.box)
                                  : ShapeOutline(Sprite{}, item.box);
    for (Vec2& p : local) p = item.screen.Apply2(p);
    return local;
}

}  // namespace qv
