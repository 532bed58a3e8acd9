#include "scene/ScoreArt.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/anim/TimelinePlayer.h"
#include "engine/scene/HorizontalLayout.h"
#include "engine/scene/Label.h"
#include "engine/scene/UiParts.h"
#include "scene/ArtKit.h"
#include "scene/HudArt.h"
#include "scene/ThemeTable.h"
#include "scene/ThemeZero.h"

namespace qv {

namespace {

// Canvas units of the 1080 x 1920 design. The screen's parts stand in the room between the
// HUD's top and bottom bars, which on the 3:4 tablet is about 1070 units tall: the hexagon
// hangs from its top, the button stands on its bottom, the pack's bar sits below the middle.
constexpr float HexW = 480;              // the score hexagon, corner to corner
constexpr float Margin = 30;             // between the parts and the bars
constexpr float IdleGrowth = 1.04f;      // the hexagon breathes up to this scale
constexpr float ProgressY = -130;        // the pack's bar below the room's middle
constexpr float GiftX = 340;             // the gift box right of the middle, clear of the hexagon
constexpr float Sqrt3Half = 0.8660254f;  // height over width of a flat-topped hexagon
constexpr float FaceScale = 0.87f;       // the coloured face inside the hexagon's rim
constexpr float WedgeGap = 7;            // between neighbouring slices of the face
constexpr float BarW = 620, BarH = 70;   // the progress bar's track
constexpr float BarInset = 9;            // the fill sits this far inside the track
constexpr float BoxW = 196, BoxH = 136;  // the gift box's body
constexpr float LidW = 224, LidH = 56;   // its lid
constexpr float BoxY = -40;              // the body's centre below the gift's anchor

// Drawing order inside the canvas: the coins sit in the box (behind its body and lid) until
// they rise out of it, and everything of the screen draws over the HUD below it.
constexpr int OrderBase = 20;
constexpr int OrderCoins = OrderBase + 2;
constexpr int OrderBox = OrderBase + 3;
constexpr int OrderLid = OrderBase + 4;

constexpr Color TextScoreClr = Color::Hex(0x1E2A72);

struct ScoreMaterials {
    std::shared_ptr<Material> hexOuter, hexScore, barLight, barDark, btnSkin, btnSkinDark,
        btnIconText;
};

ScoreMaterials Materials(MaterialLibrary& lib) {
    constexpr Color HexScore = Color::Hex(0xC4FF5E);  // 196, 255, 94
    const Color skinDark = Scaled(ThemeZero::BtnSkinClr, 0.7f);
    return {ThemedMat(lib, "UIHexOuterMat", ThemeZero::HexTileBaseClr),
            ThemedMat(lib, "UIHexScoreMat", HexScore),
            ThemedMat(lib, "progBarLightMat", HexScore),
            ThemedMat(lib, "progBarDarkMat", Scaled(ThemeZero::BGBaseColor, 0.8f)),
            ThemedMat(lib, "btnSkinMat", ThemeZero::BtnSkinClr),
            ThemedMat(lib, "btnSkinDarkMat", skinDark),
            ThemedMat(lib, "btnIconTextMat", ThemeZero::BtnIconClr)};
}

// The corner radius that rounds a bar of height h into a pill. A radius of exactly half the
// height makes the two arcs of each end meet in a repeated point, which draws as stray dots.
constexpr float Pill(float h) {
    return h * 0.5f - 0.75f;
}

Vec2 HexSize(float w) {
    return {w, w * Sqrt3Half};
}

// Slice k of the face: the wedge against side k, shrunk and pushed out along the side's normal
// so that neighbouring slices part by a thin line of the rim.
void Wedge(Node& parent, const char* name, int side, const ScoreMaterials& m) {
    const float faceW = HexW * FaceScale;
    const float apothem = faceW * Sqrt3Half * 0.5f;
    const float scale = (apothem - WedgeGap) / apothem;
    const float a =
        (90.0f - 60.0f * static_cast<float>(side - 1)) * std::numbers::pi_v<float> / 180.0f;
    Node& w = UiNode(parent, name, {std::cos(a) * WedgeGap, std::sin(a) * WedgeGap},
                     HexSize(faceW * scale));
    Decoration(w, ShapeKind::HexWedge, Color{}, OrderBase).material = m.hexScore;
    w.sprite.Edit().side = side;
}

void Rim(Node& parent, const ScoreMaterials& m) {
    Node& rim = UiNode(parent, "Rim", {}, HexSize(HexW));
    Decoration(rim, ShapeKind::Hexagon, Color{}, OrderBase).material = m.hexOuter;
    Node& edge = UiNode(parent, "RimEdge", {}, HexSize(HexW));
    Decoration(edge, ShapeKind::Hexagon, Color{1, 1, 1, 0.22f}, OrderBase).thickness = 6;
}

// The score hexagon is a tile of the board: five slices wait for the sixth (HexSlice), which
// lands in the show timeline; then the whole face (HexFull) takes their place.
void BuildHexagon(Node& scoreGroup, const ScoreMaterials& m) {
    Node& anim = UiNode(scoreGroup, "HexRootAnim", {}, HexSize(HexW));
    for (auto [name, size, alpha] :
         {std::tuple{"Glow", 1.42f, 0.07f}, std::tuple{"GlowInner", 1.2f, 0.09f}}) {
        Node& glow = UiNode(anim, name, {}, {HexW * size, HexW * size});
        Decoration(glow, ShapeKind::Circle, Color{1, 1, 1, alpha}, OrderBase);
    }
    // The shadow turns with the hexagon in the timelines but is not its child, so it always
    // falls straight down.
    Node& shadow = UiNode(anim, "HexShadow", {0, -20}, HexSize(HexW));
    shadow.SetLocalEuler({0, 0, -60});
    Decoration(shadow, ShapeKind::Hexagon, Color{0.02f, 0.08f, 0.2f, 0.22f}, OrderBase);
    Node& hexRoot = UiNode(anim, "HexRoot", {}, HexSize(HexW));

    Node& full = FillParent(hexRoot, "HexFull");
    Rim(full, m);
    Node& face = UiNode(full, "Face", {}, HexSize(HexW * FaceScale));
    Decoration(face, ShapeKind::Hexagon, Color{}, OrderBase).material = m.hexScore;
    Node& bevel = UiNode(full, "Bevel", {}, HexSize(HexW * FaceScale * 0.9f));
    Decoration(bevel, ShapeKind::Hexagon, Color{1, 1, 1, 0.35f}, OrderBase).thickness = 5;
    full.SetActive(false);

    Node& slice = FillParent(hexRoot, "HexSlice");
    Fader(slice, 1, false, false);
    Wedge(slice, "Wedge", 1, m);

    Node& incomplete = FillParent(hexRoot, "HexFace");
    Rim(incomplete, m);
    for (int side = 2; side <= 6; ++side)
        Wedge(incomplete, ("Slice" + std::to_string(side)).c_str(), side, m);
    // The rim is drawn first; the landing slice must draw over it.
    incomplete.SetSiblingIndex(slice.SiblingIndex());

    Node& flash = UiNode(anim, "Flash", {}, HexSize(HexW * 1.02f));
    Fader(flash, 0, false, false);
    Decoration(flash, ShapeKind::Hexagon, Color{1, 1, 1, 1}, OrderBase).thickness = 14;

    Node& textRoot = UiNode(scoreGroup, "TextRoot", {0, 0}, {HexW, 200});
    Fader(textRoot, 0, false, false);
    Node& text = FillParent(textRoot, "TextScore");
    BoldText(text, {}, 124, TextScoreClr, OrderBase + 1).text = "0";
}

void BuildBar(Node& progress, const ScoreMaterials& m) {
    Node& root = UiNode(progress, "ProgressBarRoot", {-100, -6}, {BarW, BarH});
    Fader(root, 1, false, false);
    Node& track = FillParent(root, "Track");
    Decoration(track, ShapeKind::RoundedRect, Color{}, OrderBase).material = m.barDark;
    track.sprite.Edit().cornerRadius = Pill(BarH);
    Node& inner = UiNode(root, "TrackShade", {0, -3}, {BarW - 8, BarH - 10});
    Decoration(inner, ShapeKind::RoundedRect, Color{0, 0, 0, 0.16f}, OrderBase).cornerRadius =
        Pill(BarH - 10);

    const float fillW = BarW - 2 * BarInset, fillH = BarH - 2 * BarInset;
    Node& mask = UiNode(root, "BarMask", {BarInset, 0}, {fillW, fillH}, {0, 0.5f}, {0, 0.5f});
    Decoration(mask, ShapeKind::RoundedRect, Color{}, OrderBase).cornerRadius = Pill(fillH);
    mask.mask = std::make_unique<Mask>();
    mask.mask.Edit().scope = Mask::Scope::Everything;
    // The fill keeps its full length and the mask's width uncovers it, so its rounded end is
    // the mask's and its shine never stretches.
    Node& fill = UiNode(mask, "Fill", {}, {fillW, fillH}, {0, 0.5f}, {0, 0.5f});
    Decoration(fill, ShapeKind::RoundedRect, Color{}, OrderBase).material = m.barLight;
    fill.sprite.Edit().cornerRadius = Pill(fillH);
    Node& lower =
        UiNode(mask, "FillShade", {0, -fillH * 0.25f}, {fillW, fillH * 0.5f}, {0, 0.5f}, {0, 0.5f});
    Decoration(lower, ShapeKind::Rect, Color{0, 0, 0, 0.1f}, OrderBase);
    Node& shine =
        UiNode(mask, "Shine", {14, fillH * 0.22f}, {fillW - 28, 10}, {0, 0.5f}, {0, 0.5f});
    Decoration(shine, ShapeKind::RoundedRect, Color{1, 1, 1, 0.55f}, OrderBase).cornerRadius =
        Pill(10);

    Node& edge = FillParent(root, "TrackEdge");
    Decoration(edge, ShapeKind::RoundedRect, Color{1, 1, 1, 0.3f}, OrderBase + 1).thickness = 4;
    edge.sprite.Edit().cornerRadius = Pill(BarH);

    Node& levels = UiNode(progress, "TextLevels", {-100, 78}, {BarW, 70});
    Fader(levels, 1, false, false);
    BoldText(levels, {}, 50, Color{1, 1, 1, 1}, OrderBase + 1).text = "LEVELS 1 - 5";
    // The range reads on a dark pill, whatever the theme's background behind it.
    Node& shade = UiNode(levels, "Shade", {}, {BarW - 120, 70});
    Decoration(shade, ShapeKind::RoundedRect, Color{0.02f, 0.1f, 0.04f, 0.5f}, OrderBase, {},
               Pill(70));
}

struct BoxLook {
    Color body, ribbon;
};
// One look per colour theme, each standing out from its theme's background.
constexpr BoxLook BoxLooks[4] = {{Color::Hex(0xE8424F), Color::Hex(0xFFD54A)},
                                 {Color::Hex(0x3C78E0), Color::Hex(0xFFE27A)},
                                 {Color::Hex(0xFFB62E), Color::Hex(0xD6246E)},
                                 {Color::Hex(0x1BAE93), Color::Hex(0xFF6FA3)}};

void BoxBody(Node& box, int i) {
    const BoxLook& look = BoxLooks[i];
    Node& n = FillParent(box, ("Box" + std::to_string(i + 1)).c_str());
    Node& body = FillParent(n, "Body");
    Sprite& s = Decoration(body, ShapeKind::RoundedRect, look.body, OrderBox);
    s.cornerRadius = 16;
    s.gradient = true;
    s.colorBottom = Scaled(look.body, 0.72f);
    Node& ribbon = UiNode(n, "Ribbon", {}, {36, BoxH});
    Sprite& r = Decoration(ribbon, ShapeKind::Rect, look.ribbon, OrderBox);
    r.gradient = true;
    r.colorBottom = Scaled(look.ribbon, 0.8f);
    // The shade the lid casts; with the lid off it reads as the box's opening.
    Node& shadow = UiNode(n, "LidShadow", {0, BoxH * 0.5f - 15}, {BoxW, 30});
    Decoration(shadow, ShapeKind::RoundedRect, Color{0, 0, 0, 0.24f}, OrderBox).cornerRadius =
        Pill(30);
    Node& rim = FillParent(n, "Rim");
    Decoration(rim, ShapeKind::RoundedRect, Color{1, 1, 1, 0.25f}, OrderBox).thickness = 3;
    rim.sprite.Edit().cornerRadius = 16;
}

void BoxLid(Node& cover, int i) {
    const BoxLook& look = BoxLooks[i];
    Node& n = FillParent(cover, ("BoxCover" + std::to_string(i + 1)).c_str());
    // The bow first, so that the lid covers the loops' lower ends.
    for (float side : {-1.0f, 1.0f}) {
        Node& loop = UiNode(n, side < 0 ? "BowL" : "BowR", {side * 34, LidH * 0.5f + 24}, {70, 44});
        loop.SetLocalEuler({0, 0, side * -28.0f});
        Decoration(loop, ShapeKind::Ring, look.ribbon, OrderLid).thickness = 13;
    }
    Node& lid = FillParent(n, "Lid");
    Sprite& s = Decoration(lid, ShapeKind::RoundedRect, Scaled(look.body, 1.08f), OrderLid);
    s.cornerRadius = 12;
    s.gradient = true;
    s.colorBottom = Scaled(look.body, 0.86f);
    Node& ribbon = UiNode(n, "Ribbon", {}, {38, LidH});
    Decoration(ribbon, ShapeKind::Rect, look.ribbon, OrderLid);
    Node& knot = UiNode(n, "Knot", {0, LidH * 0.5f + 9}, {34, 28});
    Decoration(knot, ShapeKind::Circle, Scaled(look.ribbon, 0.9f), OrderLid);
    Node& rim = FillParent(n, "Rim");
    Decoration(rim, ShapeKind::RoundedRect, Color{1, 1, 1, 0.3f}, OrderLid).thickness = 3;
    rim.sprite.Edit().cornerRadius = 12;
}

// Rays behind the coins while they rise; they belong to the coin group and so leave with it.
void Rays(Node& coinGroup) {
    Node& rays = coinGroup.AddChild("Rays");  // no rectangle: the coin layout leaves it alone
    Fader(rays, 0, false, false);
    for (int k = 0; k < 12; ++k) {
        Node& ray = rays.AddChild("Ray" + std::to_string(k + 1));
        ray.SetLocalEuler({0, 0, 30.0f * static_cast<float>(k)});
        // A hexagon's top wedge is a triangle from the centre to the top edge: a ray.
        Sprite& s = Shape(ray, ShapeKind::HexWedge, {44, 180}, Color{1, 0.97f, 0.8f, 0.55f},
                          OrderCoins - 1);
        s.side = 1;
        s.raycastTarget = false;
    }
}

void Coin(Node& parent) {
    CoinIcon(parent, "CoinIcon", {}, 56, OrderCoins);
}

void BuildGift(Node& progress) {
    // The box stands at the bar's end; "at its anchor" is its resting place.
    // Placed by its anchor: the screen puts the box back at its anchor for every level.
    Node& gift = UiNode(progress, "GiftBoxRoot", {}, {240, 230}, {0.5f + GiftX / 900, 0.5f});
    Node& box = UiNode(gift, "Box", {0, BoxY}, {BoxW, BoxH});
    Fader(box, 1, false, false);
    for (int i = 0; i < 4; ++i) BoxBody(box, i);
    // The lid hinges on its lower left corner.
    Node& cover = UiNode(gift, "BoxCover", {-LidW * 0.5f, BoxY + BoxH * 0.5f - 4}, {LidW, LidH},
                         {0.5f, 0.5f}, {0, 0});
    Fader(cover, 1, false, false);
    for (int i = 0; i < 4; ++i) BoxLid(cover, i);

    Node& coins = UiNode(gift, "CoinGroup", {}, {150, 64});
    coins.layout = std::make_unique<HorizontalLayout>();
    coins.layout->spacing = 6;
    coins.layout->fitWidth = true;
    Rays(coins);
    Coin(coins);
    Node& coinsText = UiNode(coins, "CoinsText", {}, {80, 64});
    coinsText.layout = std::make_unique<HorizontalLayout>();
    coinsText.layout->fitWidth = true;
    Node& text = UiNode(coinsText, "TextCoins", {}, {80, 64});
    BoldText(text, {}, 48, Color::Hex(0xFFF6D8), OrderCoins).text = "0";
    text.label.Edit().autoWidth = true;
}

void BuildButton(Node& panelRoot, const ScoreMaterials& m) {
    constexpr float W = 600, H = 170, R = 62;
    // Its shadow falls 22 units below it.
    Node& btn =
        UiNode(panelRoot, "BtnPlayNextLevel", {0, Margin + 22 + H * 0.5f}, {W, H}, {0.5f, 0});
    btn.tag = "BTNPLAYNEXTLEVELSCORE";
    btn.button = std::make_unique<Button>();
    Fader(btn);
    btn.layout = std::make_unique<HorizontalLayout>();
    btn.layout->spacing = 26;
    // The skin has no rectangles, so the layout places only the text and the arrow; the top
    // face is centred on the button's rectangle, its darker base shows below it.
    struct Layer {
        const char* name;
        float y, w, h, r;
        Color color;
        std::shared_ptr<Material> mat;
    };
    const Layer layers[] = {
        {"Shadow", -22, W, H, R, Color{0, 0, 0, 0.22f}, nullptr},
        {"Base", -8, W, H, R, Color{}, m.btnSkinDark},
        {"Top", 0, W - 8, H - 20, R - 4, Color{}, m.btnSkin},
        {"Shine", 52, W - 110, 30, Pill(30), Color{1, 1, 1, 0.16f}, nullptr},
    };
    for (const Layer& l : layers) {
        Node& n = btn.AddChild(l.name);
        n.SetLocalPosition({0, l.y, 0});
        Sprite& s = Shape(n, ShapeKind::RoundedRect, {l.w, l.h}, l.color, OrderBase);
        s.cornerRadius = l.r;
        s.material = l.mat;
        s.raycastTarget = std::string_view(l.name) == "Base";
    }
    Node& text = UiNode(btn, "TextPlayLevel", {}, {300, 120});
    BoldText(text, {}, 76, Color{}, OrderBase + 1).material = m.btnIconText;
    text.label.Edit().text = "LEVEL 1";
    text.label.Edit().autoWidth = true;
    Node& arrow = UiNode(btn, "PlayIcon", {}, {48, 60});
    // A hexagon's top wedge turned a quarter to the left points right: a play arrow.
    Node& tri = arrow.AddChild("Arrow");
    tri.SetLocalPosition({24, 0, 0});
    tri.SetLocalEuler({0, 0, 90});
    Sprite& t = Shape(tri, ShapeKind::HexWedge, {112, 112 * Sqrt3Half}, Color{}, OrderBase + 1);
    t.side = 1;
    t.material = m.btnIconText;
    t.raycastTarget = false;
    RebuildLayout(btn, nullptr);
}

// Timelines. Paths are relative to the panel.
constexpr const char* PScoreGroup = "PanelRoot/ScoreGroup";
constexpr const char* PHexRoot = "PanelRoot/ScoreGroup/HexRootAnim/HexRoot";
constexpr const char* PHexShadow = "PanelRoot/ScoreGroup/HexRootAnim/HexShadow";
constexpr const char* PHexSlice = "PanelRoot/ScoreGroup/HexRootAnim/HexRoot/HexSlice";
constexpr const char* PFlash = "PanelRoot/ScoreGroup/HexRootAnim/Flash";
constexpr const char* PTextRoot = "PanelRoot/ScoreGroup/TextRoot";
constexpr const char* PProgress = "PanelRoot/ProgressRoot";
constexpr const char* PGift = "PanelRoot/ProgressRoot/GiftBoxRoot";
constexpr const char* PCover = "PanelRoot/ProgressRoot/GiftBoxRoot/BoxCover";
constexpr const char* PCoins = "PanelRoot/ProgressRoot/GiftBoxRoot/CoinGroup";
constexpr const char* PRays = "PanelRoot/ProgressRoot/GiftBoxRoot/CoinGroup/Rays";
constexpr const char* PBtn = "PanelRoot/BtnPlayNextLevel";

// A ring that flares out from the hexagon at `at` seconds.
void AddFlash(Timeline& t, float at) {
    const Curve& out = NamedCurve("easeOut");
    t.Add(Track{PFlash,
                TrackProperty::Alpha,
                {{0, {0}, {}}, {at - 0.01f, {0}, {}}, {at, {0.9f}, out}, {at + 0.4f, {0}, {}}}});
    t.Add(Tween(PFlash, TrackProperty::Scale, ScaleKey(0.96f), ScaleKey(1.32f), at, 0.4f, out));
}

std::shared_ptr<Timeline> ShowTimeline() {
    auto t = NamedTimeline("PanelScoreShow");
    t->Add(Tween("", TrackProperty::Alpha, {0}, {1}, 0, 0.25f));
    // The group pops in, and bumps when the last slice lands.
    t->Add(Track{PScoreGroup,
                 TrackProperty::Scale,
                 {{0, ScaleKey(0.3f), NamedCurve("overshoot")},
                  {0.5f, ScaleKey(0.85f), {}},
                  {0.77f, ScaleKey(0.85f), NamedCurve("easeOut")},
                  {0.86f, ScaleKey(0.9f), NamedCurve("easeInOut")},
                  {1.0f, ScaleKey(0.85f), {}}}});
    for (const char* path : {PHexRoot, PHexShadow})
        t->Add(Tween(path, TrackProperty::Rotation, TurnKey(-45), TurnKey(-60), 0.15f, 0.55f,
                     NamedCurve("overshoot")));
    t->Add(Tween(PHexSlice, TrackProperty::AnchoredPosition, {0, 100}, {0, 0}, 0.45f, 0.32f,
                 NamedCurve("easeIn")));
    t->Add(Tween(PHexSlice, TrackProperty::Alpha, {0}, {1}, 0.35f, 0.2f));
    AddFlash(*t, 0.77f);
    return t;
}

std::shared_ptr<Timeline> ShowReplayTimeline() {
    auto t = NamedTimeline("PanelScoreShowReplay");
    t->Add(Tween("", TrackProperty::Alpha, {0}, {1}, 0, 0.25f));
    t->Add(Tween(PScoreGroup, TrackProperty::Scale, ScaleKey(0.4f), ScaleKey(1), 0, 0.5f,
                 NamedCurve("overshoot")));
    t->Add(Tween(PBtn, TrackProperty::Scale, ScaleKey(0.5f), ScaleKey(1), 0.15f, 0.45f,
                 NamedCurve("overshoot")));
    t->Add(Keys(PHexShadow, TrackProperty::Rotation, {{0, TurnKey(-60)}}));
    AddFlash(*t, 0.3f);
    return t;
}

std::shared_ptr<Timeline> ShowExTimeline() {
    auto t = NamedTimeline("PanelScoreShowEx");
    t->Add(Tween(PTextRoot, TrackProperty::Alpha, {0}, {1}, 0, 0.18f));
    t->Add(Tween(PTextRoot, TrackProperty::Scale, ScaleKey(0.5f), ScaleKey(1), 0, 0.35f,
                 NamedCurve("overshoot")));
    return t;
}

std::shared_ptr<Timeline> BarShowTimeline() {
    auto t = NamedTimeline("PanelScoreBarShow");
    t->Add(Tween(PProgress, TrackProperty::Alpha, {0}, {1}, 0, 0.2f));
    t->Add(Tween(PProgress, TrackProperty::Scale, ScaleKey(0.25f), ScaleKey(1), 0, 0.45f,
                 NamedCurve("overshoot")));
    t->Add(Keys(PRays, TrackProperty::Alpha, {{0, {0}}}));
    return t;
}

std::shared_ptr<Timeline> OpenGiftTimeline() {
    auto t = NamedTimeline("PanelScoreOpenGiftInit");
    // The box shakes, squashes, and the lid flips open on its hinge.
    t->Add(Keys(PGift, TrackProperty::Rotation,
                {{0, TurnKey(0)},
                 {0.08f, TurnKey(-9)},
                 {0.16f, TurnKey(8)},
                 {0.24f, TurnKey(-7)},
                 {0.32f, TurnKey(5)},
                 {0.4f, TurnKey(0)}}));
    t->Add(Keys(PGift, TrackProperty::Scale,
                {{0.38f, ScaleKey(1)},
                 {0.46f, {1.14f, 0.86f, 1, 0}},
                 {0.56f, {0.94f, 1.1f, 1, 0}},
                 {0.66f, ScaleKey(1)}},
                NamedCurve("easeInOut")));
    t->Add(Tween(PCover, TrackProperty::Rotation, TurnKey(0), TurnKey(118), 0.46f, 0.34f,
                 NamedCurve("easeOut")));
    t->Add(Tween(PCover, TrackProperty::Alpha, {1}, {0}, 0.62f, 0.22f));
    // The coins rise out of the box, grow and gather rays.
    t->Add(Tween(PCoins, TrackProperty::AnchoredPosition, {0, 0}, {0, 200}, 0.48f, 0.4f,
                 NamedCurve("easeOut")));
    t->Add(Tween(PCoins, TrackProperty::Scale, ScaleKey(0.7f), ScaleKey(2), 0.48f, 0.45f,
                 NamedCurve("overshoot")));
    // A burst of rays that has faded by the time the coins fly off.
    t->Add(Track{PRays,
                 TrackProperty::Alpha,
                 {{0.55f, {0}, {}}, {0.72f, {1}, NamedCurve("easeIn")}, {1.05f, {0}, {}}}});
    t->Add(Tween(PRays, TrackProperty::Rotation, TurnKey(0), TurnKey(45), 0.5f, 0.55f));
    t->Add(Tween(PRays, TrackProperty::Scale, ScaleKey(0.6f), ScaleKey(1.15f), 0.5f, 0.55f,
                 NamedCurve("easeOut")));
    return t;
}

std::shared_ptr<Timeline> BtnShowTimeline() {
    auto t = NamedTimeline("PanelScoreBtnShow");
    t->Add(Tween(PBtn, TrackProperty::Alpha, {0}, {1}, 0, 0.18f));
    t->Add(Tween(PBtn, TrackProperty::Scale, ScaleKey(0), ScaleKey(1), 0, 0.45f,
                 NamedCurve("overshoot")));
    // Landed gift coins are in the HUD's counter now.
    t->Add(Keys(PCoins, TrackProperty::Active, {{0, {0}}}));
    return t;
}

std::shared_ptr<Timeline> HideTimeline() {
    auto t = NamedTimeline("PanelScoreHide");
    t->Add(Tween("", TrackProperty::Alpha, {1}, {0}, 0, 0.3f, NamedCurve("easeIn")));
    t->Add(Tween(PBtn, TrackProperty::Scale, ScaleKey(1), ScaleKey(0.8f), 0, 0.3f,
                 NamedCurve("easeIn")));
    return t;
}

// The hexagon breathes and sways while the screen waits for the player.
std::shared_ptr<Timeline> HexIdleTimeline() {
    auto t = NamedTimeline("HexRootAnimIdle");
    const Curve& ease = NamedCurve("easeInOut");
    t->Add(Keys("", TrackProperty::Scale,
                {{0, ScaleKey(1)}, {1.2f, ScaleKey(1.04f)}, {2.4f, ScaleKey(1)}}, ease));
    t->Add(Keys("", TrackProperty::Rotation,
                {{0, TurnKey(0)}, {0.6f, TurnKey(3)}, {1.8f, TurnKey(-3)}, {2.4f, TurnKey(0)}},
                ease));
    return t;
}

}  // namespace

ScoreRefs BuildScoreArt(Scene& scene) {
    const ScoreMaterials m = Materials(scene.materials);
    Node& panel = FillParent(scene.Require("HUDRoot"), "PanelScore");
    Fader(panel);
    panel.Player();
    Node& root = FillParent(panel, "PanelRoot");
    root.rect.Edit().anchoredPosition = {0,
                                         (HudArt::BottomBarHeight - HudArt::TopBarHeight) * 0.5f};
    root.rect.Edit().sizeDelta = {0, -(HudArt::BottomBarHeight + HudArt::TopBarHeight)};

    const float hexHalfH = HexW * Sqrt3Half * 0.5f * IdleGrowth;
    Node& scoreGroup =
        UiNode(root, "ScoreGroup", {0, -Margin - hexHalfH}, HexSize(HexW), {0.5f, 1});
    BuildHexagon(scoreGroup, m);
    TimelinePlayer& idle = scoreGroup.Require("HexRootAnim").Player();
    idle.Play(HexIdleTimeline(), WrapMode::Loop);  // kept as the player's own timeline
    idle.Stop();

    Node& progress = UiNode(root, "ProgressRoot", {0, ProgressY}, {900, 260});
    Fader(progress, 0, false, false);
    BuildBar(progress, m);
    BuildGift(progress);
    BuildButton(root, m);
    panel.SetActive(false);

    ScoreRefs refs;
    refs.panelScore = &panel;
    refs.panelScoreShow = ShowTimeline();
    refs.panelScoreShowReplay = ShowReplayTimeline();
    refs.panelScoreHide = HideTimeline();
    refs.panelScoreShowEx = ShowExTimeline();
    refs.panelScoreBarShow = BarShowTimeline();
    refs.panelScoreBtnShow = BtnShowTimeline();
    refs.panelScoreOpenGiftInit = OpenGiftTimeline();
    // Quick at first, settling at the end: the last digits of the count are readable.
    refs.scoreCurve = Curve({{0, 0, 1.6f, 1.6f}, {1, 1, 0, 0}});
    // The coins rise up the right side into the top bar, shrinking as they go, and only then
    // sweep along it to the counter: their path never crosses the hexagon.
    refs.coinCurveX = Curve({{0, 0, 0, 0}, {0.55f, 0, 0, 0}, {1, 1, 0, 0}});
    refs.coinCurveY = Curve({{0, 0, 0, 2.4f}, {0.6f, 1, 0, 0}, {1, 1, 0, 0}});
    return refs;
}

}  // namespace qv
