#include "scene/HudArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/scene/HorizontalLayout.h"
#include "scene/ArtKit.h"
#include "scene/BoardArt.h"
#include "scene/LevelsArt.h"
#include "scene/ThemeZero.h"
#include "state/Prices.h"

namespace qv {

namespace {

constexpr Color White{1, 1, 1, 1};
constexpr Color Black{0, 0, 0, 1};
constexpr Color Cream = Color::Hex(0xFFF7E4);
constexpr Color Ink = Color::Hex(0x2B2540);
constexpr Color PanelInk = Color::Hex(0x1E2342);
constexpr Color StockGold = Color::Hex(0xFFE07A);

constexpr float Deg = std::numbers::pi_v<float> / 180.0f;
// The bars' rows are laid out for the narrowest canvas of the supported shapes (a 9:21 phone's
// is 943 units wide), so that on a phone they keep their canvas size, which grows with the
// screen's pixel density, instead of shrinking back to one pixel size.
constexpr float RowWidth = 940.0f;
constexpr const char* EdgeStrips[] = {"HUDBtnsSK", "HUDBack", "HUDOthers/NonToolRoot",
                                      "HUDOthers/PlayButtons", "HUDOthers/ToolRoot"};
constexpr float ButtonRadius = 40.0f;
constexpr float RowY = 8.0f;        // the top bar's row sits this far above the bar's middle
constexpr float ToolRowY = 222.0f;  // centre of the bottom bar's buttons above the screen edge
constexpr float ToolSpacing = 190.0f;
constexpr float EdgeButtonX = 385.0f;
// A thumb's 9 mm on a 6.1-inch phone of every shape; 146 units with its shade.
constexpr float SmallButton = 146.0f;
constexpr float EdgeInset = 14.0f;  // between the screen's edge and the top bar's buttons
constexpr float SmallX = EdgeInset + SmallButton * 0.5f;
constexpr float BadgeW = 120.0f;  // the merges hexagon, corner to corner
// The merges badge's centre and the plate behind the level and its caption, from the top bar's
// right edge. The plate is as narrow as the caption allows.
constexpr float BadgeX = SmallX + SmallButton * 0.5f + 10 + BadgeW * 0.5f;
constexpr float PlateW = 340, PlateH = 124;
// The coin counter starts past the levels button and its pill ends this short of the plate.
constexpr float CoinBarX = SmallButton + EdgeInset + 10;
constexpr float CoinPlateGap = 8;
constexpr float TextSize = HudArt::LeastTextSize;
constexpr Color Shade{0.02f, 0.1f, 0.04f, 0.5f};  // the pills behind the top bar's texts
constexpr float StripWidth = 168.0f;
constexpr float StripGap = 14.0f;
constexpr float StripOverlap = 34.0f;  // the strip starts under the tool button's top edge
// The tool balloons' body: their text with padding all round (the widest line is 563 units at
// the least text size). It keeps BalloonClear from the bottom bar, the board and the screen's
// edges; its pointer's tip stands just over its tool's button.
constexpr float BalloonW = 620, BalloonH = 152, BalloonPad = 22;
constexpr float BalloonClear = 16;
constexpr float BalloonTipY = ToolRowY + HudArt::ToolButtonSize * 0.5f + 22;
constexpr const char* Balloons[] = {"BalloonReveal", "BalloonRotate", "BalloonPaint"};

// ---- small builders -------------------------------------------------------------------------

// A strip along the top or bottom edge, `height` tall, laid out for RowWidth; FitHudToScreen
// spreads it over wider screens and shrinks it onto narrower ones.
Node& EdgeStrip(Node& parent, std::string name, bool top, float height) {
    Node& n = parent.AddChild(std::move(name));
    const float y = top ? 1.0f : 0.0f;
    n.rect = RectTransform{{0.5f, y}, {0.5f, y}, {0.5f, y}, {0, 0}, {RowWidth, height}};
    return n;
}

struct Materials {
    std::shared_ptr<Material> skin, skinDark, iconText, overlay, overlayTool, strip, subSkin,
        merges;
};

Materials HudMaterials(MaterialLibrary& lib) {
    Materials m;
    m.skin = ThemedMat(lib, "btnSkinMat", ThemeZero::BtnSkinClr);
    m.skinDark = ThemedMat(lib, "btnSkinDarkMat", Scaled(ThemeZero::BtnSkinClr, 0.7f));
    m.iconText = ThemedMat(lib, "btnIconTextMat", ThemeZero::BtnIconClr);
    // The overlays fade these in over the buttons; until then they must not show.
    m.overlay = ThemedMat(lib, "btnOverlayMat", Color{1, 1, 1, 0});
    m.overlayTool = ThemedMat(lib, "btnOverlayToolMat", Color{1, 1, 1, 0});
    m.strip = ThemedMat(lib, "hudToolStripMat", Scaled(ThemeZero::BGBaseColor, 0.8f));
    m.subSkin = ThemedMat(lib, "hudToolSkinMat", ThemeZero::HexTileBaseClr);
    m.merges = ThemedMat(lib, "textMergesMat", Scaled(Scaled(ThemeZero::BtnSkinClr, 0.7f), 0.95f));
    return m;
}

// ---- pieces of art --------------------------------------------------------------------------

// An open ring with an arrow head. The ring is cut by a chord on the side `capDeg` points to;
// the head sits on the end that a turn in the arrow's sense reaches last.
void ArcArrow(Node& parent, float r, float t, float capDeg, bool clockwise,
              const std::shared_ptr<Material>& mat, Color c) {
    const float d = r * 0.5f;  // the chord's distance from the centre: a 240 degree arc
    const float cap = capDeg * Deg;
    Node& cut = UiNode(parent, "Arc", {std::cos(cap) * d, std::sin(cap) * d}, {4 * r, 4 * r},
                       {0.5f, 0.5f}, {0.5f, 1.0f});
    cut.SetLocalTurn(capDeg - 90);
    Shape(cut, ShapeKind::Rect, {}, White).raycastTarget = false;
    cut.mask = std::make_unique<Mask>();
    Node& ring = UiNode(cut, "Ring", {0, -d}, {2 * r, 2 * r}, {0.5f, 1.0f});
    Sprite& rs = Decoration(ring, ShapeKind::Ring, c);
    rs.thickness = t;
    rs.material = mat;
    rs.mask = MaskInteraction::VisibleInsideMask;

    // The head's base straddles the band where the chord cuts its middle line.
    const float mid = r - t * 0.5f;
    const float reach = std::acos(std::min(1.0f, d / mid));
    const float end = clockwise ? cap + reach : cap - reach;
    const float tangent =
        clockwise ? end - std::numbers::pi_v<float> * 0.5f : end + std::numbers::pi_v<float> * 0.5f;
    const float len = t * 1.5f;
    const Vec2 tip{std::cos(end) * mid + std::cos(tangent) * len,
                   std::sin(end) * mid + std::sin(tangent) * len};
    Node& head = UiNode(parent, "Head", tip, {t * 5.0f, len * 2});
    head.SetLocalTurn(tangent / Deg + 90);
    Sprite& hs = Decoration(head, ShapeKind::HexWedge, c);
    hs.side = 1;
    hs.material = mat;
}

// A raised rounded button: shadow, darker side, skin (the part that catches touches) and a gloss.
// The icon and anything else go into it before FinishButton adds the shades on top.
Node& RaisedButton(Node& parent, const char* name, const char* tag, Vec2 pos, Vec2 size,
                   const Materials& m, Vec2 anchor = {0.5f, 0.5f}) {
    Node& b = UiNode(parent, name, pos, size, anchor);
    b.tag = tag;
    b.button = std::make_unique<Button>();
    const float r = size.x * ButtonRadius / HudArt::ToolButtonSize + 12;
    Node& shadow = UiNode(b, "Shadow", {0, -12}, size);
    Decoration(shadow, ShapeKind::RoundedRect, Black.WithAlpha(0.22f), 0, {}, r);
    Node& side = UiNode(b, "Base", {0, -7}, size);
    Decoration(side, ShapeKind::RoundedRect, White, 0, {}, r).material = m.skinDark;
    Node& skin = UiNode(b, "Skin", {0, 0}, {size.x, size.y - 4});
    skin.tag = "BtnParts";
    Sprite& s = Shape(skin, ShapeKind::RoundedRect, {}, White);
    s.cornerRadius = r;
    s.material = m.skin;
    Node& gloss = UiNode(b, "Gloss", {0, size.y * 0.22f}, {size.x - 18, size.y * 0.46f});
    Decoration(gloss, ShapeKind::RoundedRect, White.WithAlpha(0.13f), 0, {}, r - 9);
    Node& rim = UiNode(b, "Rim", {0, 0}, {size.x, size.y - 4});
    Decoration(rim, ShapeKind::RoundedRect, White.WithAlpha(0.22f), 0, {}, r).thickness = 3;
    return b;
}

// The shade the overlays fade in over the button (none without `overlay`), and the shade of a
// disabled button. A price badge straddles the button's lower edge, so it draws over both
// shades: a shade over its upper half only would grey half the price.
Node& FinishButton(Node& b, const std::shared_ptr<Material>& overlay, ShapeKind shape,
                   float radius) {
    if (overlay) {
        Node& shade = FillParent(b, "Shade");
        Decoration(shade, shape, Black, 0, {}, radius).material = overlay;
    }
    Node& off = FillParent(b, "SkinShadeOff");
    Decoration(off, shape, Black.WithAlpha(0.42f), 0, {}, radius);
    off.SetActive(false);
    if (Node* price = b.Find("CoinPanel"))
        price->SetSiblingIndex(static_cast<int>(b.Children().size()));
    return off;
}

float RadiusOf(const Node& b) {
    return b.rect->sizeDelta.x * ButtonRadius / HudArt::ToolButtonSize + 12;
}

Node& IconBox(Node& b, float size) {
    return UiNode(b, "Icon", {0, 2}, {size, size});
}

Sprite& IconPart(Node& parent, const char* name, ShapeKind kind, Vec2 pos, Vec2 size,
                 const Materials& m, float radius = 0) {
    Node& n = UiNode(parent, name, pos, size);
    Sprite& s = Decoration(n, kind, White, 0, {}, radius);
    s.material = m.iconText;
    return s;
}

// A U-turn: a half ring on the right, its upper end running left into the arrow's head.
void UndoIcon(Node& b, const Materials& m) {
    Node& icon = IconBox(b, 90);
    const float r = 28, t = 12, x = 8;
    Node& cut = UiNode(icon, "Arc", {x, 0}, {4 * r, 4 * r}, {0.5f, 0.5f}, {0.0f, 0.5f});
    Shape(cut, ShapeKind::Rect, {}, White).raycastTarget = false;
    cut.mask = std::make_unique<Mask>();
    Node& ring = UiNode(cut, "Ring", {0, 0}, {2 * r, 2 * r}, {0.0f, 0.5f});
    Sprite& rs = Decoration(ring, ShapeKind::Ring, White);
    rs.thickness = t;
    rs.material = m.iconText;
    rs.mask = MaskInteraction::VisibleInsideMask;
    const float top = r - t * 0.5f;
    IconPart(icon, "Top", ShapeKind::Rect, {x - 15, top}, {32, t}, m);
    IconPart(icon, "Foot", ShapeKind::RoundedRect, {x - 14, -top}, {30, t}, m, t * 0.5f);
    Node& head = UiNode(icon, "Head", {x - 48, top}, {t * 5.0f, t * 3.0f});
    head.SetLocalTurn(-90);  // the tip points left
    Sprite& hs = Decoration(head, ShapeKind::HexWedge, White);
    hs.side = 1;
    hs.material = m.iconText;
}

void LevelsIcon(Node& b, const Materials& m) {
    Node& icon = IconBox(b, 70);
    const float step = 34;
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 == 0 ? -0.5f : 0.5f) * step;
        const float y = (i < 2 ? 0.5f : -0.5f) * step;
        IconPart(icon, ("Cell" + std::to_string(i + 1)).c_str(), ShapeKind::RoundedRect, {x, y},
                 {28, 28}, m, 7);
    }
}

