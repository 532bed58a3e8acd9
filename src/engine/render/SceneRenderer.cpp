#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "engine/render/PartInputs.h"
#include "engine/render/ShapeGeometry.h"
#include "engine/scene/ApproxTextMeasurer.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/Scene.h"

namespace qv {

namespace {

constexpr float HalfFringe = 0.5f;  // pixels on each side of an edge

// The item's colour as drawn: faded by the opacity groups above it, darkened when held.
Color Drawn(Color c, const WalkItem& item, float alpha = 1) {
    c.r *= item.shade;
    c.g *= item.shade;
    c.b *= item.shade;
    c.a *= item.alpha * alpha;
    return c;
}

float AxisLength(const Affine& m, int axis) {
    return std::hypot(m.m[axis][0], m.m[axis][1]);
}

// Per corner of a counter-clockwise polygon: the outward shift that moves both its edges out by
// half a pixel (mitred, capped for sharp corners).
void MiterOffsets(const std::vector<ClipVertex>& poly, std::vector<Vec2>& d) {
    const std::size_t n = poly.size();
    d.resize(n);
    auto normal = [](Vec2 from, Vec2 to) {
        const float dx = to.x - from.x, dy = to.y - from.y;
        const float len = std::hypot(dx, dy);
        return len > 0 ? Vec2{dy / len, -dx / len} : Vec2{};
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 p = poly[i].p, a = poly[(i + n - 1) % n].p, b = poly[(i + 1) % n].p;
        const Vec2 n0 = normal(a, p), n1 = normal(p, b);
        const float denom = std::max(0.25f, 1.0f + n0.x * n1.x + n0.y * n1.y);
        d[i] = {(n0.x + n1.x) / denom * HalfFringe, (n0.y + n1.y) / denom * HalfFringe};
    }
}

Vec2 PointOf(const Vec2& p) {
    return p;
}
Vec2 PointOf(const ClipVertex& v) {
    return v.p;
}

template <class Point>
Rect Bounds(const std::vector<Point>& polygon) {
    if (polygon.empty()) return {};
    const Vec2 first = PointOf(polygon[0]);
    float x0 = first.x, y0 = first.y, x1 = x0, y1 = y0;
    for (const Point& point : polygon) {
        const Vec2 p = PointOf(point);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

/// Whole pixels around every vertex, with one to spare for the rasteriser's rounding.
PixelBox PixelBounds(const DrawVertex* first, const DrawVertex* last) {
    if (first == last) return {};
    float x0 = first->x, x1 = x0, y0 = first->y, y1 = y0;
    for (const DrawVertex* v = first; v != last; ++v) {
        x0 = std::min(x0, v->x), x1 = std::max(x1, v->x);
        y0 = std::min(y0, v->y), y1 = std::max(y1, v->y);
    }
    return {static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
            static_cast<int>(std::ceil(x1)) + 2, static_cast<int>(std::ceil(y1)) + 2};
}

/// Particles a part bounds one by one; a bigger burst is damaged by its whole bounds, which
/// keeps the boxes few (joining them costs the cube of their count).
constexpr std::size_t MaxPieces = 16;

/// How many pixels one local unit spans under `m` (the square root of its area scale).
float PixelsPerUnit(const Affine& m) {
    return std::sqrt(std::abs(m.m[0][0] * m.m[1][1] - m.m[1][0] * m.m[0][1]));
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

// Each new list content gets a number no renderer has given before.
std::atomic<std::uint64_t> nextVersion{1};

}  // namespace

void SceneRenderer::Build(const Scene& scene, DrawList& out) {
    ++frame_;
    rebuilt_ = 0;
    walk_.remembers = true;
    WalkScene(scene, walk_);
    // Items the walk took over are the last build's, of nodes that did not change: their parts
    // stand, unless something they are drawn from lies outside the nodes.
    const bool trustTakenOver =
        version_ != 0 && Material::Changes() == lastMaterialChanges_ && scene.text == lastText_;
    lastMaterialChanges_ = Material::Changes();
    lastText_ = scene.text;
    maskBounds_.clear();
    for (const std::vector<Vec2>& polygon : walk_.polygons) maskBounds_.push_back(Bounds(polygon));
    order_.clear();
    keys_.clear();
    changedBoxes_.clear();
    bool rebuiltAny = false;
    // Parts drawn last time as well must keep their order among themselves, or every pixel may
    // stack differently.
    bool reordered = false;
    std::size_t lastIndex = 0;
    bool anyKept = false;
    // The parts before this place are those of the last list, each as it was built.
    std::size_t firstChange = std::string::npos;
    NumberClipSets();
    const bool prefetch = lastOrder_.size() > PrefetchPastItems;
    for (std::size_t i = 0; i < walk_.Count(); ++i) {
        const std::uint32_t index = walk_.drawOrder[i];
        const WalkItem& item = walk_.items[index];
        if (item.alpha <= 0.0f) continue;
        const std::size_t place = order_.size();
        const PartKey key{item.node, static_cast<int>(item.kind)};
        if (trustTakenOver && !walk_.fresh[index] && Unchanged(item, key, place)) {
            // Its part stands where it stood, unread: on a big board most of them.
            Built& part = *lastOrder_[place];
#ifdef QV_CHECK_TAKE_OVER
            if (InputsMoved(scene, item, part))
                throw std::logic_error("a part was kept whose inputs changed: \"" +
                                       item.node->Path() + "\"");
#endif
            reordered = reordered || (anyKept && place < lastIndex);
            lastIndex = place;
            anyKept = true;
            order_.push_back(&part);
            keys_.push_back(key);
            continue;
        }
        if (prefetch) PrefetchAhead(place);
        Built& part = PartFor(item, place);
        const bool drawnLast = DrawnIn(part, lastOrder_);
        if (drawnLast) {
            reordered = reordered || (anyKept && part.index < lastIndex);
            lastIndex = part.index;
            anyKept = true;
        }
        if (DescribeInputs(scene, item, part.inputs) || part.builtIn == 0) {
            if (drawnLast) Damaged(part);
            keptBatches_.swap(part.batches);
            const std::size_t keptCount = part.vertices.size();
            BuildPart(scene, item, part);
            part.sameLayout =
                drawnLast && part.vertices.size() == keptCount && part.batches == keptBatches_;
            Damaged(part);
            ++rebuilt_;
            rebuiltAny = true;
            firstChange = std::min(firstChange, order_.size());
            part.builtIn = frame_;
        } else if (!drawnLast) {
            changedBoxes_.push_back(part.bounds);  // back after a while away
        }
        if (order_.size() >= lastOrder_.size() || lastOrder_[order_.size()] != &part)
            firstChange = std::min(firstChange, order_.size());
        part.index = place;
        order_.push_back(&part);
        keys_.push_back(key);
    }
    // What the last list drew and this one does not (a part at its old place is still drawn).
    for (std::size_t i = 0; i < lastOrder_.size(); ++i) {
        const Built* gone = lastOrder_[i];
        if ((i < order_.size() && order_[i] == gone) || DrawnIn(*gone, order_)) continue;
        changedBoxes_.push_back(gone->bounds);
    }
    const bool same =
        version_ != 0 && !rebuiltAny && order_ == lastOrder_ && scene.clearColor == lastClear_;
    if (same && out.version == version_) {
        // The caller handed back the list built last, and nothing changed: it stands as it is.
        out.changed = false;
        out.damage.clear();
        out.damageBase = version_;
        return;
    }
    // A list handed back untouched keeps the vertices of its unchanged beginning: on a board
    // whose sliding copies draw over it, most of the list.
    std::size_t from = 0;
    if (out.version == version_ && version_ != 0) {
        from = std::min({firstChange, order_.size(), starts_.size()});
        from = RewriteInPlace(from, out);
        const std::size_t keep = from < starts_.size() ? starts_[from] : out.vertices.size();
        out.vertices.resize(keep);
        std::erase_if(out.batches, [&](const DrawBatch& b) { return b.first >= keep; });
    } else {
        out.Clear();
    }
    out.clear = scene.clearColor;
    out_ = &out;
    starts_.resize(order_.size());
    for (std::size_t i = from; i < order_.size(); ++i) {
        starts_[i] = out.vertices.size();
        Append(*order_[i]);
    }
    // Each batch runs to where the next begins; counted once here instead of at every vertex.
    auto& batches = out.batches;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const std::size_t end = i + 1 < batches.size() ? batches[i + 1].first : out.vertices.size();
        batches[i].count = static_cast<std::uint32_t>(end - batches[i].first);
    }
    out_ = nullptr;
    // Parts of nodes that are gone (or hidden a while) are dropped once they outnumber the rest.
    if (parts_.size() > 2 * order_.size() + 64)
        std::erase_if(parts_, [&](const auto& entry) { return !DrawnIn(entry.second, order_); });
    out.changed = !same;
    out.damageBase = version_;
    Damage(scene, changedBoxes_, version_ == 0 || reordered || scene.clearColor != lastClear_, out);
    if (out.changed) version_ = nextVersion++;
    out.version = version_;
    lastOrder_.swap(order_);
    lastKeys_.swap(keys_);
    lastClear_ = out.clear;
}

std::size_t SceneRenderer::RewriteInPlace(std::size_t from, DrawList& out) const {
    const std::size_t n = std::min(order_.size(), lastOrder_.size());
    std::size_t i = from;
    for (; i < n && order_[i] == lastOrder_[i]; ++i) {
        const Built& part = *order_[i];
        if (part.builtIn != frame_) continue;  // its vertices in the list are still its own
        if (!part.sameLayout) break;
        std::copy(part.vertices.begin(), part.vertices.end(),
                  out.vertices.begin() + static_cast<std::ptrdiff_t>(starts_[i]));
    }
    // Every part of the last list is where it was: nothing to append.
    return i == n && order_.size() == lastOrder_.size() ? order_.size() : i;
}

void SceneRenderer::Damage(const Scene& scene, const std::vector<PixelBox>& changed,
                           bool everything, DrawList& out) const {
    std::vector<PixelBox>& boxes = out.damage;
    boxes.clear();
    const PixelBox screen{0, 0, scene.ScreenWidth(), scene.ScreenHeight()};
    if (everything) {
        boxes.push_back(screen);
        return;
    }
    for (const PixelBox& b : changed) {
        PixelBox box{std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, screen.x1),
                     std::min(b.y1, screen.y1)};
        if (box.Empty()) continue;
        // Fold it into a box it overlaps when that costs little more than the two apart.
        bool merged = false;
        for (PixelBox& other : boxes) {
            const PixelBox both = other.Union(box);
            if (both.Area() <= other.Area() + box.Area() + 1024) {
                other = both;
                merged = true;
                break;
            }
        }
        if (!merged) boxes.push_back(box);
    }
    // Each box costs a test of every triangle near it: past two dozen, join the pair that grows
    // least. Fewer would join a drifting particle with a sliding lane into a box over the board.
    constexpr std::size_t MaxBoxes = 24;
    while (boxes.size() > MaxBoxes) {
        std::size_t bi = 0, bj = 1;
        long long best = -1;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const long long grow =
                    boxes[i].Union(boxes[j]).Area() - boxes[i].Area() - boxes[j].Area();
                if (best < 0 || grow < best) best = grow, bi = i, bj = j;
            }
        boxes[bi] = boxes[bi].Union(boxes[bj]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bj));
    }
}

