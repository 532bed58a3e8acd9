/*
 * Builds the house adverts under the HUD and keeps the banner within the screen. BuildAdArt makes
 * the two backdrops, then the strip and the full-screen advert, and leaves them hidden for other
 * code to switch on. The later functions keep no references: they look the nodes up by path on
 * each call, so node names and the paths used here must change together. Drawing orders are
 * stacked from one base: backdrops just below it, the strip from it upwards, the full-screen
 * advert from ten above.
 */
#include "scene/AdArt.h"

#include <algorithm>
#include <memory>

#include "engine/scene/UiParts.h"
#include "scene/ArtKit.h"

namespace qv {

namespace {

// Canvas units of the 1080 x 1920 design. Adverts draw over every screen and panel.
constexpr int Order = 900;
constexpr float BannerW = 1080;
constexpr float BannerH = 96;
// The light backdrop frames the banner 20 pixels wider than it is.
constexpr float FramePixels = 20;
constexpr const char* CoverPaths[] = {"AdBGLight", "AdBGBlack", "AdRoot/BannerStrip"};
constexpr Color Navy = Color::Hex(0x1E2A72);
constexpr Color Gold = Color::Hex(0xFFC93C);
constexpr Color Sky = Color::Hex(0x5BC8F5);
constexpr Color White = Color::Hex(0xFFFFFF);

/// The house mark: a hexagon of the game's colours with an "AD" badge beside it.
void HouseMark(Node& parent, Vec2 pos, float size, int order) {
    // 0.866 is about half the square root of three, the height of a regular hexagon relative to
    // its width. The mark draws at `order` and the one above, so whatever must cover it needs at
    // least `order` + 2.
    Node& hex = UiNode(parent, "HouseMark", pos, {size, size * 0.866f}, {0.5f, 0.5f}, {0.5f, 0.5f});
    Decoration(hex, ShapeKind::Hexagon, Gold, order);
    Node& inner = UiNode(hex, "Inner", {0, 0}, {size * 0.7f, size * 0.7f * 0.866f}, {0.5f, 0.5f},
                         {0.5f, 0.5f});
    Decoration(inner, ShapeKind::Hexagon, Sky, order + 1);
}

void Banner(Node& root) {
    // Anchor and pivot both lie at the bottom centre, so the scale set by FitAdsToScreen shrinks
    // the strip towards the screen's bottom edge.
    Node& strip = UiNode(root, "BannerStrip", {0, 0}, {BannerW, BannerH}, {0.5f, 0}, {0.5f, 0});
    Decoration(strip, ShapeKind::Rect, Navy, Order).gradient = false;
    HouseMark(strip, {-460, 0}, 80, Order + 1);
    Node& badge = UiNode(strip, "Badge", {470, 0}, {80, 40}, {0.5f, 0.5f}, {0.5f, 0.5f});
    Decoration(badge, ShapeKind::RoundedRect, Gold, Order + 1).cornerRadius = 10;
    BoldText(UiNode(badge, "Text", {0, 0}, {80, 40}, {0.5f, 0.5f}, {0.5f, 0.5f}), {}, 26, Navy,
             Order + 2)
        .text = "AD";
    Node& text = UiNode(strip, "TextBanner", {0, 0}, {800, 80}, {0.5f, 0.5f}, {0.5f, 0.5f});
    BoldText(text, {}, 34, White, Order + 1).text = "Quorvel";
    strip.SetActive(false);
}

void FullScreen(Node& root) {
    Node& full = FillParent(root, "AdFull");
    // The shade takes every touch: nothing under a full-screen advert can be pressed.
    Shape(full, ShapeKind::Rect, {}, Color{0.04f, 0.06f, 0.16f, 0.96f}, Order + 10);
    Node& panel = UiNode(full, "Panel", {0, 40}, {900, 1200}, {0.5f, 0.5f}, {0.5f, 0.5f});
    Decoration(panel, ShapeKind::RoundedRect, Navy, Order + 11).cornerRadius = 48;
    HouseMark(panel, {0, 300}, 360, Order + 12);
    BoldText(UiNode(panel, "TextAdTitle", {0, 20}, {820, 100}, {0.5f, 0.5f}, {0.5f, 0.5f}), {}, 64,
             Gold, Order + 12)
        .text = "Quorvel";
    Node& body = UiNode(panel, "TextAdBody", {0, -130}, {800, 200}, {0.5f, 0.5f}, {0.5f, 0.5f});
    // BoldText turns bold on, so the body text has to switch it off afterwards.
    BoldText(body, "", 42, White, Order + 12).bold = false;
    BoldText(UiNode(panel, "TextAdCountdown", {0, -420}, {800, 80}, {0.5f, 0.5f}, {0.5f, 0.5f}), {},
             40, Sky, Order + 12)
        .text = "";
    Node& tag = UiNode(full, "TextAdLabel", {60, -70}, {400, 60}, {0, 1}, {0, 1});
    BoldText(tag, {}, 34, White.WithAlpha(0.6f), Order + 12).hAlign = HAlign::Left;
    tag.label.Edit().text = "House advert";

    Node& close = UiNode(full, "BtnAdClose", {-50, -50}, {120, 120}, {1, 1}, {1, 1});
    close.tag = "BTNADCLOSE";
    close.button = std::make_unique<Button>();
    // Made with Shape, not Decoration, because Decoration would let touches pass through and the
    // button could not be pressed. Its order also puts it above the shade, which takes touches
    // too.
    Shape(close, ShapeKind::Circle, {}, White.WithAlpha(0.9f), Order + 13);
    BoldText(UiNode(close, "Cross", {0, 4}, {120, 120}, {0.5f, 0.5f}, {0.5f, 0.5f}), {}, 84, Navy,
             Order + 14)
        .text = "\u00D7";
    full.SetActive(false);
}

Node& Backdrop(Node& hud, const char* name, Vec2 size, Color color, int order) {
    Node& n = UiNode(hud, name, {0, 0}, size, {0.5f, 0}, {0.5f, 0});
    Decoration(n, ShapeKind::Rect, color, order);
    n.SetActive(false);
    return n;
}

}  // namespace

AdArtRefs BuildAdArt(Scene& scene) {
    Node& hud = scene.Require("HUDRoot");
    AdArtRefs refs;
    // Behind the banner: a light frame and a black bed a little smaller, sized to its pixels.
    refs.adBGLight = &Backdrop(hud, "AdBGLight", {BannerW + FramePixels, BannerH + 10},
                               Color{1, 1, 1, 0.35f}, Order - 2);
    refs.adBGBlack =
        &Backdrop(hud, "AdBGBlack", {BannerW + 10, BannerH + 5}, Color{0, 0, 0, 1}, Order - 1);
    Node& root = FillParent(hud, "AdRoot");
    Banner(root);
    FullScreen(root);
    // Comes last because the fit finds the strip and backdrops by path and skips those that do not
    // exist yet.
    FitAdsToScreen(scene);
    return refs;
}

void FitAdsToScreen(Scene& scene) {
    Node* hud = scene.Find("HUDRoot");
    if (!hud || !hud->canvas) return;
    const float w = hud->canvas->Size().x;
    // The frame is a width in pixels, so it is divided by the scale factor to compare with the
    // canvas width.
    const float frame = FramePixels / hud->canvas->ScaleFactor();
    if (Node* strip = hud->Find("AdRoot/BannerStrip")) {
        // Computed afresh from the full width, so the strip grows back on a wider screen but never
        // beyond its design size. On a canvas 900 wide at scale factor 1 it is (900 - 20) / 1080,
        // about 0.81.
        const float s = std::min(1.0f, (w - frame) / BannerW);
        strip->SetLocalScale({s, s, 1});
    }
    // Sized from the banner's pixels once; a window made narrower since must not push them out.
    for (const char* path : {"AdBGLight", "AdBGBlack"})
        if (Node* n = hud->Find(path); n && n->rect)
            n->rect.Edit().sizeDelta.x = std::min(n->rect->sizeDelta.x, w);
}

float BannerCover(const Scene& scene) {
    const Node* hud = scene.Find("HUDRoot");
    if (!hud || !hud->canvas) return 0;
    // The highest top edge wins, not the sum, since the parts overlap. Starting from 0 gives the
    // answer for when none shows.
    float top = 0;
    for (const char* path : CoverPaths)
        if (const Node* n = hud->Find(path); n && n->ActiveInHierarchy()) {
            const Rect r = scene.ScreenRect(*n);
            top = std::max(top, r.y + r.h);
        }
    // Screen rectangles are in pixels, so the result is turned back into canvas units: at scale
    // factor 0.5, a top edge at 53 pixels gives 106.
    return top / hud->canvas->ScaleFactor();
}

}  // namespace qv
