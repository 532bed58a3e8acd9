#include "scene/EffectsArt.h"

#include <string>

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
                 1.3f, NamedCurve("easeOut")));
    t->Add(Tween("", TrackProperty::Alpha, {1}, {0}, 1.35f, 0.3f, NamedCurve("easeIn")));
    t->Add(SwitchActive("", false, 1.7f));
    return t;
}

Node& Ribbon(Node& hud) {
    Node& ribbon = hud.AddChild("FeedbackRibbon");
    ribbon.rect = RectTransform{{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 520}, {0, 210}};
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
    text.label->fontSize = 108;
    text.label->bold = true;
    text.label->color = Color::Hex(0xFFF4D0);
    ribbon.Player();
    ribbon.SetActive(false);
    return ribbon;
}

}  // namespace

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