void SceneRenderer::NumberClipSets() {
    clipPoints_.swap(lastClipPoints_);
    clipNumbers_.swap(lastClipNumbers_);
    clipPoints_.resize(walk_.clipSets.size());
    clipNumbers_.resize(walk_.clipSets.size());
    clipKept_.resize(walk_.clipSets.size());
    for (std::size_t i = 0; i < walk_.clipSets.size(); ++i) {
        std::vector<Vec2>& points = clipPoints_[i];
        points.clear();
        for (int index : walk_.clipSets[i]) {
            const std::vector<Vec2>& polygon = walk_.polygons[static_cast<std::size_t>(index)];
            points.push_back({static_cast<float>(polygon.size()), 0});
            points.insert(points.end(), polygon.begin(), polygon.end());
        }
        const bool same = i < lastClipPoints_.size() && lastClipPoints_[i] == points;
        clipNumbers_[i] = same ? lastClipNumbers_[i] : nextClipNumber_++;
        clipKept_[i] = same;
    }
}

void SceneRenderer::PrefetchAhead(std::size_t place) const {
    constexpr std::size_t Ahead = 6;
    // The part's head and the first of its input bytes: what checking an unchanged part reads.
    constexpr std::size_t CheckedBytes = 192;
    if (place + Ahead >= lastOrder_.size()) return;
    const char* part = reinterpret_cast<const char*>(lastOrder_[place + Ahead]);
    for (std::size_t at = 0; at < CheckedBytes; at += 64) __builtin_prefetch(part + at);
}

