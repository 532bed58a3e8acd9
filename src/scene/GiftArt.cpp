/*
 * Builds the daily gift panel: a card with one centre box, four corner boxes, four item slots, a
 * hint and a claim button, plus the timelines and curves that animate them. BuildGiftArt makes the
 * modal panel, BuildCard fills it, and GiftBox stacks four interchangeable wrappings in each box
 * from the shared colour table. Slots start inactive and the claim button transparent, so the
 * panel first shows only unopened boxes and the hint. Only the panel's node is returned, so the
 * parts inside are identified by their names and tags.
 */
#include "scene/GiftArt.h"

#include <string>

#include "scene/ArtKit.h"
#include "scene/ModalArt.h"
#include "scene/ThemeTable.h"

namespace qv {

namespace {

// Sorting orders counted up from the panel's own. Bodies and lids each take two steps, the second
// for ribbon and trim, so a lid at Back + 4 clears the body's trim at Back + 3, and the item slots
// at Back + 6 clear the lid's ribbon at Back + 5. Inserting a layer means moving all those above
// it.
constexpr int Back = GiftArt::PanelOrder;
constexpr int Card = Back + 1;
constexpr int BoxBody = Back + 2;
constexpr int BoxLid = Back + 4;
constexpr int Items = Back + 6;
constexpr int Buttons = Back + 7;

constexpr Vec2 CardSize{920, 1240};
constexpr float BoxSide = 300;
constexpr Color CardFace = Color::Hex(0xFFF7E8);
constexpr Color CardEdge = Color::Hex(0xF2C46B);
constexpr Color ClaimFace = Color::Hex(0x3FBF5A);
constexpr Color ClaimBase = Color::Hex(0x2A8A3E);
constexpr Color ClaimInk = Color::Hex(0x1E2A72);  // white would not keep 4.5:1 on the green

struct Look {
    Color body, ribbon;
};
// Four wrappings, one per colour theme; the box a theme opens with is its own next look.
constexpr Look Looks[4] = {{Color::Hex(0xD8344A), Color::Hex(0xFFE066)},
                           {Color::Hex(0x2F6FD6), Color::Hex(0xFFFFFF)},
                           {Color::Hex(0x8A3FD1), Color::Hex(0x7FF0C8)},
                           {Color::Hex(0x15A06E), Color::Hex(0xFF8FB1)}};

// Draws wrapping `i`, which must be 0 to 3, as a child named from 1: index 0 gives "Box1". LidLook
// numbers its "Cover" nodes from the same table, so a body and a lid with equal numbers match. The
// four looks lie on top of one another, and none is hidden here.
void BodyLook(Node& boxRoot, int i) {
    const Look& look = Looks[i];
    Node& n = FillParent(boxRoot, "Box" + std::to_string(i + 1));
    // Same size as the body but 16 units lower, so only a strip shows beneath it.
    Node& shadow = UiNode(n, "Shadow", {0, -46}, {250, 200});
    Decoration(shadow, ShapeKind::RoundedRect, Color{0, 0, 0, 0.2f}, BoxBody).cornerRadius = 22;
    Node& body = UiNode(n, "Body", {0, -30}, {250, 200});
    Sprite& s = Decoration(body, ShapeKind::RoundedRect, look.body, BoxBody);
    s.cornerRadius = 22;
    s.gradient = true;
    s.colorBottom = Scaled(look.body, 0.7f);
    Node& ribbon = UiNode(n, "Ribbon", {0, -30}, {46, 200});
    Sprite& r = Decoration(ribbon, ShapeKind::Rect, look.ribbon, BoxBody + 1);
    r.gradient = true;
    r.colorBottom = Scaled(look.ribbon, 0.82f);
    Node& band = UiNode(n, "Band", {0, -30}, {250, 34});
    Decoration(band, ShapeKind::Rect, Scaled(look.ribbon, 0.92f), BoxBody + 1);
    Node& rim = UiNode(n, "Rim", {0, -30}, {250, 200});
    Sprite& e = Decoration(rim, ShapeKind::RoundedRect, Color{1, 1, 1, 0.28f}, BoxBody + 1);
    e.cornerRadius = 22;
    e.thickness = 4;
}

void LidLook(Node& coverRoot, int i) {
    const Look& look = Looks[i];
    Node& n = FillParent(coverRoot, "Cover" + std::to_string(i + 1));
    for (float side : {-1.0f, 1.0f}) {
        // The side's sign mirrors the bow: the left loop sits at x = -40 turned by 24, the right
        // one at 40 turned by -24.
        Node& loop = UiNode(n, side < 0 ? "BowL" : "BowR", {side * 40, 66}, {86, 56});
        loop.SetLocalTurn(side * -24.0f);
        Decoration(loop, ShapeKind::Ring, look.ribbon, BoxLid).thickness = 16;
    }
    Node& lid = FillParent(n, "Lid");
    Sprite& s = Decoration(lid, ShapeKind::RoundedRect, Scaled(look.body, 1.1f), BoxLid);
    s.cornerRadius = 16;
    s.gradient = true;
    s.colorBottom = Scaled(look.body, 0.85f);
    Node& ribbon = UiNode(n, "Ribbon", {0, 0}, {50, 70});
    Decoration(ribbon, ShapeKind::Rect, look.ribbon, BoxLid + 1);
    Node& knot = UiNode(n, "Knot", {0, 44}, {44, 36});
    Decoration(knot, ShapeKind::Circle, Scaled(look.ribbon, 0.9f), BoxLid + 1);
}

// A box: its looks, its lid hinged on the lid's lower-left corner, and a hit area over both.
Node& GiftBox(Node& card, const char* name, const char* tag, Vec2 pos, float side) {
    Node& box = UiNode(card, name, pos, {side, side});
    box.tag = tag;
    box.button = std::make_unique<Button>();
    Fader(box);
    // The looks are decorations, so this fully transparent shape is what gives the button an area
    // to be touched.
    Node& hit = FillParent(box, "Hit");
    Shape(hit, ShapeKind::Rect, {}, Color{1, 1, 1, 0}, BoxBody);
    Node& content = FillParent(box, "ContentRoot");
    // The parts are laid out for a box of BoxSide units and scaled to fit: a side of 150 would
    // give 0.5. The hit area stays outside this node because it already has the requested size.
    content.SetLocalScale({side / BoxSide, side / BoxSide, 1});
    Node& boxRoot = UiNode(content, "BoxRoot", {}, {BoxSide, BoxSide});
    for (int i = 0; i < 4; ++i) BodyLook(boxRoot, i);
    // The zero pivot puts the hinge at (-140, 70). The body is 200 tall and centred at -30, so its
    // top is also at 70 and the closed lid rests on it, 15 units wider at each side. Turning this
    // node swings whichever lid look is shown.
    Node& cover = UiNode(content, "CoverRoot", {-140, 70}, {280, 70}, {0.5f, 0.5f}, {0, 0});
    Fader(cover);
    for (int i = 0; i < 4; ++i) LidLook(cover, i);
    return box;
}

// An item slot: a pill holding an icon and the quantity; it waits hidden until a box opens.
Node& ItemSlot(Node& card, const char* name, Vec2 pos, Color icon, bool coin = false) {
    Node& slot = UiNode(card, name, pos, {380, 130});
    Node& bg = FillParent(slot, "Background");
    Sprite& s = Decoration(bg, ShapeKind::RoundedRect, Color::Hex(0x5A2E0E, 0.9f), Items);
    s.cornerRadius = 64;
    // A coin slot ignores `icon`, which is why its caller passes an empty colour. Either picture
    // spans x from -170 to -74, just short of the text area that begins at -70.
    if (coin) {
        CoinIcon(bg, "CoinIcon", {-122, 0}, 96, Items);
    } else {
        Node& disc = UiNode(bg, "Icon", {-122, 0}, {96, 96});
        Decoration(disc, ShapeKind::Hexagon, icon, Items);
    }
    Node& text = UiNode(bg, "Text", {50, 0}, {240, 110});
    BoldText(text, "0", 80, Color::Hex(0xFFF3C4), Items + 1);
    slot.SetActive(false);
    return slot;
}

void BuildCard(Node& content) {
    Node& card = UiNode(content, "Box", {}, CardSize);
    // Shadow, face, edge and ribbon share one sorting order, so they are added from back to front.
    Node& shadow = UiNode(card, "Shadow", {0, -18}, CardSize);
    Decoration(shadow, ShapeKind::RoundedRect, Color{0, 0, 0, 0.3f}, Card).cornerRadius = 80;
    Node& face = FillParent(card, "Face");
    // The card catches touches so that nothing behind it takes them.
    Sprite& f = Shape(face, ShapeKind::RoundedRect, {}, CardFace, Card);
    f.cornerRadius = 80;
    f.gradient = true;
    f.colorBottom = Color::Hex(0xFCE3B8);
    Node& edge = FillParent(card, "Edge");
    Sprite& e = Decoration(edge, ShapeKind::RoundedRect, CardEdge, Card);
    e.cornerRadius = 80;
    e.thickness = 10;
    Node& ribbon = UiNode(card, "CaptionRibbon", {0, 520}, {760, 150});
    Sprite& r = Decoration(ribbon, ShapeKind::RoundedRect, Color::Hex(0xD2343F), Card);
    r.cornerRadius = 74;
    r.gradient = true;
    r.colorBottom = Color::Hex(0xB52A3A);

    Node& caption = UiNode(card, "TextCaption", {0, 522}, {740, 130});
    BoldText(caption, "DAILY GIFT", 84, Color{1, 1, 1, 1}, Card + 1);

    // The centre box reaches x = 150 while the right-hand boxes begin at 50, so it and the corner
    // four cover each other if shown together. Each box has its own tag, which tells a touch on
    // one from a touch on another.
    GiftBox(card, "GiftBox", "GIFTBOX", {0, 30}, BoxSide);
    GiftBox(card, "GiftBoxTL", "GIFTBOX1", {-200, 210}, BoxSide);
    GiftBox(card, "GiftBoxTR", "GIFTBOX2", {200, 210}, BoxSide);
    GiftBox(card, "GiftBoxBR", "GIFTBOX3", {200, -170}, BoxSide);
    GiftBox(card, "GiftBoxBL", "GIFTBOX4", {-200, -170}, BoxSide);

    ItemSlot(card, "GiftToolReveal", {-180, 250}, Color::Hex(0x6F86D6));
    ItemSlot(card, "GiftToolRotate", {180, 250}, Color::Hex(0x58B368));
    ItemSlot(card, "GiftToolPaint", {-180, 90}, Color::Hex(0xE07A3F));
    ItemSlot(card, "GiftCoin", {180, 90}, {}, true);

    Node& hint = UiNode(card, "TextHint", {0, -470}, {760, 100});
    BoldText(hint, "Tap a box to open it!", 54, Color::Hex(0x8A5A2B), Card + 1);

    // The button stands exactly where the hint does, so the hint has to give way when the button
    // appears.
    Node& claim = PillButton(card, "BtnClaim", "BTNDAILYGIFTCLAIM", {0, -470}, {460, 150},
                             ClaimFace, ClaimBase, Buttons);
    Fader(claim);
    Node& text = FillParent(claim, "Text");
    BoldText(text, "CLAIM", 72, ClaimInk, Buttons + 1);
    // Transparent and not interactable until a claim is possible; both values must be raised,
    // since alpha alone would show a button that takes no touch.
    claim.opacity.Edit().alpha = 0;
    claim.opacity.Edit().interactable = false;
    CloseButton(card, "BTNCLOSEDAILYGIFT", CardSize, Buttons);
}

}  // namespace

GiftArtRefs BuildGiftArt(Scene& scene) {
    Node& panel = ModalPanel(scene, "PanelDailyGift", Back);
    Node& content = UiNode(panel, "ContentRoot", {0, -40}, CardSize);
    BuildCard(content);

    GiftArtRefs refs;
    refs.panel = &panel;
    refs.panelDailyGiftShow = ModalShowTimeline("PanelDailyGiftShow");
    refs.panelDailyGiftHide = ModalHideTimeline("PanelDailyGiftHide");
    refs.hideCurve = NamedCurve("easeIn");
    refs.positionCurve = NamedCurve("easeInOut");
    refs.openCurve = NamedCurve("easeOut");
    // The coin rises out of the box before it swings sideways, and on its way to the counter.
    refs.moveXCurve = NamedCurve("easeIn");
    refs.moveYCurve = NamedCurve("easeOut");
    refs.zoomIn = NamedCurve("overshoot");
    refs.btnClaimShow = NamedCurve("easeOut");
    return refs;
}

}  // namespace qv