void GearIcon(Node& b, const Materials& m) {
    Node& icon = IconBox(b, 76);
    for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * 45.0f * Deg;
        Node& tooth = UiNode(icon, "Tooth" + std::to_string(k + 1),
                             {std::cos(a) * 29.0f, std::sin(a) * 29.0f}, {18, 18});
        tooth.SetLocalTurn(static_cast<float>(k) * 45.0f);
        Decoration(tooth, ShapeKind::RoundedRect, White, 0, {}, 3).material = m.iconText;
    }
    IconPart(icon, "Wheel", ShapeKind::Circle, {0, 0}, {60, 60}, m);
    Node& hole = UiNode(icon, "Hole", {0, 0}, {24, 24});
    Decoration(hole, ShapeKind::Circle, White).material = m.skin;
}

void BackIcon(Node& b, const Materials& m) {
    Node& icon = IconBox(b, 76);
    IconPart(icon, "Shaft", ShapeKind::RoundedRect, {10, 0}, {44, 16}, m, 6);
    Node& head = UiNode(icon, "Head", {-30, 0}, {64, 44});
    head.SetLocalTurn(-90);  // the tip points left
    Sprite& s = Decoration(head, ShapeKind::HexWedge, White);
    s.side = 1;
    s.material = m.iconText;
}