bool SceneRenderer::InputsMoved(const Scene& scene, const WalkItem& item, const Built& part) {
    InputBytes inputs = part.inputs;
    return DescribeInputs(scene, item, inputs);
}

bool SceneRenderer::Unchanged(const WalkItem& item, const PartKey& key, std::size_t place) const {
    return place < lastKeys_.size() && lastKeys_[place] == key &&
           (item.clip < 0 || clipKept_[static_cast<std::size_t>(item.clip)]);
}

SceneRenderer::Built& SceneRenderer::PartFor(const WalkItem& item, std::size_t place) {
    const int kind = static_cast<int>(item.kind);
    // A still or moving scene draws its parts in the order of the last build: no lookup.
    if (place < lastOrder_.size()) {
        Built* last = lastOrder_[place];
        if (last->node == item.node && last->kind == kind) return *last;
    }
    Built& part = parts_[{item.node, kind}];
    part.node = item.node;
    part.kind = kind;
    return part;
}

namespace {

// What every part is drawn from (the walk item's placement, read in place, and its masks), and
// what a sprite adds: each checked as one block, so a part that did not change costs a few
// comparisons rather than one per field. No padding: the bytes are the values.
constexpr std::size_t PlacementBytes =
    offsetof(WalkItem, shade) + sizeof(WalkItem::shade) - offsetof(WalkItem, screen);
static_assert(PlacementBytes == sizeof(Affine) + sizeof(Rect) + 2 * sizeof(float));

struct SpriteLook {
    ShapeKind shape;
    int side;
    float cornerRadius, thickness;
    Color color, colorBottom, materialColor;
    std::uint32_t gradient;
};
static_assert(sizeof(SpriteLook) == sizeof(ShapeKind) + 3 * 4 + 3 * sizeof(Color) + 4);

}  // namespace

