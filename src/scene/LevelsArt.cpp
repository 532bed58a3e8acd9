/*
 * Builds the level-select screen: a themed backing, a masked scroll list over it, and the
 * timelines that open, close and shake a pack group. No group is put into the list here; the
 * returned refs carry two factories, and each call makes a new, closed group with a tab and three
 * strips of five buttons. Timelines find their targets by child path, so node names and track
 * paths must change together.
 */
#include "scene/LevelsArt.h"

#include "engine/scene/ScrollView.h"
#include "scene/ArtKit.h"
#include "scene/ScreenArt.h"
#include "scene/ThemeZero.h"

namespace qv {

namespace {

constexpr Color White{1, 1, 1, 1};
constexpr Color Ink = Color::Hex(0x1E2342);
using LA = LevelsArt;
constexpr float TabH = 170;
// StripStep equals StripH, so three strips centred at 150, 0 and -150 meet edge to edge and span
// 225 to -225.
constexpr float StripW = 5 * LA::BtnStep + 2 * LA::StripReach, StripH = 150, StripStep = 150;
// The list and its backing draw over the entry screen's art (ScreenArt::Order to + 3), which
// stays up behind level select when it is opened from there.
constexpr int BackingOrder = ScreenArt::Order + 4;
constexpr int Order = BackingOrder + 1;

// The -90 turn sits on the inner Shape node. The outer Arrow stays at zero, so Slide can overwrite
// its rotation without losing the wedge's own turn.
void Arrow(Node& icons) {
    // A triangle pointing right: the lower wedge of a hexagon turned a quarter clockwise.
    Node& arrow = UiNode(icons, "Arrow", {0, 0}, {44, 44});
    Node& tri = UiNode(arrow, "Shape", {-9, 0}, {44, 44 * 0.866f});
    tri.SetLocalTurn(-90);
    Sprite& s = Decoration(tri, ShapeKind::HexWedge, White.WithAlpha(0.9f));
    s.side = 4;
    s.sortingOrder = Order + 3;
}

// Shares its spot in Icons with the arrow, hence the inactive start. The orders rise from shackle
// to body to hole, so the body covers the shackle's lower end.
void Lock(Node& icons) {
    Node& lock = UiNode(icons, "Lock", {0, 0}, {44, 56});
    Node& shackle = UiNode(lock, "Shackle", {0, 11}, {30, 34});
    Sprite& r = Decoration(shackle, ShapeKind::Ring, White.WithAlpha(0.9f));
    r.thickness = 6;
    r.sortingOrder = Order + 3;
    Node& body = UiNode(lock, "Body", {0, -10}, {42, 32});
    Decoration(body, ShapeKind::RoundedRect, White, Order + 4, {}, 7);
    Node& hole = UiNode(lock, "Hole", {0, -10}, {8, 13});
    Decoration(hole, ShapeKind::RoundedRect, Ink.WithAlpha(0.8f), Order + 5, {}, 4);
    lock.SetActive(false);
}

void Tab(Node& group, bool left) {
    const float x = left ? 0.0f : 1.0f;
    Node& tab = UiNode(group, "Tab", {0, 0}, {LA::TabW, TabH}, {x, 0.5f}, {x, 0.5f});
    Decoration(tab, ShapeKind::RoundedRect, White, Order + 1, {}, 34);
    const float topW = LA::TabW - 14;
    // The face is 20 shorter than the tab and raised by 6, which leaves 4 units of the tab showing
    // above it and 16 below.
    Node& top = UiNode(tab, "TabTop", {0, 6}, {topW, TabH - 20});
    Sprite& s = Decoration(top, ShapeKind::RoundedRect, White, 0, {}, 28);
    s.raycastTarget = true;
    s.sortingOrder = Order + 2;
    // The label fills the face, left-aligned, so that the icon fits beside its second line.
    Node& text = UiNode(top, "TextLevel", {0, 0}, {topW - 14, 120});
    BoldText(text, "LEVELS\r\n1+", 46, Ink, Order + 3).hAlign = HAlign::Left;
    Node& icons = UiNode(top, "Icons", {topW * 0.5f - 28, -27}, {44, 60});
    Arrow(icons);
    Lock(icons);
}

void Strip(Node& buttons, const char* name, float y) {
    Node& strip = UiNode(buttons, name, {0, y}, {StripW, StripH});
    for (int k = 1; k <= 5; ++k) {
        // Measured from the strip's left edge: Btn1 centres half a step past the reach and Btn5
        // four and a half steps past it, so the same margin remains on the right.
        Node& b = UiNode(strip, "Btn" + std::to_string(k),
                         {LA::StripReach + (static_cast<float>(k) - 0.5f) * LA::BtnStep, 0},
                         {LA::BtnSize, LA::BtnSize}, {0, 0.5f});
        Decoration(b, ShapeKind::RoundedRect, White, Order + 1, {}, 28);
        Node& top = UiNode(b, "BtnTop", {0, 7}, {LA::BtnSize - 8, LA::BtnSize - 14});
        Decoration(top, ShapeKind::RoundedRect, White, Order + 2, {}, 24);
        Node& gloss = UiNode(top, "Gloss", {0, 24}, {LA::BtnSize - 30, 40});
        Decoration(gloss, ShapeKind::RoundedRect, White.WithAlpha(0.16f), Order + 3, {}, 16);
        Node& text = FillParent(top, "TextLevel");
        BoldText(text, "1", 50, Ink, Order + 4);
    }
}

std::unique_ptr<Node> Group(bool left) {
    auto group = std::make_unique<Node>(left ? "LevelGroupLeft" : "LevelGroupRight");
    group->rect = RectTransform{
        {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {LevelsArt::GroupWidth, LevelsArt::GroupHeight}};
    if (left) group->tag = "LevelGroupLeft";
    Tab(*group, left);
    // Open at x = 0 beside the tab, the strips' reach running in under the tab and out into
    // the screen's margin; the closed place is under the tab.
    const float anchorX = left ? (LA::TabW + LA::ButtonsGap) / LA::GroupWidth : 0.0f;
    // The pivot lies one StripReach inside the strips' left end, so at x = 0 the first button's
    // step begins exactly at the anchor.
    Node& buttons =
        UiNode(*group, "Buttons", {left ? LA::CollapsedLeftX : LA::CollapsedRightX, 0},
               {StripW, LA::GroupHeight}, {anchorX, 0.5f}, {LA::StripReach / StripW, 0.5f});
    // Alpha 0 at the collapsed x is where the show timelines start, so the strips do not jump when
    // a new group opens.
    Fader(buttons, 0);
    Strip(buttons, "StripA", StripStep);
    Strip(buttons, "StripB", 0);
    Strip(buttons, "StripC", -StripStep);
    group->Player();
    return group;
}

// Runs three tracks side by side over the same 0.3 seconds; position and turn are eased, while
// alpha is given no curve.
std::shared_ptr<Timeline> Slide(const char* name, float fromX, float toX, float fromAlpha,
                                float toAlpha, float fromTurn, float toTurn) {
    auto t = NamedTimeline(name);
    const float len = 0.3f;
    const Curve& ease = NamedCurve("easeOut");
    t->Add(Tween("Buttons", TrackProperty::AnchoredPosition, {fromX, 0, 0, 0}, {toX, 0, 0, 0}, 0,
                 len, ease));
    t->Add(
        Tween("Buttons", TrackProperty::Alpha, {fromAlpha, 0, 0, 0}, {toAlpha, 0, 0, 0}, 0, len));
    t->Add(Tween("Tab/TabTop/Icons/Arrow", TrackProperty::Rotation, {0, 0, fromTurn, 0},
                 {0, 0, toTurn, 0}, 0, len, ease));
    return t;
}

// The theme's base colour, darkening downwards like the theme picture, under the whole list
// area: whatever screen is behind level select does not show between the pack groups.
void Backing(Scene& scene, Node& root, const RectTransform& area) {
    Node& backing = root.AddChild("Backing");
    backing.rect = area;
    auto base = ThemedMat(scene.materials, "BGBaseColorMat", ThemeZero::BGBaseColor);
    Sprite& s = Decoration(backing, ShapeKind::Rect, Color{0.84f, 0.84f, 0.84f, 1}, 0, base);
    s.gradient = true;
    s.colorBottom = Color{0.58f, 0.58f, 0.58f, 1};
    s.sortingOrder = BackingOrder;
    // A light edge under the top bar.
    Node& edge = UiNode(backing, "Edge", {0, 0}, {0, 6}, {0.5f, 1}, {0.5f, 1});
    // Stretching the anchors from left to right turns the width of 0 into the backing's full
    // width.
    edge.rect.Edit().anchorMin = {0, 1};
    edge.rect.Edit().anchorMax = {1, 1};
    Decoration(edge, ShapeKind::Rect, White.WithAlpha(0.3f), BackingOrder);
}

}  // namespace

LevelsRefs BuildLevelsArt(Scene& scene) {
    LevelsRefs refs;
    Node& root = ScreenRoot(scene, "PanelLevels");
    refs.panelLevels = &root;
    // With the pivot at the top, moving down by TopInset and shrinking by the same amount keeps
    // the bottom edge in place: an inset of 200 in a parent 1920 high leaves 1720, ending at the
    // parent's bottom.
    const RectTransform listArea{
        {0, 0}, {1, 1}, {0.5f, 1}, {0, -LevelsArt::TopInset}, {0, -LevelsArt::TopInset}};
    Backing(scene, root, listArea);
    Node& scroll = root.AddChild("LevelsScroll");
    scroll.rect = listArea;
    Decoration(scroll, ShapeKind::Rect, White.WithAlpha(0)).raycastTarget = true;
    scroll.mask = std::make_unique<Mask>();
    scroll.mask.Edit().scope = Mask::Scope::Everything;
    Node& content = scroll.AddChild("LevelsRoot");
    // Pivot and anchors at the top make the list grow downwards when its height changes; 1000 is
    // only a starting height.
    content.rect = RectTransform{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000}};
    scroll.scroll = std::make_unique<ScrollView>(scroll);
    scroll.scroll->content = &content;