void EyeIcon(Node& b, const Materials& m) {
    Node& icon = IconBox(b, 110);
    IconPart(icon, "Lid", ShapeKind::Circle, {0, 0}, {104, 60}, m);
    Node& iris = UiNode(icon, "Iris", {0, 0}, {46, 46});
    Decoration(iris, ShapeKind::Circle, White).material = m.skinDark;
    IconPart(icon, "Pupil", ShapeKind::Circle, {0, 0}, {20, 20}, m);
    Node& glint = UiNode(icon, "Glint", {9, 9}, {10, 10});
    Decoration(glint, ShapeKind::Circle, White.WithAlpha(0.9f));
}

void RotateIcon(Node& b, const Materials& m) {
    Node& icon = IconBox(b, 110);
    ArcArrow(icon, 44, 13, 60, true, m.iconText, White);
    IconPart(icon, "Tile", ShapeKind::Hexagon, {0, 0}, {40, 34.6f}, m);
}

void DropIcon(Node& b, const Materials& m) {
    Node& icon = IconBox(b, 110);
    Node& tip = UiNode(icon, "Tip", {0, 40}, {96, 70});
    Sprite& ts = Decoration(tip, ShapeKind::HexWedge, White);
    ts.side = 4;  // apex up, at the node's centre
    ts.material = m.iconText;
    IconPart(icon, "Bulb", ShapeKind::Circle, {0, -10}, {62, 62}, m);
    Node& shine = UiNode(icon, "Shine", {-13, -4}, {12, 22});
    shine.SetLocalTurn(-20);
    Decoration(shine, ShapeKind::Circle, White.WithAlpha(0.75f));
}

// The price or the stock of a tool, in a dark pill under the button.
void CoinPanel(Node& btn, int price, float buttonSize = HudArt::ToolButtonSize) {
    constexpr float W = 156, H = 60;
    Node& panel = UiNode(btn, "CoinPanel", {0, -buttonSize * 0.5f + 6}, {W, H});
    Decoration(UiNode(panel, "Back", {0, 0}, {W, H}), ShapeKind::RoundedRect,
               PanelInk.WithAlpha(0.92f), 0, {}, H * 0.5f);
    Decoration(UiNode(panel, "Edge", {0, 0}, {W, H}), ShapeKind::RoundedRect,
               White.WithAlpha(0.25f), 0, {}, H * 0.5f)
        .thickness = 2;
    Node& image = UiNode(panel, "Image", {-48, 0}, {44, 44});
    Fader(image);
    CoinArt(image);
    Node& text = UiNode(panel, "Text", {18, 0}, {100, 56});
    BoldText(text, std::to_string(price), TextSize, White);
    Node& count = UiNode(panel, "TextCnt", {0, 0}, {140, 56});
    Label& c = BoldText(count, "0", TextSize, White);
    c.material = std::make_shared<Material>();
    c.material->SetMainColor(StockGold);
    count.SetActive(false);
}

// The pulse over a tool button that a level hands out: a shine sweeps across the skin and a
// ring swells out of the button and fades.
Node& HighlightMask(Node& btn) {
    Node& mask = FillParent(btn, "HighlightMask");
    mask.rect.Edit().sizeDelta = {0, -4};
    Shape(mask, ShapeKind::RoundedRect, {}, White).cornerRadius = RadiusOf(btn);
    mask.sprite.Edit().raycastTarget = false;
    mask.mask = std::make_unique<Mask>();
    Node& shine = UiNode(mask, "Shine", {-190, 0}, {56, 280});
    shine.SetLocalTurn(-22);
    Sprite& s = Decoration(shine, ShapeKind::Rect, White.WithAlpha(0.5f));
    s.mask = MaskInteraction::VisibleInsideMask;
    Node& glow = FillParent(mask, "Glow");
    Sprite& g =
        Decoration(glow, ShapeKind::RoundedRect, Color::Hex(0xFFF3A0, 0.0f), 0, {}, RadiusOf(btn));
    g.thickness = 9;
    return mask;
}

std::shared_ptr<Timeline> HighlightPulse(const char* name) {
    auto tl = NamedTimeline(name);
    tl->Add(Tween("Shine", TrackProperty::AnchoredPosition, PosKey(-190, 0), PosKey(190, 0), 0,
                  0.55f, NamedCurve("easeInOut")));
    tl->Add(Keys("Glow", TrackProperty::Scale, {{0, ScaleKey(1)}, {0.6f, ScaleKey(1.2f)}},
                 NamedCurve("easeOut")));
    tl->Add(Keys("Glow", TrackProperty::Alpha,
                 {{0, AlphaKey(0)}, {0.08f, AlphaKey(0.95f)}, {0.6f, AlphaKey(0)}}));
    return tl;
}

// A tool: its group (shown from the tool's first level), its root and its button.
Node& ToolButton(Node& toolRoot, const char* group, const char* root, const char* name,
                 const char* tag, float x, const Materials& m, Node** rootOut) {
    Node& g = UiNode(toolRoot, group, {x, ToolRowY},
                     {HudArt::ToolButtonSize, HudArt::ToolButtonSize}, {0.5f, 0.0f});
    Fader(g);
    Node& r = FillParent(g, root);
    *rootOut = &r;
    return RaisedButton(r, name, tag, {0, 0}, {HudArt::ToolButtonSize, HudArt::ToolButtonSize}, m);
}

// A sub-panel: a strip that grows up out of the tool button, holding one button per choice.
Node& SubPanel(Node& root, int buttons, const Materials& m) {
    const float h = StripOverlap + buttons * HudArt::SubButtonSize + (buttons + 1) * StripGap;
    Node& main =
        UiNode(root, "MainPanel", {0, -StripOverlap}, {StripWidth, h}, {0.5f, 1.0f}, {0.5f, 0.0f});
    main.SetActive(false);
    Node& child = FillParent(main, "ChildPanel", {0.5f, 0.0f});
    Fader(child);
    Node& shadow = UiNode(child, "Shadow", {0, -8}, {StripWidth, h}, {0.5f, 0.5f});
    Decoration(shadow, ShapeKind::RoundedRect, Black.WithAlpha(0.25f), 0, {}, StripWidth * 0.5f);
    Node& strip = FillParent(child, "BackgroundStrip");
    Decoration(strip, ShapeKind::RoundedRect, White, 0, {}, StripWidth * 0.5f).material = m.strip;
    Node& rim = FillParent(strip, "Rim");
    Decoration(rim, ShapeKind::RoundedRect, Black.WithAlpha(0.3f), 0, {}, StripWidth * 0.5f)
        .thickness = 6;
    Node& inner = FillParent(strip, "Inner");
    inner.rect.Edit().sizeDelta = {-12, -12};
    Decoration(inner, ShapeKind::RoundedRect, White.WithAlpha(0.35f), 0, {}, StripWidth * 0.5f - 6)
        .thickness = 3;
    return child;
}