bool SceneRenderer::DescribeInputs(const Scene& scene, const WalkItem& item, InputBytes& inputs) {
    InputWriter in(inputs);
    in.Bytes<PlacementBytes>(&item.screen);
    // The masks by their set's number: equal numbers, equal polygons.
    in << (item.clip >= 0 ? clipNumbers_[static_cast<std::size_t>(item.clip)] : 0);
    const Node& n = *item.node;
    switch (item.kind) {
        case WalkItem::Kind::Sprite: {
            const Sprite& sp = *n.sprite;
            in << SpriteLook{sp.shape,
                             sp.side,
                             sp.cornerRadius,
                             sp.thickness,
                             sp.EffectiveColor(),
                             sp.colorBottom,
                             sp.material ? sp.material->MainColor() : Color{},
                             sp.gradient};
            if (sp.shape == ShapeKind::Picture) in << sp.picture;
            break;
        }
        case WalkItem::Kind::Label: {
            const Label& l = *n.label;
            in << scene.text << l.fontSize << l.bold << l.hAlign << l.vAlign << l.EffectiveColor()
               << l.text;
            break;
        }
        case WalkItem::Kind::Particles: {
            const ParticleEffect& fx = *n.particles;
            in << fx.shape << fx.startColor << fx.GetColor("_EmisColor");
            for (const Particle& p : fx.Live()) in << p;
            break;
        }
    }
    return in.Finish();
}

