/*
 * Builds the two offer panels, one for merges and one for coins, from the same parts. PanelCard
 * makes the panel, its "ContentRoot" and the "Box" inside, and returns the box; the builder then
 * fills it with its own rows or coins and an advert strip. Refs climbs from the box back to the
 * panel and gathers the nodes and timelines the caller needs, after which the builder adds the
 * flying icon. Everything is found by node name, so a renamed node must be changed in the paths
 * too.
 */
#include "scene/OfferArt.h"

#include <string>

#include "scene/ArtKit.h"
#include "scene/ModalArt.h"

namespace qv {

namespace {

// The layers come out as 70, 71, 72 and 74. The free step at 73 belongs to details drawn one above
// Parts, such as a row's merge count, the cross of the close button and the top coin.
constexpr int Back = OfferArt::PanelOrder;
constexpr int Card = Back + 1;
constexpr int Parts = Back + 2;
constexpr int Ink = Back + 4;

constexpr Color CardFace = Color::Hex(0xF7F8FC);
constexpr Color CardEdge = Color::Hex(0xC9D0E6);
constexpr Color TextInk = Color::Hex(0x26335E);
constexpr Color MergeFace = Color::Hex(0x4A62C8);  // deep enough for its white count
constexpr Color BuyFace = Color::Hex(0x3FBF5A), BuyBase = Color::Hex(0x2A8A3E);
constexpr Color AdFace = Color::Hex(0xFF9F1C), AdBase = Color::Hex(0xC46F00);
constexpr Color ReplayFace = Color::Hex(0x5BC8F5), ReplayBase = Color::Hex(0x2E8FC0);
constexpr Color ErrorFace = Color::Hex(0xD8344A);

// The merges counter's hexagon with a count on it.
void MergeIcon(Node& parent, const char* name, Vec2 pos, float d, const char* count, int order) {
    // 0.87 is close to 0.866, the height-to-width ratio of a regular hexagon with corners at left
    // and right, so the shape is not stretched.
    Node& hex = UiNode(parent, name, pos, {d, d * 0.87f});
    Decoration(hex, ShapeKind::Hexagon, MergeFace, order);
    Node& rim = FillParent(hex, "Rim");
    Decoration(rim, ShapeKind::Hexagon, Color{1, 1, 1, 0.85f}, order).thickness = d * 0.07f;
    Node& text = FillParent(hex, "Text");
    BoldText(text, count, d * 0.46f, Color{1, 1, 1, 1}, order + 1);
}

// The faces are bright and glossed: only a dark ink keeps 4.5:1 on every one of them.
void ButtonText(Node& btn, const char* text, Vec2 pos, float size) {
    // The node must come from PillButton, since the text hangs under its "Skin" and takes its
    // width from the button.
    Node& n = UiNode(btn.Require("Skin"), "Text", pos, {btn.rect->sizeDelta.x, 100});
    BoldText(n, text, size, TextInk, Ink);
}

// The dimmed screen, the card with its caption and line of text, and the close button.
Node& PanelCard(Scene& scene, const char* name, Vec2 size, const char* caption, const char* line,
                const char* closeTag) {
    Node& panel = ModalPanel(scene, name, Back);
    // Both modal timelines scale the node of this name, so everything under it pops up and shrinks
    // together.
    Node& content = UiNode(panel, "ContentRoot", {0, -20}, size);
    Node& card = FillParent(content, "Box");
    Node& shadow = UiNode(card, "Shadow", {0, -18}, size);
    Decoration(shadow, ShapeKind::RoundedRect, Color{0, 0, 0, 0.3f}, Card).cornerRadius = 80;
    Node& face = FillParent(card, "Face");
    Shape(face, ShapeKind::RoundedRect, {}, CardFace, Card).cornerRadius = 80;
    Node& edge = FillParent(card, "Edge");
    Sprite& e = Decoration(edge, ShapeKind::RoundedRect, CardEdge, Card);
    e.cornerRadius = 80;
    e.thickness = 8;
    // Placed from the card's top edge so that cards of different heights share one layout: at 1300
    // tall the ribbon's centre is at 540, at 940 tall it is at 360.
    Node& ribbon = UiNode(card, "CaptionRibbon", {0, size.y * 0.5f - 110}, {size.x - 160, 140});
    Sprite& r = Decoration(ribbon, ShapeKind::RoundedRect, Color::Hex(0x3A4A8C), Card);
    r.cornerRadius = 69;
    r.gradient = true;
    r.colorBottom = Color::Hex(0x26335E);
    Node& title = UiNode(card, "TextCaption", {0, size.y * 0.5f - 108}, {size.x - 200, 120});
    BoldText(title, caption, 72, Color{1, 1, 1, 1}, Ink);
    Node& text = UiNode(card, "TextInfo", {0, size.y * 0.5f - 245}, {size.x - 120, 90});
    BoldText(text, line, 44, TextInk, Ink).bold = false;
    CloseButton(card, closeTag, size, Parts);
    // The box lies two levels below the panel, and callers rely on that depth when they use
    // Parent()->Parent().
    return card;
}

// The advert button with its reward icon, and below it the strip whose text flashes an error.
Node& AdStrip(Node& card, Vec2 pos, const char* btnName, const char* tag, const char* label,
              bool coins) {
    // The button covers 125 down to -25 and its base 9 lower, while the error bar starts at -43,
    // so a flashing error never hides the button.
    Node& strip = UiNode(card, "AdStrip", pos, {700, 260});
    // The strip has its own player, so the error can flash independently of the panel's show and
    // hide.
    strip.Player();
    Node& btn = PillButton(strip, btnName, tag, {0, 50}, {620, 150}, AdFace, AdBase, Parts);
    Node& skin = btn.Require("Skin");
    // A play triangle: an advert to watch.
    Node& play = UiNode(skin, "IconPlay", {-225, 0}, {70, 70});
    Decoration(play, ShapeKind::Circle, Color{1, 1, 1, 1}, Ink);
    // A hexagon's top wedge turned a quarter to the left points right; its apex is its middle.
    Node& tri = UiNode(play, "Arrow", {16, 0}, {46, 40});
    // After the turn the wedge lies left of its node's middle, hence the offset of 16 to bring it
    // back over the disc.
    tri.SetLocalTurn(90);
    Decoration(tri, ShapeKind::HexWedge, AdBase, Ink + 1).side = 1;
    ButtonText(btn, label, {-10, 0}, 56);
    // Both kinds of icon carry the name "IconC", so the reward icon's path differs only in the
    // button's name.
    if (coins) {
        CoinIcon(skin, "IconC", {215, 0}, 96, Ink);
    } else {
        MergeIcon(skin, "IconC", {215, 0}, 104, "+4", Ink);
    }
    Node& bar = UiNode(strip, "Strip", {0, -85}, {660, 84});
    // The bar stays active at opacity 0 instead of being switched off, so the flash needs nothing
    // but its alpha track. It must not catch touches while unseen.
    Fader(bar, 0, false);
    bar.opacity.Edit().blocksRaycasts = false;
    Decoration(bar, ShapeKind::RoundedRect, ErrorFace, Parts).cornerRadius = 41;
    Node& error = FillParent(bar, "TextLabelEx");
    BoldText(error, "", 42, Color{1, 1, 1, 1}, Ink);
    return strip;
}

// Fades in by 0.15 s, holds until 2.2 s and is gone at 2.6 s, which leaves about two seconds to
// read the text. The hold runs from 1 to 1, so its first key needs no ease. Paths start at
// "AdStrip", the node that has to play it.
std::shared_ptr<Timeline> StripFlash() {
    auto t = NamedTimeline("AdStripError");
    t->Add(Track{"Strip",
                 TrackProperty::Alpha,
                 {{0, {0}, NamedCurve("easeOut")},
                  {0.15f, {1}, {}},
                  {2.2f, {1}, NamedCurve("easeIn")},
                  {2.6f, {0}, {}}}});
    t->Add(Track{"Strip",
                 TrackProperty::Scale,
                 {{0, {0.9f, 0.9f, 1, 0}, NamedCurve("overshoot")}, {0.3f, {1, 1, 1, 0}, {}}}});
    return t;
}

// Expects the box returned by PanelCard, with AdStrip already added, and an icon path that starts
// at the strip. It leaves iconRewardAdProxy unset for the builder to fill in.
OfferArtRefs Refs(Node& card, const char* iconPath, Node& target, const char* show,
                  const char* hide) {
    OfferArtRefs refs;
    refs.panel = card.Parent()->Parent();
    refs.show = ModalShowTimeline(show);
    refs.hide = ModalHideTimeline(hide);
    refs.adStrip = &card.Require("AdStrip");
    refs.adStripFlash = StripFlash();
    refs.rewardIcon = &refs.adStrip->Require(iconPath);
    // Held as a plain pointer, so the HUD node must outlive these refs.
    refs.rewardTargetRef = &target;
    // Vertical movement starts more slowly than horizontal, which bends the icon's flight into an
    // arc instead of a straight line.
    refs.rewardCurveX = NamedCurve("easeInOut");
    refs.rewardCurveY = NamedCurve("easeIn");
    return refs;
}

// One row of the merges for coins: the merges on the left, the price on the button.
void MoveRow(Node& vgroup, const char* name, float y, const char* merges, const char* tag,
             const char* price) {
    // Across the 700 units the icon ends at -210, the label spans -205 to 15 and the button 30 to
    // 330, so a wider part needs the others moved.
    Node& row = UiNode(vgroup, name, {0, y}, {700, 150});
    Node& plate = FillParent(row, "Plate");
    Decoration(plate, ShapeKind::RoundedRect, Color::Hex(0xE6EAF6), Card).cornerRadius = 75;
    MergeIcon(row, "Icon", {-265, 0}, 110, merges, Parts);
    Node& label = UiNode(row, "Text", {-95, 0}, {220, 100});
    // Reads the character after the sign: "+1" gives MERGE and "+2" gives MERGES. The count must
    // therefore be a sign and a single digit.
    BoldText(label, merges[1] == '1' ? "MERGE" : "MERGES", 48, TextInk, Ink);
    Node& btn = PillButton(row, "Btn", tag, {180, 0}, {300, 140}, BuyFace, BuyBase, Parts);
    CoinIcon(btn.Require("Skin"), "Coin", {-80, 0}, 68, Ink);
    ButtonText(btn, price, {36, 0}, 58);
}

}  // namespace

OfferArtRefs BuildOutOfMergesArt(Scene& scene, Node& mergesCounter) {
    constexpr Vec2 size{900, 1300};
    Node& card = PanelCard(scene, "PanelOutOfMerges", size, "OUT OF MERGES",
                           "Get more merges and play on!", "BTNOOMCLOSE");
    Node& vgroup = UiNode(card, "VGroup", {0, 200}, {700, 340});
    // Counts and prices are only drawn text here; the tag is what identifies the purchase. Rows
    // 150 tall at 90 and -90 leave a gap of 30.
    MoveRow(vgroup, "Move1", 90, "+1", "BTNOOMMERGE1", "150");
    MoveRow(vgroup, "Move2", -90, "+2", "BTNOOMMERGE2", "275");
    AdStrip(card, {0, -170}, "Btn", "BTNOOMMERGEAD", "WATCH", false);
    Node& replay = PillButton(card, "BtnReplay", "BTNOOMREPLAY", {0, -470}, {460, 140}, ReplayFace,
                              ReplayBase, Parts);
    ButtonText(replay, "REPLAY", {0, 0}, 60);
    Node& panel = *card.Parent()->Parent();
    // Child of the panel, not of the card, so the scaling of "ContentRoot" does not touch its
    // flight. Its size matches the icon on the button, and Ink + 3 (77) keeps it above even the
    // off shade at 76.
    Node& proxy = UiNode(panel, "IconRewardAdProxy", {}, {104, 90});
    MergeIcon(proxy, "Icon", {}, 104, "+4", Ink + 3);
    proxy.SetActive(false);
    OfferArtRefs refs =
        Refs(card, "Btn/Skin/IconC", mergesCounter, "PanelOutOfMergesShow", "PanelOutOfMergesHide");
    refs.iconRewardAdProxy = &proxy;
    return refs;
}

OfferArtRefs BuildOutOfCoinsArt(Scene& scene, Node& coinIcon) {
    constexpr Vec2 size{900, 940};
    // The amount appears here and again as the advert button's "+500"; the two texts have to be
    // changed together.
    Node& card = PanelCard(scene, "PanelOutOfCoins", size, "OUT OF COINS",
                           "Watch an advert for 500 coins!", "BTNOOCCLOSE");
    Node& pile = UiNode(card, "CoinPile", {0, 60}, {300, 200});
    CoinIcon(pile, "CoinL", {-70, -20}, 130, Parts);
    CoinIcon(pile, "CoinR", {70, -20}, 130, Parts);
    // One step higher than the other two coins, so it overlaps both and the three read as a pile.
    CoinIcon(pile, "CoinTop", {0, 30}, 150, Parts + 1);
    AdStrip(card, {0, -230}, "BtnCoins", "BTNOOCCOINAD", "+500", true);
    Node& panel = *card.Parent()->Parent();
    // Same arrangement as the merges proxy, at the 96 units of this button's coin.
    Node& proxy = UiNode(panel, "IconRewardAdProxy", {}, {96, 96});
    CoinIcon(proxy, "Icon", {}, 96, Ink + 3);
    proxy.SetActive(false);
    OfferArtRefs refs =
        Refs(card, "BtnCoins/Skin/IconC", coinIcon, "PanelOutOfCoinsShow", "PanelOutOfCoinsHide");
    refs.iconRewardAdProxy = &proxy;
    return refs;
}

}  // namespace qv