// A sub-panel button: a small board tile (its skin) with the choice's icon on it. The tile is
// flatter than it is wide, so an unseen square the tile's width takes the touches: a thumb's
// 9 mm both ways.
Node& SubButton(Node& panel, const char* name, const char* tag, int slot, const Materials& m) {
    const float y = -StripGap - slot * (HudArt::SubButtonSize + StripGap);
    const float s = HudArt::SubButtonSize;
    Node& b = UiNode(panel, name, {0, y}, {s, s}, {0.5f, 1.0f}, {0.5f, 1.0f});
    b.tag = tag;
    b.button = std::make_unique<Button>();
    Node& hit = FillParent(b, "Hit");
    hit.tag = "BtnParts";
    Shape(hit, ShapeKind::Rect, {}, White.WithAlpha(0));
    Node& shadow = UiNode(b, "Shadow", {0, -7}, {s, s * 0.8660254f});
    Decoration(shadow, ShapeKind::Hexagon, Black.WithAlpha(0.3f));
    Node& skin = UiNode(b, "Skin", {0, 0}, {s, s * 0.8660254f});
    skin.tag = "BtnParts";
    Shape(skin, ShapeKind::Hexagon, {}, White).material = m.subSkin;
    Node& bevel = UiNode(b, "Bevel", {0, 0}, {s, s * 0.8660254f});
    Decoration(bevel, ShapeKind::Hexagon, White.WithAlpha(0.35f)).thickness = 4;
    UiNode(b, "Icon", {0, 0}, {HudArt::SubIconSize, HudArt::SubIconSize});
    return b;
}

// A swatch is a whole tile of its colour, marked as the board marks it.
void PaintChoiceIcon(Node& b, const std::shared_ptr<Material>& mat, int ClrBit) {
    Node& icon = b.Require("Icon");
    const float w = HudArt::SwatchSize;
    Node& tile = UiNode(icon, "Tile", {0, 0}, {w, w * 0.8660254f});
    Decoration(tile, ShapeKind::Hexagon, White).material = mat;
    Node& gloss = FillParent(tile, "Gloss");
    gloss.rect.Edit().anchorMin = {0.2f, 0.52f};
    gloss.rect.Edit().anchorMax = {0.8f, 0.86f};
    Decoration(gloss, ShapeKind::RoundedRect, White.WithAlpha(0.3f), 0, {}, 8);
    MarkWholeTile(tile, w, ClrBit, mat->MainColor(), HudArt::SwatchMarkSize);
}

void RotateChoiceIcon(Node& b, const std::shared_ptr<Material>& mat, bool clockwise) {
    Node& icon = b.Require("Icon");
    ArcArrow(icon, 30, 10, clockwise ? 60 : 120, clockwise, mat, White);
    Node& dot = UiNode(icon, "Dot", {0, 0}, {22, 19});
    Decoration(dot, ShapeKind::Hexagon, White).material = mat;
}

// Sub-panel buttons stay bright while their own panel is the thing in use: no overlay shade.
void FinishSubButton(Node& b) {
    Node& off = FinishButton(b, nullptr, ShapeKind::Hexagon, 0);
    const float s = HudArt::SubButtonSize;
    off.rect = RectTransform{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {s, s * 0.8660254f}};
}

std::shared_ptr<Timeline> PanelShow(const char* name) {
    auto tl = NamedTimeline(name);
    tl->Add(SwitchActive("MainPanel", true, 0));
    tl->Add(Keys("MainPanel/ChildPanel", TrackProperty::Scale,
                 {{0, {1, 0.2f, 1, 0}}, {0.26f, {1, 1, 1, 0}}}, NamedCurve("overshoot")));
    tl->Add(
        Tween("MainPanel/ChildPanel", TrackProperty::Alpha, AlphaKey(0), AlphaKey(1), 0, 0.14f));
    return tl;
}

std::shared_ptr<Timeline> PanelHide(const char* name) {
    auto tl = NamedTimeline(name);
    tl->Add(Keys("MainPanel/ChildPanel", TrackProperty::Scale,
                 {{0, {1, 1, 1, 0}}, {0.18f, {1, 0.2f, 1, 0}}}, NamedCurve("easeIn")));
    tl->Add(Tween("MainPanel/ChildPanel", TrackProperty::Alpha, AlphaKey(1), AlphaKey(0), 0.04f,
                  0.14f));
    tl->Add(SwitchActive("MainPanel", false, 0.18f));
    return tl;
}

// A speech bubble over a tool's button, introducing it on its first level. PlaceBalloon puts
// its body where it fits and hangs its pointer onto the button.
Node& Balloon(Node& toolRoot, const char* name, float x, const char* title, const char* text,
              const Materials& m) {
    constexpr float W = BalloonW, H = BalloonH;
    Node& b = UiNode(toolRoot, name, {x, BalloonTipY}, {W, H}, {0.5f, 0.0f}, {0.5f, 0.0f});
    Fader(b, 0, true, false);
    b.SetActive(false);
    Node& shadow = UiNode(b, "Shadow", {0, 0}, {W, H}, {0.5f, 0.0f}, {0.5f, 0.0f});
    Decoration(shadow, ShapeKind::RoundedRect, Black.WithAlpha(0.22f), 0, {}, 36);
    Node& pointer = UiNode(b, "Pointer", {0, 0}, {72, 68}, {0.5f, 0.0f});
    Decoration(pointer, ShapeKind::HexWedge, Cream).side = 1;  // apex down, onto the button
    Node& body = UiNode(b, "Body", {0, 0}, {W, H}, {0.5f, 0.0f}, {0.5f, 0.0f});
    Decoration(body, ShapeKind::RoundedRect, Cream, 0, {}, 36);
    Node& stripe = UiNode(body, "Stripe", {0, 0}, {0, 6}, {0.5f, 1.0f}, {0.5f, 1.0f});
    stripe.rect.Edit().anchorMin = {0.08f, 1};
    stripe.rect.Edit().anchorMax = {0.92f, 1};
    stripe.rect.Edit().anchoredPosition = {0, -10};
    Decoration(stripe, ShapeKind::RoundedRect, ThemeZero::SliceClr2, 0, {}, 3);
    const float line = (H - 2 * BalloonPad) * 0.5f;
    Node& t = UiNode(body, "Title", {0, line * 0.5f}, {W - 2 * BalloonPad, line});
    Label& tl = BoldText(t, title, TextSize, White);
    tl.material = m.merges;
    Node& s = UiNode(body, "Text", {0, -line * 0.5f}, {W - 2 * BalloonPad, line});
    BoldText(s, text, TextSize, Ink).bold = false;
    return b;
}