void SceneRenderer::BuildPart(const Scene& scene, const WalkItem& item, Built& part) {
    out_ = &scratch_;
    scratch_.Clear();
    pieceEnds_.clear();
    switch (item.kind) {
        case WalkItem::Kind::Sprite:
            EmitSprite(item);
            break;
        case WalkItem::Kind::Label:
            EmitLabel(scene, item);
            break;
        case WalkItem::Kind::Particles:
            EmitParticles(item);
            break;
    }
    part.vertices.swap(scratch_.vertices);
    part.batches.swap(scratch_.batches);
    out_ = nullptr;
    const DrawVertex* first = part.vertices.data();
    part.bounds = PixelBounds(first, first + part.vertices.size());
    part.pieces.clear();
    if (item.kind != WalkItem::Kind::Particles || pieceEnds_.size() > MaxPieces) return;
    std::size_t from = 0;
    for (std::size_t end : pieceEnds_) {
        if (end > from) part.pieces.push_back(PixelBounds(first + from, first + end));
        from = end;
    }
}

void SceneRenderer::Damaged(const Built& part) {
    if (part.pieces.empty())
        changedBoxes_.push_back(part.bounds);
    else
        changedBoxes_.insert(changedBoxes_.end(), part.pieces.begin(), part.pieces.end());
}

void SceneRenderer::Append(const Built& part) {
    for (std::size_t i = 0; i < part.batches.size(); ++i) {
        const DrawBatch& b = part.batches[i];
        const std::size_t end =
            i + 1 < part.batches.size() ? part.batches[i + 1].first : part.vertices.size();
        UseBatch(b.texture.kind == TextureRef::Kind::None ? nullptr : &b.texture);
        out_->vertices.insert(out_->vertices.end(), part.vertices.begin() + b.first,
                              part.vertices.begin() + static_cast<std::ptrdiff_t>(end));
    }
}

void SceneRenderer::UseBatch(const TextureRef* texture) {
    auto& batches = out_->batches;
    const bool same =
        !batches.empty() && (texture ? batches.back().texture == *texture
                                     : batches.back().texture.kind == TextureRef::Kind::None);
    if (!same)
        batches.push_back({texture ? *texture : TextureRef{},
                           static_cast<std::uint32_t>(out_->vertices.size()), 0});
}

void SceneRenderer::Push(const ClipVertex& v) {
    out_->vertices.push_back(
        {v.p.x, v.p.y, ToByte(v.c.r), ToByte(v.c.g), ToByte(v.c.b), ToByte(v.c.a), v.uv.x, v.uv.y});
}

void SceneRenderer::EmitFan(const std::vector<ClipVertex>& input, bool fringe,
                            const TextureRef* texture) {
    float area = 0;  // twice the signed area
    for (std::size_t i = 0, j = input.size() - 1; i < input.size(); j = i++)
        area += input[j].p.x * input[i].p.y - input[i].p.x * input[j].p.y;
    if (std::fabs(area) < 1e-6f) return;
    // The scratch buffers keep their room from frame to frame: no allocation per shape.
    std::vector<ClipVertex>& poly = fanPoly_;
    poly.assign(input.begin(), input.end());
    if (area < 0) std::reverse(poly.begin(), poly.end());
    const std::size_t n = poly.size();
    UseBatch(texture);
    if (!fringe || std::fabs(area) < 8.0f) {
        for (std::size_t i = 1; i + 1 < n; ++i) {
            Push(poly[0]);
            Push(poly[i]);
            Push(poly[i + 1]);
        }
        return;
    }
    // The core shrinks by half a pixel, a transparent rim grows by half a pixel.
    std::vector<Vec2>& d = fanOffsets_;
    MiterOffsets(poly, d);
    std::vector<ClipVertex>& core = fanCore_;
    std::vector<ClipVertex>& rim = fanRim_;
    core.resize(n);
    rim.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        core[i] = poly[i];
        core[i].p = {poly[i].p.x - d[i].x, poly[i].p.y - d[i].y};
        rim[i] = poly[i];
        rim[i].p = {poly[i].p.x + d[i].x, poly[i].p.y + d[i].y};
        rim[i].c.a = 0;
    }
    for (std::size_t i = 1; i + 1 < n; ++i) {
        Push(core[0]);
        Push(core[i]);
        Push(core[i + 1]);
    }
    EmitStrip(core, rim, texture);
}

