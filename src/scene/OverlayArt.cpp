/*
 * Builds the full-screen covers under "GameRoot" and the timelines that fade them, and hands both
 * to the caller in one BGRefs. Covers come in two kinds: the plain dark ones fade through their
 * sprite colour, the picture ones through node opacity, except the theme-switch cover, which fades
 * by colour on its own player. Nothing is played here, and the timelines hold no activity tracks,
 * so whoever plays one also switches its cover on or off. AddBackground has to run before
 * BuildOverlayArt.
 */
#include "scene/OverlayArt.h"

#include <algorithm>
#include <string>

#include "engine/anim/Curve.h"
#include "engine/anim/TimelinePlayer.h"
#include "scene/ArtKit.h"
#include "scene/EffectsArt.h"
#include "scene/ThemePictures.h"

namespace qv {

namespace {

constexpr Color White{1, 1, 1, 1};

// The scale is uniform, so a picture keeps its proportions. Touches are refused because a cover
// lies over the board and is only there to be seen.
Node& Cover(Node& gameRoot, const char* name, float scale, int order) {
    Node& n = gameRoot.AddChild(name);
    n.SetLocalScale({scale, scale, 1});
    Shape(n, ShapeKind::Rect, {OverlayArt::BGWidth, OverlayArt::BGHeight}, White, order);
    n.sprite.Edit().raycastTarget = false;
    return n;
}

// Keeps the size, order and touch setting from Cover and swaps only the shape for a picture.
Node& PictureCover(Node& gameRoot, const char* name, const std::string& picture, float scale,
                   int order) {
    Node& n = Cover(gameRoot, name, scale, order);
    n.sprite.Edit().shape = ShapeKind::Picture;
    n.sprite.Edit().picture = picture;
    return n;
}

using TimelinePtr = std::shared_ptr<const Timeline>;

// The tracks made by Alpha and Tint all start at 0, so those in one timeline run side by side.
TimelinePtr Fade(const char* name, std::initializer_list<Track> tracks) {
    auto t = NamedTimeline(name);
    for (const Track& track : tracks) t->Add(track);
    return t;
}

Track Alpha(const char* path, float from, float to, float length, const char* ease) {
    return Tween(path, TrackProperty::Alpha, {from}, {to}, 0, length, NamedCurve(ease));
}

// Animates all four channels, so the start colour must equal what the sprite shows at that moment
// or the fade begins with a jump.
Track Tint(const char* path, Color from, Color to, float length, const char* ease) {
    return Tween(path, TrackProperty::Color, {from.r, from.g, from.b, from.a},
                 {to.r, to.g, to.b, to.a}, 0, length, NamedCurve(ease));
}

// Gives null when the node is absent or has no particles, so users of the BGRefs particle pointers
// must check them. The node keeps ownership.
ParticleEffect* Particles(Scene& scene, const char* path) {
    Node* n = scene.Find(path);
    return n ? n->particles.get() : nullptr;
}

}  // namespace

// The larger ratio wins, so the cover overflows one axis instead of leaving a gap. A visible world
// of 6 x 13 gives ratios of 1 and about 1.219; the cover becomes about 7.31 wide and loses its
// sides.
float CoverScale(const ScreenWMetrics& world) {
    return std::max(world.Width / OverlayArt::BGWidth, world.Height / OverlayArt::BGHeight);
}

Node& AddBackground(Node& gameRoot, const ScreenWMetrics& world) {
    return PictureCover(gameRoot, "Background", ThemePictures::Path(0), CoverScale(world),
                        OverlayArt::BackgroundOrder);
}

BGRefs BuildOverlayArt(Scene& scene, const ScreenWMetrics& world) {
    Node& gameRoot = scene.Require("GameRoot");
    // The result is dropped; the call only insists that the background exists.
    gameRoot.Require("Background");
    const float s = CoverScale(world);
    const std::string first = ThemePictures::Path(0);

    Node& toolOverlay = Cover(gameRoot, "ToolOverlay", s, OverlayArt::ToolOverlayOrder);
    Node& helperOverlay = Cover(gameRoot, "HelperOverlay", s, OverlayArt::HelperOverlayOrder);
    Node& gameOverlay =
        PictureCover(gameRoot, "GameOverlay", first, s, OverlayArt::GameOverlayOrder);
    Node& hudOverlay =
        PictureCover(gameRoot, "GameOverlayHUD", first, s, OverlayArt::GameOverlayHUDOrder);
    Node& themeSwitch = PictureCover(gameRoot, "GameOverlayThemeSwitch", ThemePictures::CoverPath,
                                     s, OverlayArt::ThemeSwitchOrder);
    // Transparent black is the first key of both show timelines, so the resting state and the
    // start of the fade agree.
    for (Node* n : {&toolOverlay, &helperOverlay}) {
        n->sprite.Edit().color = Color{0, 0, 0, 0};
        n->SetActive(false);
    }
    // These keep their white sprite colour and hide through node alpha, the property their
    // timelines animate.
    for (Node* n : {&gameOverlay, &hudOverlay}) {
        n->SetAlpha(0);
        n->SetActive(false);
    }
    themeSwitch.Player();  // the cover is up when the game starts

    BGRefs refs;
    // The path array runs from blurred to crisp, so its order must match these three lines.
    refs.hexBlur = Particles(scene, BackgroundParticlePaths[0]);
    refs.hexMed = Particles(scene, BackgroundParticlePaths[1]);
    refs.hexCrisp = Particles(scene, BackgroundParticlePaths[2]);
    refs.hexRoot = &gameRoot;
    gameRoot.Player();

    refs.gameOverlayShow = Fade("GameOverlayShow", {Alpha("GameOverlay", 0, 1, 0.3f, "easeOut")});
    refs.gameOverlayHide = Fade("GameOverlayHide", {Alpha("GameOverlay", 1, 0, 0.4f, "easeInOut")});
    refs.helperOverlayShow =
        Fade("HelperOverlayShow", {Tint("HelperOverlay", Color{0, 0, 0, 0},
                                        OverlayArt::HelperOverlayShown, 0.3f, "easeOut")});
    refs.helperOverlayHide = Fade(
        "HelperOverlayHide",
        {Tint("HelperOverlay", OverlayArt::HelperOverlayShown, Color{0, 0, 0, 0}, 0.3f, "easeIn")});
    refs.gameOverlayHUDShow =
        Fade("GameOverlayHUDShow", {Alpha("GameOverlay", 0, 1, 0.3f, "easeOut"),
                                    Alpha("GameOverlayHUD", 0, 1, 0.3f, "easeOut")});
    // Used when the board is already covered: the game overlay is held up, not faded in.
    refs.gameOverlayHUDOnlyShow =
        Fade("GameOverlayHUDOnlyShow", {Alpha("GameOverlay", 1, 1, 0.3f, "linear"),
                                        Alpha("GameOverlayHUD", 0, 1, 0.3f, "easeOut")});
    // Has no track for "GameOverlay", so the board's cover stays as it was.
    refs.gameOverlayHUDHideOnly =
        Fade("GameOverlayHUDHideOnly", {Alpha("GameOverlayHUD", 1, 0, 0.3f, "easeIn")});
    // The empty path means the playing node itself, so this pair belongs on the theme-switch
    // cover's player. White is held throughout and only its alpha moves.
    refs.gameOverlayThemeSwitchHide =
        Fade("GameOverlayThemeSwitchHide", {Tint("", White, White.WithAlpha(0), 0.6f, "easeIn")});
    refs.gameOverlayThemeSwitchShow =
        Fade("GameOverlayThemeSwitchShow", {Tint("", White.WithAlpha(0), White, 0.4f, "easeOut")});
    refs.toolOverlayShow = Fade(
        "ToolOverlayShow",
        {Tint("ToolOverlay", Color{0, 0, 0, 0}, OverlayArt::ToolOverlayShown, 0.25f, "easeOut")});
    refs.toolOverlayHide = Fade(
        "ToolOverlayHide",
        {Tint("ToolOverlay", OverlayArt::ToolOverlayShown, Color{0, 0, 0, 0}, 0.25f, "easeIn")});

    refs.btnOverlayMat = scene.materials.Get("btnOverlayMat");
    refs.btnOverlayToolMat = scene.materials.Get("btnOverlayToolMat");
    refs.btnOverlayMat->SetMainColor(OverlayArt::ShadeHidden);
    refs.btnOverlayToolMat->SetMainColor(OverlayArt::ShadeHidden);
    scene.layers.Id(OverlayArt::ParticleForeground);
    // Finds its node only once the HUD is built; before that it returns without a trace.
    FillToolOverlayHUD(scene);
    return refs;
}

// Tries the place directly under "HUDOthers" first, then the one under "ToolRoot". A rectangle or
// sprite that is already there is kept, so a second call adds nothing, though it does deactivate
// the node again.
void FillToolOverlayHUD(Scene& scene) {
    Node* n = scene.Find("HUDRoot/HUDButtons/HUDOthers/ToolOverlayHUD");
    if (!n) n = scene.Find("HUDRoot/HUDButtons/HUDOthers/ToolRoot/ToolOverlayHUD");
    if (!n) return;
    if (!n->rect) n->rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    if (!n->sprite) Shape(*n, ShapeKind::Rect, {}, Color{0, 0, 0, 0});
    n->sprite.Edit().raycastTarget = true;
    n->SetActive(false);
}

}  // namespace qv