// The body stands just over the bottom bar, `barTop` above the tool row's foot, and within the
// screen's `halfWidth` either side of the row's middle (both in the row's units). The balloon
// grows from the middle of the body's lower edge, so it never dips into the bar; the pointer
// hangs from there onto the button.
void PlaceBalloon(Node& b, float barTop, float halfWidth) {
    const float bottom = barTop + BalloonClear;
    const float reach = std::max(0.0f, halfWidth - BalloonClear - BalloonW * 0.5f);
    const float x = b.rect->anchoredPosition.x;
    const float dx = std::clamp(0.0f, -reach - x, reach - x);
    b.rect.Edit().anchoredPosition.y = bottom;
    b.Require("Body").rect.Edit().anchoredPosition = {dx, 0};
    b.Require("Shadow").rect.Edit().anchoredPosition = {dx, -8};
    // The wedge is drawn in the upper half of its box, its apex at the box's middle.
    const float drop = bottom - BalloonTipY;
    Node& pointer = b.Require("Pointer");
    pointer.rect.Edit().anchoredPosition.y = -drop;
    pointer.rect.Edit().sizeDelta.y = 2 * (drop + BalloonPad);
}

std::shared_ptr<Timeline> BalloonShow(const char* name) {
    auto tl = NamedTimeline(name);
    tl->Add(Tween("", TrackProperty::Alpha, AlphaKey(0), AlphaKey(1), 0, 0.18f));
    // It grows to its size and no further: a bounce past it would reach the board.
    tl->Add(Keys("", TrackProperty::Scale, {{0, ScaleKey(0.4f)}, {0.4f, ScaleKey(1)}},
                 NamedCurve("easeOut")));
    return tl;
}

std::shared_ptr<Timeline> BalloonHide(const char* name) {
    auto tl = NamedTimeline(name);
    tl->Add(Tween("", TrackProperty::Alpha, AlphaKey(1), AlphaKey(0), 0, 0.2f));
    tl->Add(Tween("", TrackProperty::Scale, ScaleKey(1), ScaleKey(0.8f), 0, 0.2f,
                  NamedCurve("easeIn")));
    return tl;
}

// ---- the groups -----------------------------------------------------------------------------

void BuildTopBar(Node& hudButtons, const Materials& m, HudRefs& refs) {
    Node& sk = EdgeStrip(hudButtons, "HUDBtnsSK", true, HudArt::TopBarHeight);
    Fader(sk, 0);
    sk.rect.Edit().anchoredPosition = {0, HudArt::TopBarHeight + 30};  // off screen until shown

    Node& levels = RaisedButton(sk, "BtnLevels", "BTNLEVELS", {SmallX, RowY},
                                {SmallButton, SmallButton}, m, {0, 0.5f});
    LevelsIcon(levels, m);
    FinishButton(levels, m.overlay, ShapeKind::RoundedRect, RadiusOf(levels));

    constexpr float PillH = 84;
    Node& bar = UiNode(sk, "CoinBar", {CoinBarX, RowY}, {300, PillH}, {0, 0.5f}, {0, 0.5f});
    Node& shade = UiNode(bar, "CoinGroupShade", {0, 0}, {220, PillH}, {0, 0.5f}, {0, 0.5f});
    Decoration(shade, ShapeKind::RoundedRect, Shade, 0, {}, PillH * 0.5f);
    Node& shadeRim = FillParent(shade, "Rim");
    Decoration(shadeRim, ShapeKind::RoundedRect, White.WithAlpha(0.2f), 0, {}, PillH * 0.5f)
        .thickness = 3;
    Node& group = UiNode(bar, "CoinGroup", {0, 0}, {220, PillH}, {0, 0.5f}, {0, 0.5f});
    group.layout = std::make_unique<HorizontalLayout>();
    // Tight, so that four glyphs of the count keep the least text size on a 9:21 phone.
    group.layout->spacing = 4;
    group.layout->paddingLeft = 2;
    group.layout->paddingRight = 12;
    group.layout->fitWidth = true;
    group.layout->center = false;
    Node& icon = UiNode(group, "CoinIcon", {0, 0}, {58, 58});
    Node& img = FillParent(icon, "Img");
    CoinArt(img);
    refs.CoinIconHUD = &img;
    Node& coins = UiNode(group, "TextCoins", {0, 0}, {120, 70});
    Label& c = BoldText(coins, "0", 48, White);
    c.hAlign = HAlign::Left;
    c.autoWidth = true;

    Node& settings = RaisedButton(sk, "BtnSettings", "BTNSETTINGS", {-SmallX, RowY},
                                  {SmallButton, SmallButton}, m, {1, 0.5f});
    GearIcon(settings, m);
    FinishButton(settings, m.overlay, ShapeKind::RoundedRect, RadiusOf(settings));

    auto show = NamedTimeline("HUDBtnsSKShow");
    show->Add(Tween("", TrackProperty::AnchoredPosition, PosKey(0, HudArt::TopBarHeight + 30),
                    PosKey(0, 0), 0, 0.4f, NamedCurve("easeOut")));
    show->Add(Tween("", TrackProperty::Alpha, AlphaKey(0), AlphaKey(1), 0, 0.25f));
    auto hide = NamedTimeline("HUDBtnsSKHide");
    hide->Add(Tween("", TrackProperty::AnchoredPosition, PosKey(0, 0),
                    PosKey(0, HudArt::TopBarHeight + 30), 0, 0.3f, NamedCurve("easeIn")));
    hide->Add(Tween("", TrackProperty::Alpha, AlphaKey(1), AlphaKey(0), 0.1f, 0.2f));
    refs.HUDBtnsSKShow = show;
    refs.HUDBtnsSKHide = hide;

    auto collect = NamedTimeline("HUDBtnsCoinGrpCollect");
    collect->Add(Keys("CoinIcon/Img", TrackProperty::Scale,
                      {{0, ScaleKey(1)}, {0.12f, ScaleKey(1.35f)}, {0.34f, ScaleKey(1)}},
                      NamedCurve("easeOut")));
    refs.HUDBtnsCoinGrpCollect = collect;
}