void SceneRenderer::EmitStrip(const std::vector<ClipVertex>& a, const std::vector<ClipVertex>& b,
                              const TextureRef* texture) {
    UseBatch(texture);
    const std::size_t n = a.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        Push(a[i]);
        Push(b[i]);
        Push(b[j]);
        Push(a[i]);
        Push(b[j]);
        Push(a[j]);
    }
}

void SceneRenderer::EmitConvex(const WalkItem& item, const std::vector<ClipVertex>& poly,
                               bool fringe, const TextureRef* texture) {
    if (item.clip < 0) {
        EmitFan(poly, fringe, texture);
        return;
    }
    const Rect box = Bounds(poly);
    for (int index : walk_.clipSets[static_cast<std::size_t>(item.clip)]) {
        if (!Overlap(box, maskBounds_[static_cast<std::size_t>(index)])) continue;
        ClipPolygonInto(poly, walk_.polygons[static_cast<std::size_t>(index)], clipPiece_,
                        clipScratch_);
        if (!clipPiece_.empty()) EmitFan(clipPiece_, fringe, texture);
    }
}

void SceneRenderer::EmitSprite(const WalkItem& item) {
    const Sprite& s = *item.node->sprite;
    const Color top = Drawn(s.EffectiveColor(), item);
    const Color bottom =
        s.gradient ? Drawn(s.colorBottom * (s.material ? s.material->MainColor() : Color{}), item)
                   : top;
    if (top.a <= 0 && bottom.a <= 0) return;
    const Rect& box = item.box;
    auto vertex = [&](Vec2 local) {
        const float t = box.h > 0 ? (local.y - box.y) / box.h : 1.0f;
        const float u = box.w > 0 ? (local.x - box.x) / box.w : 0.0f;
        return ClipVertex{item.screen.Apply2(local), Lerp(bottom, top, t), {u, 1.0f - t}};
    };
    const float pixelsPerUnit = PixelsPerUnit(item.screen);
    const std::vector<Vec2> outer = ShapeOutline(s, box, pixelsPerUnit);
    if (s.shape == ShapeKind::Picture) {
        TextureRef tex{TextureRef::Kind::Picture, s.picture, 0, false, HAlign::Center};
        std::vector<ClipVertex>& quad = spritePoly_;
        quad.clear();
        for (Vec2 p : outer) quad.push_back(vertex(p));
        EmitConvex(item, quad, false, &tex);
        return;
    }
    if (s.thickness <= 0 || s.shape == ShapeKind::HexWedge) {
        std::vector<ClipVertex>& poly = spritePoly_;
        poly.clear();
        for (Vec2 p : outer) poly.push_back(vertex(p));
        EmitConvex(item, poly, true);
        return;
    }
    // A band: one quad per edge. Unclipped, both its edges get the soft rim; clipped, each quad
    // is cut on its own (the band is not convex) and drawn hard.
    const std::vector<Vec2> inner = InnerOutline(s, box, pixelsPerUnit);
    const std::size_t n = outer.size();
    std::vector<ClipVertex> out, in;
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(vertex(outer[i]));
        in.push_back(vertex(inner[i]));
    }
    if (item.clip >= 0) {
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (i + 1) % n;
            EmitConvex(item, {out[i], out[j], in[j], in[i]}, false);
        }
        return;
    }
    std::vector<Vec2> pts;
    for (const ClipVertex& v : out) pts.push_back(v.p);
    if (SignedArea2(pts) < 0) {
        std::reverse(out.begin(), out.end());
        std::reverse(in.begin(), in.end());
    }
    std::vector<Vec2> dOut, dIn;
    MiterOffsets(out, dOut);
    MiterOffsets(in, dIn);
    std::vector<ClipVertex> outCore = out, outRim = out, inCore = in, inRim = in;
    for (std::size_t i = 0; i < n; ++i) {
        outCore[i].p = {out[i].p.x - dOut[i].x, out[i].p.y - dOut[i].y};
        outRim[i].p = {out[i].p.x + dOut[i].x, out[i].p.y + dOut[i].y};
        outRim[i].c.a = 0;
        inCore[i].p = {in[i].p.x + dIn[i].x, in[i].p.y + dIn[i].y};
        inRim[i].p = {in[i].p.x - dIn[i].x, in[i].p.y - dIn[i].y};
        inRim[i].c.a = 0;
    }
    EmitStrip(outCore, inCore, nullptr);
    EmitStrip(outCore, outRim, nullptr);
    EmitStrip(inCore, inRim, nullptr);
}

