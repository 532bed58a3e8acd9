/*
 * Builds the tool caption box under HUDRoot, the timelines that slide it in and out, and the star
 * burst under GameRoot. BuildToolArt looks up both parents, lets BuildPanel and BuildStar add
 * their subtrees, and hands back plain node pointers beside shared timelines and curves. The
 * timelines address their target by name, so the "ContentRoot" node built in BuildPanel and the
 * tracks that move it must keep the same name. Draw order rests on small offsets from one base
 * number.
 */
#include "scene/ToolArt.h"

#include <memory>
#include <string>

#include "engine/scene/ParticleEffect.h"
#include "scene/ArtKit.h"

namespace qv {

namespace {

// Layers count up from this base of 60: shadow 60, box 61, edge and icon discs 62, glyphs and
// caption from 63, the eye's glint 66. A new part needs an offset above whatever it must cover.
constexpr int Order = ToolArt::PanelOrder;
constexpr Color BoxFace = Color::Hex(0xF7F8FC);
constexpr Color BoxEdge = Color::Hex(0xC9D0E6);
constexpr Color CaptionInk = Color::Hex(0x26335E);
constexpr Color RevealDisc = Color::Hex(0x6F86D6);  // the cover's own mark colour
constexpr Color Glyph{1, 1, 1, 1};
constexpr Color CloseFace = Color::Hex(0xE9634F);
constexpr Color StarGold = Color::Hex(0xFFE27A);

// Each icon is a disc, the part the caption screen tints, with a white glyph on it.
Node& IconDisc(Node& icons, const char* name, Color disc) {
    Node& icon = UiNode(icons, name, {0, 0}, {170, 170});
    Decoration(icon, ShapeKind::Circle, disc, Order + 2);
    Node& rim = UiNode(icon, "Rim", {0, 0}, {170, 170});
    Decoration(rim, ShapeKind::Ring, Color{1, 1, 1, 0.55f}, Order + 3).thickness = 7;
    // Hidden at first because all four icons share one spot in the box; whoever opens the screen
    // activates the one it needs.
    icon.SetActive(false);
    return icon;
}

void RevealGlyph(Node& icon) {
    Node& eye = UiNode(icon, "Eye", {0, 0}, {118, 70});
    Decoration(eye, ShapeKind::Circle, Glyph, Order + 3);
    // The iris repeats the disc's colour, so it reads as a hole in the white eye. If one colour
    // changes, the other has to follow.
    Node& iris = UiNode(icon, "Iris", {0, 0}, {50, 50});
    Decoration(iris, ShapeKind::Circle, RevealDisc, Order + 4);
    Node& pupil = UiNode(icon, "Pupil", {0, 0}, {22, 22});
    Decoration(pupil, ShapeKind::Circle, Color::Hex(0x1D2547), Order + 5);
    Node& glint = UiNode(icon, "Glint", {9, 9}, {10, 10});
    Decoration(glint, ShapeKind::Circle, Glyph, Order + 6);
}

// A circular arrow: a ring with a head on top pointing the way the tile turns.
void RotateGlyph(Node& icon, bool clockwise) {
    Node& ring = UiNode(icon, "Arc", {0, 0}, {100, 100});
    Decoration(ring, ShapeKind::Ring, Glyph, Order + 3).thickness = 15;
    // The wedge's apex sits at its node: the head points along the ring at its top.
    Node& head = UiNode(icon, "Head", {clockwise ? 26.0f : -26.0f, 43}, {92, 44});
    // An unturned wedge points up, so -90 points it right at the ring's top, which reads as
    // clockwise; +90 with the mirrored x of -26 gives the other direction.
    head.SetLocalTurn(clockwise ? -90.0f : 90.0f);
    Decoration(head, ShapeKind::HexWedge, Glyph, Order + 4).side = 4;
    Node& hub = UiNode(icon, "Hub", {0, 0}, {30, 26});
    Decoration(hub, ShapeKind::Hexagon, Glyph, Order + 3);
}

// A drop of paint above a small tile.
void PaintGlyph(Node& icon) {
    Node& drop = UiNode(icon, "Drop", {0, -6}, {76, 76});
    Decoration(drop, ShapeKind::Circle, Glyph, Order + 3);
    // The circle, centred on y -6 with radius 38, ends at y 32, while this apex is at 52. The
    // wedge stands 20 units clear of it and widens down into it, which gives the drop its outline.
    Node& tip = UiNode(icon, "Tip", {0, 52}, {152, 116});
    Decoration(tip, ShapeKind::HexWedge, Glyph, Order + 3).side = 4;
}

// An unseen disc wider than the drawn one takes the touches: a thumb's 9 mm on every shape.
void CloseButton(Node& box) {
    // Centred 92 units in from the box's right edge: the drawn face starts at 1000 - 92 - 56 =
    // 852, just past the caption's right end at 258 + 590 = 848.
    Node& btn = UiNode(box, "BtnCloseTool", {-92, 0}, {150, 150}, {1, 0.5f}, {0.5f, 0.5f});
    btn.tag = "BTNCLOSETOOL";
    btn.button = std::make_unique<Button>();
    Shape(btn, ShapeKind::Circle, {}, Color{1, 1, 1, 0}, Order + 2);
    Node& face = UiNode(btn, "Face", {0, 0}, {112, 112});
    Decoration(face, ShapeKind::Circle, CloseFace, Order + 2);
    for (float angle : {45.0f, -45.0f}) {
        Node& bar = UiNode(face, angle > 0 ? "BarA" : "BarB", {0, 0}, {62, 14});
        bar.SetLocalTurn(angle);
        Decoration(bar, ShapeKind::RoundedRect, Glyph, Order + 3).cornerRadius = 7;
    }
}

std::shared_ptr<Timeline> ShowTimeline() {
    // The fade takes 0.7 of 0.3 s, so it ends at 0.21 s, before the slide settles. The slide
    // starts at -240, the box's full height below the screen's bottom edge, so the box itself
    // enters from out of sight.
    auto tl = NamedTimeline("panelToolShow");
    tl->Add(Tween("", TrackProperty::Alpha, {0}, {1}, 0, ToolArt::ShowTime * 0.7f,
                  NamedCurve("easeOut")));
    tl->Add(Tween("ContentRoot", TrackProperty::AnchoredPosition, {0, -ToolArt::BoxHeight},
                  {0, ToolArt::BoxRestY}, 0, ToolArt::ShowTime, NamedCurve("overshoot")));
    return tl;
}

std::shared_ptr<Timeline> HideTimeline() {
    auto tl = NamedTimeline("panelToolHide");
    tl->Add(Tween("", TrackProperty::Alpha, {1}, {0}, 0, ToolArt::HideTime, NamedCurve("easeIn")));
    // The box drops only to -120, half its height, since the fade reaches zero at the same moment
    // and hides the rest.
    tl->Add(Tween("ContentRoot", TrackProperty::AnchoredPosition, {0, ToolArt::BoxRestY},
                  {0, -ToolArt::BoxHeight * 0.5f}, 0, ToolArt::HideTime, NamedCurve("easeIn")));
    return tl;
}

Node& BuildPanel(Node& hud) {
    Node& panel = hud.AddChild("PanelTool");
    panel.rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    // The timelines animate opacity and position but not the active flag, so the code that plays
    // them has to activate the panel before the show.
    Fader(panel, 0);
    panel.SetActive(false);

    Node& content = UiNode(panel, "ContentRoot", {0, ToolArt::BoxRestY},
                           {ToolArt::BoxWidth, ToolArt::BoxHeight}, {0.5f, 0}, {0.5f, 0});
    Node& shadow = UiNode(content, "Shadow", {0, -12}, {ToolArt::BoxWidth, ToolArt::BoxHeight},
                          {0.5f, 0.5f}, {0.5f, 0.5f});
    Decoration(shadow, ShapeKind::RoundedRect, Color{0, 0, 0, 0.28f}, Order).cornerRadius = 70;

    Node& box = UiNode(content, "BoxCaption", {0, 0}, {ToolArt::BoxWidth, ToolArt::BoxHeight},
                       {0.5f, 0.5f}, {0.5f, 0.5f});
    // The box catches touches so that a tap on it never reaches anything behind.
    Shape(box, ShapeKind::RoundedRect, {}, BoxFace, Order + 1).cornerRadius = 70;
    Node& edge = UiNode(box, "Edge", {0, 0}, {ToolArt::BoxWidth, ToolArt::BoxHeight});
    Sprite& e = Decoration(edge, ShapeKind::RoundedRect, BoxEdge, Order + 2);
    e.cornerRadius = 70;
    e.thickness = 5;

    // The icons span 60 to 230 from the box's left edge, which leaves 28 units before the caption.
    Node& icons = UiNode(box, "Icons", {145, 0}, {170, 170}, {0, 0.5f}, {0.5f, 0.5f});
    RevealGlyph(IconDisc(icons, "IconReveal", RevealDisc));
    RotateGlyph(IconDisc(icons, "IconRotateCW", Color{}), true);
    RotateGlyph(IconDisc(icons, "IconRotateCCW", Color{}), false);
    PaintGlyph(IconDisc(icons, "IconPaint", Color{}));

    Node& caption = UiNode(box, "TextCaption", {258, 0}, {590, 150}, {0, 0.5f}, {0, 0.5f});
    BoldText(caption, "Tap a tile!", 54, CaptionInk, Order + 3).hAlign = HAlign::Left;

    CloseButton(box);
    return panel;
}

Node& BuildStar(Node& gameRoot) {
    Node& star = gameRoot.AddChild("ParticleToolStar");
    // The node owns the effect; fx is only a reference for filling it in.
    star.particles = std::make_unique<ParticleEffect>();
    ParticleEffect& fx = *star.particles;
    fx.burst = 30;
    fx.lifetime = 0.8f;
    fx.speedMin = 1.6f;
    fx.speedMax = 4.2f;
    fx.sizeMin = 0.12f;
    fx.sizeMax = 0.3f;
    fx.drag = 2.5f;
    fx.emissionArea = {1.4f, 1.2f};
    fx.shape = ShapeKind::Hexagon;
    fx.startColor = StarGold;
    fx.SetColor("_EmisColor", Color{1, 1, 1, 1});
    fx.sortingOrder = ToolArt::StarOrder;
    return star;
}

}  // namespace

ToolArtRefs BuildToolArt(Scene& scene) {
    ToolArtRefs refs;
    // Neither node pointer in refs owns its node, so both are good only while the scene keeps
    // those nodes.
    refs.panelTool = &BuildPanel(scene.Require("HUDRoot"));
    refs.panelToolShow = ShowTimeline();
    refs.panelToolHide = HideTimeline();
    refs.particleToolStar = &BuildStar(scene.Require("GameRoot"));
    // The slices show for most of the two seconds; the cover eases away and back.
    refs.toolRevealCurve = Curve({{0, 1, 0, 0}, {0.18f, 0, 0, 0}, {0.82f, 0, 0, 0}, {1, 1, 0, 0}});
    refs.toolRotateCurve = NamedCurve("easeInOut");
    refs.toolPaintCurve = NamedCurve("easeInOut");
    return refs;
}

}  // namespace qv