void BuildNonToolRoot(Node& others, const Materials& m, HudRefs& refs) {
    Node& root = EdgeStrip(others, "NonToolRoot", true, HudArt::TopBarHeight);
    root.SetActive(false);

    const Vec2 badgeSize{BadgeW, BadgeW * 0.8660254f};
    const float badgeX = -BadgeX;
    // The level and the caption stand on a dark pill that runs in under the badge.
    const float textRight = badgeX - BadgeW * 0.5f - 4;
    Node& plate = UiNode(root, "TextShade", {badgeX, RowY}, {PlateW, PlateH}, {1, 0.5f}, {1, 0.5f});
    Decoration(plate, ShapeKind::RoundedRect, Shade, 0, {}, 40);
    Decoration(FillParent(plate, "Rim"), ShapeKind::RoundedRect, White.WithAlpha(0.2f), 0, {}, 40)
        .thickness = 3;

    Node& badge = UiNode(root, "MergesBadge", {badgeX, RowY}, badgeSize, {1, 0.5f});
    Decoration(UiNode(badge, "Shadow", {0, -8}, badgeSize), ShapeKind::Hexagon,
               Black.WithAlpha(0.25f));
    Decoration(UiNode(badge, "Face", {0, 0}, badgeSize), ShapeKind::Hexagon, Cream);
    Sprite& rim = Decoration(UiNode(badge, "Rim", {0, 0}, badgeSize), ShapeKind::Hexagon, White);
    rim.thickness = 7;
    rim.material = m.merges;
    Decoration(UiNode(badge, "Inner", {0, 0}, {badgeSize.x * 0.75f, badgeSize.y * 0.75f}),
               ShapeKind::Hexagon, Black.WithAlpha(0.06f));

    Node& merges = UiNode(root, "TextMerges", {badgeX, RowY}, {BadgeW, 100}, {1, 0.5f});
    BoldText(merges, "0", 60, White, 0, m.merges);

    Node& level = UiNode(root, "Level", {textRight, RowY + 26}, {280, 56}, {1, 0.5f}, {1, 0.5f});
    Node& text = FillParent(level, "TextLevel");
    BoldText(text, "LEVEL 1", TextSize, White).hAlign = HAlign::Right;
    Node& caption =
        UiNode(root, "TextMergesStatic", {textRight, RowY - 26}, {280, 56}, {1, 0.5f}, {1, 0.5f});
    Label& l = BoldText(caption, "Merges Left", TextSize, White);
    l.bold = false;
    l.hAlign = HAlign::Right;

    auto pulse = NamedTimeline("TextMergesUpdate");
    pulse->Add(Keys("TextMerges", TrackProperty::Scale,
                    {{0, ScaleKey(1)}, {0.15f, ScaleKey(1.5f)}, {0.45f, ScaleKey(1)}},
                    NamedCurve("easeInOut")));
    pulse->Add(Keys("MergesBadge", TrackProperty::Scale,
                    {{0, ScaleKey(1)}, {0.15f, ScaleKey(1.18f)}, {0.45f, ScaleKey(1)}},
                    NamedCurve("easeInOut")));
    refs.TextMergesUpdate = pulse;
}

void BuildPlayButtons(Node& others, const Materials& m) {
    Node& row = EdgeStrip(others, "PlayButtons", false, HudArt::BottomBarHeight);
    row.SetActive(false);
    const float s = SmallButton;
    Node& undo =
        RaisedButton(row, "BtnUndo", "BTNUNDO", {-EdgeButtonX, ToolRowY}, {s, s}, m, {0.5f, 0.0f});
    UndoIcon(undo, m);
    CoinPanel(undo, Prices::CoinsUndo, s);
    FinishButton(undo, m.overlay, ShapeKind::RoundedRect, RadiusOf(undo));
    Node& refresh = RaisedButton(row, "BtnRefresh", "BTNREFRESH", {EdgeButtonX, ToolRowY}, {s, s},
                                 m, {0.5f, 0.0f});
    Node& ri = IconBox(refresh, 90);
    ArcArrow(ri, 34, 12, 70, true, m.iconText, White);
    FinishButton(refresh, m.overlay, ShapeKind::RoundedRect, RadiusOf(refresh));
}