    refs.panelLevelsShow = ScreenFade("PanelLevelsShow", 0, 1, 1, 1, 0.3f);
    refs.panelLevelsHide = ScreenFade("PanelLevelsHide", 1, 0, 1, 1, 0.25f);
    refs.leftTemplate = [] { return Group(true); };
    refs.rightTemplate = [] { return Group(false); };
    // Each hide swaps the from and to values of its show. The left arrow points right when closed
    // and turns 180 to point back at the tab when open; the right group mirrors this.
    refs.lvlGrpLeftShow = Slide("LvlGrpLeftShow", LA::CollapsedLeftX, 0, 0, 1, 0, 180);
    refs.lvlGrpLeftHide = Slide("LvlGrpLeftHide", 0, LA::CollapsedLeftX, 1, 0, 180, 0);
    refs.lvlGrpRightShow = Slide("LvlGrpRightShow", LA::CollapsedRightX, 0, 0, 1, 180, 0);
    refs.lvlGrpRightHide = Slide("LvlGrpRightHide", 0, LA::CollapsedRightX, 1, 0, 0, 180);
    auto locked = NamedTimeline("LvlGrpLocked");
    // The swings shrink from 18 to -16 to 10 and end at 0, so the lock rests upright after 0.42
    // seconds.
    Track shake{"Tab/TabTop/Icons/Lock", TrackProperty::Rotation, {}};
    for (auto [time, z] :
         {std::pair{0.0f, 0.0f}, {0.08f, 18.0f}, {0.2f, -16.0f}, {0.32f, 10.0f}, {0.42f, 0.0f}})
        shake.keys.push_back({time, {0, 0, z, 0}, {}});
    locked->Add(std::move(shake));
    refs.lvlGrpLocked = locked;
    return refs;
}

}  // namespace qv
