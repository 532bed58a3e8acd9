#include "scene/EffectsArt.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Curve.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/UiParts.h"
#include "scene/ArtKit.h"

namespace qv {

namespace {

constexpr int BackdropOrder = -90;  // above the background picture, below the board
constexpr int BurstOrder = 40;      // above the board and the flying copies
// The ribbon's band and its word at full size, the least height it is made down to, and what it
// keeps from the bars and the tiles (its entrance swells it by a twentieth).
constexpr float RibbonH = 210, RibbonText = 108, RibbonLeast = 96, RibbonClear = 8;

/// A stretch of screen height, pixels, y up.
struct Span {
    float lo, hi;
};

/// A field of hexagons drifting across the whole backdrop; the three differ in size and blur.
void BackgroundField(Node& root, const char* name, float size, float alpha, float rate) {
    Node& n = root.AddChild(name);
    auto& p = *(n.particles = std::make_unique<ParticleEffect>());
    p.burst = static_cast<int>(rate * 4);
    p.rate = rate;
    p.loop = true;
    p.decorative = true;
    p.lifetime = 9;
    p.speedMin = 0.05f;
    p.speedMax = 0.25f;
    p.sizeMin = size * 0.6f;
    p.sizeMax = size;
    p.drag = 0;
    p.emissionArea = {1, 1};  // scaled to the visible world at start-up
    p.shape = ShapeKind::Hexagon;
    p.startColor = Color{1, 1, 1, alpha};
    p.sortingOrder = BackdropOrder;
    p.Play();
}

Node& Burst(Node& gameRoot, const char* name, int count, float speed, float size, Color color,
            ShapeKind shape) {
    Node& n = gameRoot.AddChild(name);
    auto& p = *(n.particles = std::make_unique<ParticleEffect>());
    p.burst = count;
    p.lifetime = 0.8f;
    p.speedMin = speed * 0.4f;
    p.speedMax = speed;
    p.sizeMin = size * 0.5f;
    p.sizeMax = size;
    p.drag = 2.2f;
    p.emissionArea = {0.3f, 0.3f};
    p.shape = shape;
    p.startColor = color;
    p.sortingOrder = BurstOrder;
    return n;
}

std::shared_ptr<const Timeline> RibbonFlash() {
    auto t = NamedTimeline("FeedbackFlash");
    t->Add(SwitchActive("", true, 0));
    t->Add(Tween("", TrackProperty::Alpha, {0}, {1}, 0, 0.18f));
    t->Add(Tween("", TrackProperty::Scale, {0.55f, 0.55f, 1}, {1, 1, 1}, 0, 0.35f,
                 NamedCurve("overshoot")));
    t->Add(Tween("FeedbackText", TrackProperty::Scale, {0.8f, 0.8f, 1}, {1.06f, 1.06f, 1}, 0.1f,
                 1.1f, NamedCurve("easeOut")));
    // Gone before the score screen's hexagon comes in, 1.3 s after the last tile completes.
    t->Add(Tween("", TrackProperty::Alpha, {1}, {0}, 0.95f, 0.25f, NamedCurve("easeIn")));
    t->Add(SwitchActive("", false, 1.22f));
    return t;
}

Node& Ribbon(Node& hud) {
    Node& ribbon = hud.AddChild("FeedbackRibbon");
    ribbon.rect = RectTransform{{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 520}, {0, RibbonH}};
    ribbon.opacity = std::make_unique<OpacityGroup>(OpacityGroup{0, false, false});
    Sprite& band = Shape(ribbon, ShapeKind::Rect, {}, Color::Hex(0x2B3A8C).WithAlpha(0.88f));
    band.gradient = true;
    band.colorBottom = Color::Hex(0x1B2463).WithAlpha(0.88f);
    band.raycastTarget = false;
    for (float y : {0.0f, 1.0f}) {  // a bright seam along both edges
        Node& seam = ribbon.AddChild(y == 0 ? "SeamBottom" : "SeamTop");
        seam.rect = RectTransform{{0, y}, {1, y}, {0.5f, 0.5f}, {0, 0}, {0, 8}};
        Shape(seam, ShapeKind::Rect, {}, Color::Hex(0xFFD95A)).raycastTarget = false;
    }
    Node& text = ribbon.AddChild("FeedbackText");
    text.rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    text.label = std::make_unique<Label>();
    text.label.Edit().fontSize = RibbonText;
    text.label.Edit().bold = true;
    text.label.Edit().color = Color::Hex(0xFFF4D0);
    ribbon.Player();
    ribbon.SetActive(false);
    return ribbon;
}

// The highest stretch of `area` that `taken` leaves free and that holds `want`, else the tallest.
Span FreeSpan(Span area, std::vector<Span> taken, float want) {
    std::sort(taken.begin(), taken.end(), [](Span a, Span b) { return a.hi > b.hi; });
    std::vector<Span> free;
    float top = area.hi;
    for (const Span& t : taken) {
        if (t.hi < top) free.push_back({std::max(t.hi, area.lo), top});
        top = std::min(top, t.lo);
        if (top <= area.lo) break;
    }
    if (top > area.lo) free.push_back({area.lo, top});
    Span best{area.lo, area.lo};
    for (const Span& f : free) {
        if (f.hi - f.lo >= want) return f;
        if (f.hi - f.lo > best.hi - best.lo) best = f;
    }
    return best;
}

}  // namespace

void PlaceFeedbackRibbon(Scene& scene) {
    Node* hud = scene.Find("HUDRoot");
    Node* ribbon = hud ? hud->Find("FeedbackRibbon") : nullptr;
    Node* top = hud ? hud->Find("ImgTopRef") : nullptr;
    Node* bottom = hud ? hud->Find("ImgBottomRef") : nullptr;
    Node* board = scene.Find("GameRoot/HexRoot");
    if (!ribbon || !ribbon->rect || !top || !bottom || !board || !hud->canvas) return;
    const float k = hud->canvas->ScaleFactor();
    const Rect b = scene.ScreenRect(*bottom);
    const Span area{b.y + b.h + RibbonClear * k, scene.ScreenRect(*top).y - RibbonClear * k};

    std::vector<Span> slots, completing;
    for (const auto& cell : board->Children()) {
        const Node* outer = cell->Find("Outer");
        if (!cell->ActiveInHierarchy() || !outer || !outer->ActiveInHierarchy()) continue;
        const Rect r = scene.ScreenRect(*outer);
        slots.push_back({r.y - RibbonClear * k, r.y + r.h + RibbonClear * k});
        // The completed tile's face turns as it fades: its corners sweep a circle.
        const Node* face = cell->Find("HexInner/Inner/TopMergeComplete");
        if (face && face->ActiveInHierarchy()) {
            const Rect f = scene.ScreenRect(*face);
            const float reach = std::max(f.w, r.h) * 0.5f + RibbonClear * k;
            completing.push_back({f.Center().y - reach, f.Center().y + reach});
        }
    }
    Span at = FreeSpan(area, slots, RibbonH * k);
    if (at.hi - at.lo < RibbonLeast * k) at = FreeSpan(area, completing, RibbonH * k);
    const float h = std::clamp((at.hi - at.lo) / k, RibbonLeast, RibbonH);
    // Under the top of its stretch, as high on the screen as it fits.
    ribbon->rect.Edit().sizeDelta.y = h;
    ribbon->rect.Edit().anchoredPosition.y = (at.hi / k - h * 0.5f) - hud->canvas->Size().y * 0.5f;
    if (Node* text = ribbon->Find("FeedbackText"); text && text->label)
        text->label.Edit().fontSize = RibbonText * h / RibbonH;
}

EffectRefs BuildEffectsArt(Scene& scene) {
    Node& particles = scene.Root().AddChild("Particles");
    BackgroundField(particles, "HexBlur", 1.4f, 0.05f, 0.6f);
    BackgroundField(particles, "HexMed", 0.7f, 0.08f, 0.9f);
    BackgroundField(particles, "HexCrisp", 0.3f, 0.12f, 1.2f);

    Node& gameRoot = scene.Require("GameRoot");
    EffectRefs refs;
    refs.particleMergeDots =
        &Burst(gameRoot, "MergeDots", 14, 2.2f, 0.16f, Color{1, 1, 1, 0.9f}, ShapeKind::Circle);
    refs.particleMergeFinalDots = &Burst(gameRoot, "MergeFinalDots", 36, 4.0f, 0.26f,
                                         Color::Hex(0xFFF6DA), ShapeKind::Hexagon);
    refs.particleMergeLevelOverDots = &Burst(gameRoot, "MergeLevelOverDots", 90, 7.0f, 0.34f,
                                             Color::Hex(0xFFF2C8), ShapeKind::Hexagon);
    // The theme tints the bursts through their shared materials' "_EmisColor".
    refs.particleMergeDots->particles->material = scene.materials.Get("particleDotMat");
    for (Node* n : {refs.particleMergeFinalDots, refs.particleMergeLevelOverDots})
        n->particles->material = scene.materials.Get("particleStarMat");
    Node& ribbon = Ribbon(scene.Require("HUDRoot"));
    refs.feedbackRibbon = &ribbon;
    refs.feedbackText = &ribbon.Require("FeedbackText");
    refs.feedbackFlash = RibbonFlash();
    return refs;
}

}  // namespace qv