void BuildToolRoot(Node& others, MaterialLibrary& lib, const Materials& m, HudRefs& refs) {
    Node& tools = EdgeStrip(others, "ToolRoot", false, HudArt::BottomBarHeight);
    tools.SetActive(false);

    Node* revealRoot = nullptr;
    Node& reveal = ToolButton(tools, "RevealRootGO", "ToolRevealRoot", "BtnToolReveal",
                              "BTNTOOLREVEAL", -ToolSpacing, m, &revealRoot);
    EyeIcon(reveal, m);
    CoinPanel(reveal, Prices::CoinsReveal);
    FinishButton(reveal, m.overlayTool, ShapeKind::RoundedRect, RadiusOf(reveal));

    // Rotate: the strip is made first so the button sits over its foot.
    Node& rotateGroup = UiNode(tools, "RotateRootGO", {0, ToolRowY},
                               {HudArt::ToolButtonSize, HudArt::ToolButtonSize}, {0.5f, 0.0f});
    Fader(rotateGroup);
    Node& rotateRoot = FillParent(rotateGroup, "ToolRotateRoot");
    Node& rotatePanel = SubPanel(rotateRoot, 2, m);
    const auto cwMat = ThemedMat(lib, "hudIconRotateCWMat", ThemeZero::SliceClr1);
    const auto ccwMat = ThemedMat(lib, "hudIconRotateCCWMat", ThemeZero::SliceClr1);
    Node& cw = SubButton(rotatePanel, "BtnToolRotateCW", "BTNTOOLROTATECW", 0, m);
    RotateChoiceIcon(cw, cwMat, true);
    FinishSubButton(cw);
    Node& ccw = SubButton(rotatePanel, "BtnToolRotateCCW", "BTNTOOLROTATECCW", 1, m);
    RotateChoiceIcon(ccw, ccwMat, false);
    FinishSubButton(ccw);
    Node& rotate = RaisedButton(rotateRoot, "BtnToolRotate", "BTNTOOLROTATE", {0, 0},
                                {HudArt::ToolButtonSize, HudArt::ToolButtonSize}, m);
    HighlightMask(rotate);
    RotateIcon(rotate, m);
    CoinPanel(rotate, Prices::CoinsRotate);
    FinishButton(rotate, m.overlayTool, ShapeKind::RoundedRect, RadiusOf(rotate));

    Node& paintGroup = UiNode(tools, "PaintRootGO", {ToolSpacing, ToolRowY},
                              {HudArt::ToolButtonSize, HudArt::ToolButtonSize}, {0.5f, 0.0f});
    Fader(paintGroup);
    Node& paintRoot = FillParent(paintGroup, "ToolPaintRoot");
    Node& paintPanel = SubPanel(paintRoot, 3, m);
    const Color slices[3] = {ThemeZero::SliceClr1, ThemeZero::SliceClr2, ThemeZero::SliceClr3};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        const auto mat = ThemedMat(lib, "hudIconPaint" + n + "Mat", slices[i]);
        Node& b =
            SubButton(paintPanel, ("BtnPaint" + n).c_str(), ("BTNTOOLPAINT" + n).c_str(), i, m);
        PaintChoiceIcon(b, mat, 1 << i);
        FinishSubButton(b);
    }
    Node& paint = RaisedButton(paintRoot, "BtnToolPaint", "BTNTOOLPAINT", {0, 0},
                               {HudArt::ToolButtonSize, HudArt::ToolButtonSize}, m);
    HighlightMask(paint);
    DropIcon(paint, m);
    CoinPanel(paint, Prices::CoinsPaint);
    FinishButton(paint, m.overlayTool, ShapeKind::RoundedRect, RadiusOf(paint));

    refs.ToolRotateShow = PanelShow("ToolRotateShow");
    refs.ToolRotateHide = PanelHide("ToolRotateHide");
    refs.ToolPaintShow = PanelShow("ToolPaintShow");
    refs.ToolPaintHide = PanelHide("ToolPaintHide");
    refs.highlightRotate = HighlightPulse("ToolRotateHighlight");
    refs.highlightPaint = HighlightPulse("ToolPaintHighlight");

    Balloon(tools, "BalloonReveal", -ToolSpacing, "NEW: REVEAL", "Peek under a covered tile", m);
    Balloon(tools, "BalloonRotate", 0, "NEW: ROTATE", "Turn a tile by one place", m);
    Balloon(tools, "BalloonPaint", ToolSpacing, "NEW: PAINT", "Paint a tile in one colour", m);
    refs.timelineBalloonRevealShow = BalloonShow("BalloonRevealShow");
    refs.timelineBalloonRevealHide = BalloonHide("BalloonRevealHide");
    refs.timelineBalloonRotateShow = BalloonShow("BalloonRotateShow");
    refs.timelineBalloonRotateHide = BalloonHide("BalloonRotateHide");
    refs.timelineBalloonPaintShow = BalloonShow("BalloonPaintShow");
    refs.timelineBalloonPaintHide = BalloonHide("BalloonPaintHide");
}

void BuildOthers(Node& hudButtons, MaterialLibrary& lib, const Materials& m, HudRefs& refs) {
    Node& others = FillParent(hudButtons, "HUDOthers");
    Fader(others, 0);
    BuildNonToolRoot(others, m, refs);
    BuildPlayButtons(others, m);
    // The overlays fill this; it lies over undo and restart and under the tools.
    Node& blocker = FillParent(others, "ToolOverlayHUD");
    blocker.SetActive(false);
    BuildToolRoot(others, lib, m, refs);

    const char* parts[] = {"NonToolRoot", "PlayButtons", "ToolRoot"};
    auto show = NamedTimeline("HUDOthersShow");
    auto hide = NamedTimeline("HUDOthersHide");
    for (const char* p : parts) {
        const float from = std::string_view(p) == "NonToolRoot" ? 170.0f : -300.0f;
        show->Add(SwitchActive(p, true, 0));
        show->Add(Tween(p, TrackProperty::AnchoredPosition, PosKey(0, from), PosKey(0, 0), 0, 0.4f,
                        NamedCurve("easeOut")));
        hide->Add(Tween(p, TrackProperty::AnchoredPosition, PosKey(0, 0), PosKey(0, from), 0, 0.3f,
                        NamedCurve("easeIn")));
        hide->Add(SwitchActive(p, false, 0.3f));
    }
    show->Add(Tween("", TrackProperty::Alpha, AlphaKey(0), AlphaKey(1), 0, 0.25f));
    hide->Add(Tween("", TrackProperty::Alpha, AlphaKey(1), AlphaKey(0), 0.08f, 0.22f));
    refs.HUDOthersShow = show;
    refs.HUDOthersHide = hide;
}

void BuildBack(Node& hudButtons, const Materials& m, HudRefs& refs) {
    Node& back = EdgeStrip(hudButtons, "HUDBack", true, HudArt::TopBarHeight);
    Fader(back, 0);
    Node& btn = RaisedButton(back, "BtnBack", "BTNBACK", {SmallX, RowY}, {SmallButton, SmallButton},
                             m, {0, 0.5f});
    BackIcon(btn, m);
    FinishButton(btn, m.overlay, ShapeKind::RoundedRect, RadiusOf(btn));
    btn.SetActive(false);

    auto show = NamedTimeline("HUDBackShow");
    show->Add(SwitchActive("BtnBack", true, 0));
    show->Add(Tween("", TrackProperty::Alpha, AlphaKey(0), AlphaKey(1), 0, 0.2f));
    show->Add(Keys("BtnBack", TrackProperty::Scale, {{0, ScaleKey(0.4f)}, {0.32f, ScaleKey(1)}},
                   NamedCurve("overshoot")));
    auto hide = NamedTimeline("HUDBackHide");
    hide->Add(Tween("", TrackProperty::Alpha, AlphaKey(1), AlphaKey(0), 0, 0.2f));
    hide->Add(Tween("BtnBack", TrackProperty::Scale, ScaleKey(1), ScaleKey(0.6f), 0, 0.2f,
                    NamedCurve("easeIn")));
    hide->Add(SwitchActive("BtnBack", false, 0.2f));
    refs.HUDBackShow = show;
    refs.HUDBackHide = hide;
}