void SceneRenderer::EmitLabel(const Scene& scene, const WalkItem& item) {
    static const ApproxTextMeasurer fallback;
    const Label& l = *item.node->label;
    if (l.text.empty()) return;
    const Color c = Drawn(l.EffectiveColor(), item);
    if (c.a <= 0) return;
    const float sx = AxisLength(item.screen, 0), sy = AxisLength(item.screen, 1);
    const int px = static_cast<int>(std::lround(l.fontSize * sy));
    if (px < 1 || sx <= 0) return;
    const TextMeasurer& measurer = scene.text ? *scene.text : fallback;
    const Vec2 size = measurer.Measure(l.text, px);
    const float w = size.x / sx, h = size.y / sy;
    const Rect& b = item.box;
    const float x = l.hAlign == HAlign::Left    ? b.x
                    : l.hAlign == HAlign::Right ? b.x + b.w - w
                                                : b.x + (b.w - w) * 0.5f;
    const float y = l.vAlign == VAlign::Bottom ? b.y
                    : l.vAlign == VAlign::Top  ? b.y + b.h - h
                                               : b.y + (b.h - h) * 0.5f;
    TextureRef tex{TextureRef::Kind::Text, l.text, px, l.bold, l.hAlign};
    const Affine& m = item.screen;
    if (m.m[0][1] == 0 && m.m[1][0] == 0 && m.m[0][0] > 0 && m.m[1][1] > 0) {
        // Upright text sits on whole pixels, one texel a pixel: crisp, and no texel is hit twice.
        const Vec2 o = m.Apply2({x, y});
        const float x0 = std::round(o.x), y0 = std::round(o.y);
        auto px = [&](float sx, float sy, float u, float v) {
            return ClipVertex{{sx, sy}, c, {u, v}};
        };
        EmitConvex(item,
                   {px(x0, y0, 0, 1), px(x0 + size.x, y0, 1, 1), px(x0 + size.x, y0 + size.y, 1, 0),
                    px(x0, y0 + size.y, 0, 0)},
                   false, &tex);
        return;
    }
    auto at = [&](float lx, float ly, float u, float v) {
        return ClipVertex{m.Apply2({lx, ly}), c, {u, v}};
    };
    EmitConvex(item,
               {at(x, y, 0, 1), at(x + w, y, 1, 1), at(x + w, y + h, 1, 0), at(x, y + h, 0, 0)},
               false, &tex);
}

void SceneRenderer::EmitParticles(const WalkItem& item) {
    const ParticleEffect& fx = *item.node->particles;
    const Color base = fx.startColor * fx.GetColor("_EmisColor");
    Sprite shape;
    shape.shape = fx.shape;
    for (const Particle& p : fx.Live()) {
        const float life = p.lifetime > 0 ? 1.0f - p.age / p.lifetime : 0.0f;
        const Color c = Drawn(base, item, life);
        if (c.a <= 0) continue;
        const Affine m =
            item.screen * Affine::Trs({p.position.x, p.position.y, 0}, {0, 0, p.angle}, {1, 1, 1});
        std::vector<ClipVertex> poly;
        for (Vec2 q : ShapeOutline(shape, {-p.size * 0.5f, -p.size * 0.5f, p.size, p.size},
                                   PixelsPerUnit(m)))
            poly.push_back({m.Apply2(q), c, {}});
        EmitConvex(item, poly, false);
        pieceEnds_.push_back(out_->vertices.size());
    }
}

}  // namespace qv