void BuildNewLevels(Node& hudButtons, const Materials& m, HudRefs& refs) {
    Node& call = UiNode(hudButtons, "HUDNewLevels", {0, -HudArt::TopBarHeight - 60}, {880, 250},
                        {0.5f, 1.0f}, {0.5f, 1.0f});
    Fader(call, 0, true, false);
    call.SetActive(false);
    Node& inner = FillParent(call, "Card");
    Decoration(UiNode(inner, "Shadow", {0, -12}, {880, 250}), ShapeKind::RoundedRect,
               Black.WithAlpha(0.25f), 0, {}, 48);
    Decoration(UiNode(inner, "Body", {0, 0}, {880, 250}), ShapeKind::RoundedRect, Cream, 0, {}, 48);
    Sprite& rim = Decoration(UiNode(inner, "Rim", {0, 0}, {880, 250}), ShapeKind::RoundedRect,
                             White, 0, {}, 48);
    rim.thickness = 6;
    rim.material = m.merges;
    const Color dots[3] = {ThemeZero::SliceClr1, ThemeZero::SliceClr2, ThemeZero::SliceClr3};
    for (int i = 0; i < 3; ++i) {
        Node& hex =
            UiNode(inner, "Hex" + std::to_string(i + 1), {-60.0f + 60.0f * i, 74}, {48, 41.6f});
        Decoration(hex, ShapeKind::Hexagon, dots[i]);
    }
    Node& title = UiNode(inner, "Title", {0, 8}, {840, 64});
    BoldText(title, "EVERY LEVEL SOLVED!", 50, White, 0, m.merges);
    Node& text = UiNode(inner, "Text", {0, -64}, {840, 48});
    BoldText(text, "New levels are on their way", TextSize, Ink).bold = false;
    refs.HUDNewLevels = &call;

    auto show = NamedTimeline("newLevelsShow");
    show->Add(Tween("", TrackProperty::Alpha, AlphaKey(0), AlphaKey(1), 0, 0.25f));
    show->Add(Keys("Card", TrackProperty::Scale, {{0, ScaleKey(0.6f)}, {0.5f, ScaleKey(1)}},
                   NamedCurve("overshoot")));
    auto hide = NamedTimeline("newLevelsHide");
    hide->Add(Tween("", TrackProperty::Alpha, AlphaKey(1), AlphaKey(0), 0, 0.3f));
    hide->Add(Tween("Card", TrackProperty::Scale, ScaleKey(1), ScaleKey(0.85f), 0, 0.3f,
                    NamedCurve("easeIn")));
    auto idle = NamedTimeline("newLevelsAnim");
    idle->Add(Keys("Card", TrackProperty::Scale,
                   {{0, ScaleKey(1)}, {1.0f, ScaleKey(1.035f)}, {2.0f, ScaleKey(1)}},
                   NamedCurve("easeInOut")));
    refs.newLevelsShow = show;
    refs.newLevelsHide = hide;
    refs.newLevelsAnim = idle;
}

// Laid out like one open pack group of level select: a tab, then a strip of five buttons.
void BuildLevelGroupRef(Node& hudButtons) {
    using LA = LevelsArt;
    Node& ref = UiNode(hudButtons, "LevelGroupRef", {0, 0}, {LA::SpanWidth, 150});
    ref.SetActive(false);
    UiNode(ref, "Tab", {0, 0}, {LA::TabW, 150}, {0, 0.5f}, {0, 0.5f});
    const float stripW = 5 * LA::BtnStep + 2 * LA::StripReach;
    Node& buttons = UiNode(ref, "Buttons", {LA::TabW + LA::ButtonsGap - LA::StripReach, 0},
                           {stripW, 150}, {0, 0.5f}, {0, 0.5f});
    Node& strip = FillParent(buttons, "StripB");
    for (int k = 1; k <= 5; ++k)
        UiNode(strip, "Btn" + std::to_string(k),
               {LA::StripReach + (static_cast<float>(k) - 0.5f) * LA::BtnStep, 0},
               {LA::BtnSize, LA::BtnSize}, {0, 0.5f});
}

void BuildCoinMergeGift(Node& hudButtons) {
    Node& coin = UiNode(hudButtons, "CoinMergeGift", {0, 0}, {112, 112});
    Node& glow = UiNode(coin, "Glow", {0, 0}, {150, 150});
    Decoration(glow, ShapeKind::Circle, Color::Hex(0xFFE680, 0.35f));
    CoinArt(FillParent(coin, "Coin"));
    coin.SetActive(false);
}

}  // namespace

HudRefs BuildHudArt(Scene& scene) {
    HudRefs refs;
    MaterialLibrary& lib = scene.materials;
    const Materials m = HudMaterials(lib);
    Node& hud = scene.Require("HUDRoot");
    Node& hudButtons = FillParent(hud, "HUDButtons");
    Fader(hudButtons);
    BuildTopBar(hudButtons, m, refs);
    BuildOthers(hudButtons, lib, m, refs);
    BuildBack(hudButtons, m, refs);
    BuildNewLevels(hudButtons, m, refs);
    BuildLevelGroupRef(hudButtons);
    BuildCoinMergeGift(hudButtons);
    FitHudToScreen(scene);
    return refs;
}

void FitHudToScreen(Scene& scene) {
    Node* hud = scene.Find("HUDRoot");
    if (!hud || !hud->canvas) return;
    const float w = hud->canvas->Size().x;
    const float s = std::min(1.0f, w / RowWidth);
    for (const char* path : EdgeStrips) {
        Node* strip = hud->Find(std::string("HUDButtons/") + path);
        if (!strip || !strip->rect) continue;
        strip->rect.Edit().sizeDelta.x = std::max(w, RowWidth);
        strip->SetLocalScale({s, s, 1});
    }
    for (const char* name : Balloons)
        if (Node* b = hud->Find(std::string("HUDButtons/HUDOthers/ToolRoot/") + name))
            PlaceBalloon(*b, HudArt::BottomBarHeight / s, w * 0.5f / s);
    // A long coin count draws its digits smaller rather than run into the level's plate.
    if (Node* coins = hud->Find("HUDButtons/HUDBtnsSK/CoinBar/CoinGroup"); coins && coins->layout) {
        coins->layout->maxWidth =
            std::max(w, RowWidth) - CoinBarX - (BadgeX + PlateW) - CoinPlateGap;
        RebuildLayout(*coins, scene.text);
    }
}

float ToolBalloonRoomPx(const Scene& scene) {
    const Node* hud = scene.Find("HUDRoot");
    if (!hud || !hud->canvas) return 0;
    const float s = std::min(1.0f, hud->canvas->Size().x / RowWidth);
    return (BalloonClear + BalloonH + BalloonClear) * s * hud->canvas->ScaleFactor();
}

void SetHudBottomMargin(Scene& scene, float units) {
    Node* hud = scene.Find("HUDRoot");
    if (!hud) return;
    if (Node* bar = hud->Find("ImgBottomRef"); bar && bar->rect)
        bar->rect.Edit().anchoredPosition.y = units;
    // The rows', the tool sheet's and the entry screen's own positions belong to their show and
    // hide timelines; their parents move.
    for (const char* path : {"HUDButtons/HUDOthers", "PanelTool", "PanelEntry/PanelRoot"})
        if (Node* lifted = hud->Find(path); lifted && lifted->rect) {
            lifted->rect.Edit().anchoredPosition.y = units * 0.5f;
            lifted->rect.Edit().sizeDelta.y = -units;
        }
}

}  // namespace qv
