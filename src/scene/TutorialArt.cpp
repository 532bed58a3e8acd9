/*
 * Builds the tutorial's hints, caption box and bulb button, and works out how caption text is
 * broken into lines. BuildTutorialArt adds the box and the bulb to the scene at once, but returns
 * the hand and arrows as functions that make a fresh, unattached tree per call. SetCaptionText
 * measures the box's present width, has LayoutCaption choose the breaks and font size, and writes
 * both to the label. CaptionRoomPx reads the same growth curve as the box's show, so the space it
 * reports follows the animation.
 */
#include "scene/TutorialArt.h"

#include <algorithm>
#include <memory>

#include "engine/anim/TimelinePlayer.h"
#include "scene/ArtKit.h"

namespace qv {

namespace {

constexpr Color White{1, 1, 1, 1};
constexpr Color HandSkin = Color::Hex(0xFFE2C6);
constexpr Color HandLine = Color::Hex(0x5B3A29);
constexpr Color DiscGlow = Color::Hex(0xFFFFFF, 0.55f);
constexpr Color ArrowInk = Color::Hex(0xFFE36E);
constexpr Color ArrowEdge = Color::Hex(0x7A4E00, 0.9f);
constexpr Color BoxFace = Color::Hex(0xF7F8FC);
constexpr Color BoxEdge = Color::Hex(0xC9D0E6);
constexpr Color CaptionInk = Color::Hex(0x26335E);
constexpr Color BulbFace = Color::Hex(0x3B4A8C);
constexpr Color BulbGlass = Color::Hex(0xFFE680);
constexpr Color BulbBase = Color::Hex(0xB8BED6);
constexpr Color LockInk = Color::Hex(0x1E2342, 0.92f);

std::unique_ptr<Node> HintRoot(const char* name) {
    auto n = std::make_unique<Node>(name);
    // A zero-size rect at the parent's centre, so moving the root moves the hint's pointing spot
    // exactly. Opacity starts at zero, so a new copy stays unseen until something fades it in.
    n->rect = RectTransform{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    Fader(*n, 0, false, false);
    return n;
}

// A hand pointing up and to the left: the fingertip sits on the node, the palm below right.
std::unique_ptr<Node> MakeHand() {
    constexpr int O = TutorialArt::HintOrder;
    auto root = HintRoot("HelperHand");
    Node& disc = UiNode(*root, "TapDisc", {0, 0}, {150, 150});
    // Starts at a tenth of its size, ready to be grown when a tap is shown.
    disc.SetLocalScale({0.1f, 0.1f, 1});
    Decoration(disc, ShapeKind::Circle, DiscGlow, O);
    Decoration(UiNode(disc, "Ring", {0, 0}, {150, 150}), ShapeKind::Ring, White, O + 1).thickness =
        8;

    Node& hand = UiNode(*root, "Hand", {0, 0}, {0, 0});
    Node& body = UiNode(hand, "Body", {0, 0}, {0, 0});
    body.SetLocalTurn(28);  // leans so the finger points to the upper left
    struct Part {
        const char* name;
        Vec2 pos, size;
    };
    // The finger from its tip down, the knuckles of the folded fingers, the palm and the cuff.
    const Part parts[] = {{"Finger", {0, -62}, {46, 132}},    {"Knuckle1", {42, -126}, {44, 62}},
                          {"Knuckle2", {80, -134}, {42, 58}}, {"Knuckle3", {112, -146}, {38, 52}},
                          {"Palm", {58, -182}, {150, 120}},   {"Thumb", {-22, -170}, {44, 86}}};
    // All outlines are drawn one layer below all fills. Where two parts overlap, the fill covers
    // the neighbour's outline, and the hand reads as one silhouette. Drawing each part's outline
    // and fill as a pair on rising layers would leave lines across the palm. The extra 10 units
    // per axis give a border 5 wide on each side.
    for (const Part& p : parts) {
        Node& edge = UiNode(body, p.name, p.pos, {p.size.x + 10, p.size.y + 10});
        Sprite& e = Decoration(edge, ShapeKind::RoundedRect, HandLine, O + 2);
        e.cornerRadius = (p.size.x + 10) * 0.5f;
    }
    for (const Part& p : parts) {
        Node& fill = UiNode(body, (std::string(p.name) + "Fill").c_str(), p.pos, p.size);
        Decoration(fill, ShapeKind::RoundedRect, HandSkin, O + 3).cornerRadius = p.size.x * 0.5f;
    }
    // The palm ends at y -242 and the cuff starts at -239, so the two overlap by 3 units and no
    // gap shows at the wrist.
    Node& cuff = UiNode(body, "Cuff", {58, -262}, {136, 46});
    Decoration(cuff, ShapeKind::RoundedRect, Color::Hex(0x5D7BE0), O + 4).cornerRadius = 16;
    return root;
}

// The head's tip on its node; a line from the arrow's start, and the dot that runs along it.
std::unique_ptr<Node> MakeArrow() {
    constexpr int O = TutorialArt::HintOrder;
    auto root = HintRoot("HelperArrow");
    Node& turn = UiNode(*root, "Root", {0, 0}, {0, 0});
    // The pivot is at the left end, so widening the line extends it away from the arrow's start
    // while that end stays put. Turning "Root" then aims line, head and dot together.
    Node& line =
        UiNode(turn, "Line", {0, 0}, {TutorialArt::LineRestLength, TutorialArt::LineHeight},
               {0.5f, 0.5f}, {0, 0.5f});
    Decoration(line, ShapeKind::RoundedRect, ArrowInk, O + 1).cornerRadius =
        TutorialArt::LineHeight / 2;
    Node& start = UiNode(turn, "Start", {0, 0}, {34, 34});
    Decoration(start, ShapeKind::Circle, ArrowInk, O + 1);
    Decoration(UiNode(start, "Edge", {0, 0}, {34, 34}), ShapeKind::Ring, ArrowEdge, O + 2)
        .thickness = 4;

    Node& head = UiNode(turn, "Head", {0, 0}, {0, 0});
    // The wedge's apex sits at its node; turned so that its base trails behind the tip, and
    // taller than wide so that it reads as pointing (an even wedge looks the same three ways).
    Node& tip = UiNode(head, "Tip", {-8, 0}, {150, 230});
    tip.SetLocalTurn(-90);
    Decoration(tip, ShapeKind::HexWedge, ArrowInk, O + 2).side = 4;
    // The larger, darker wedge has its apex on the node and lies one layer below the bright one,
    // whose apex is 8 units back. What sticks out is the outline, and the outline's apex is the
    // exact pointing spot.
    Node& tipEdge = UiNode(head, "TipEdge", {0, 0}, {176, 262});
    tipEdge.SetLocalTurn(-90);
    Decoration(tipEdge, ShapeKind::HexWedge, ArrowEdge, O + 1).side = 4;

    Node& dot = UiNode(turn, "Dot", {0, 0}, {56, 56});
    // The dot begins with both scale and opacity at zero, the values arrorDotA starts from. Its
    // own fader lets it fade without touching the rest of the arrow.
    dot.SetLocalScale({0, 0, 1});
    Fader(dot, 0, false, false);
    Decoration(dot, ShapeKind::Circle, White, O + 3);
    Decoration(UiNode(dot, "Glow", {0, 0}, {56, 56}), ShapeKind::Ring, ArrowInk, O + 4).thickness =
        9;
    return root;
}

// An arrow pointing up and to the left at its node, for a tile to look at.
std::unique_ptr<Node> MakeArrowStatic() {
    constexpr int O = TutorialArt::HintOrder;
    auto root = HintRoot("HelperArrowStatic");
    Node& turn = UiNode(*root, "Root", {0, 0}, {0, 0});
    Node& body = UiNode(turn, "Body", {0, 0}, {0, 0});
    body.SetLocalTurn(135);  // the shape below points along +x; this points it up-left
    // The shape lies behind the tip on the negative x side. After the 135 degree turn its centre
    // at (-118, 0) lands near (83, -83), to the lower right. Both edges share the lower layer and
    // both fills the upper one, so no outline crosses the joint of shaft and head.
    Node& shaftEdge = UiNode(body, "ShaftEdge", {-118, 0}, {114, 44});
    Decoration(shaftEdge, ShapeKind::RoundedRect, ArrowEdge, O).cornerRadius = 14;
    Node& shaft = UiNode(body, "Shaft", {-118, 0}, {106, 32});
    Decoration(shaft, ShapeKind::RoundedRect, ArrowInk, O + 1).cornerRadius = 10;
    Node& tipEdge = UiNode(body, "TipEdge", {0, 0}, {150, 196});
    tipEdge.SetLocalTurn(-90);
    Decoration(tipEdge, ShapeKind::HexWedge, ArrowEdge, O).side = 4;
    Node& tip = UiNode(body, "Tip", {-7, 0}, {128, 168});
    tip.SetLocalTurn(-90);
    Decoration(tip, ShapeKind::HexWedge, ArrowInk, O + 1).side = 4;
    return root;
}

Node& BuildCaption(Node& root) {
    constexpr int O = TutorialArt::CaptionOrder;
    Node& box = root.AddChild("HelperBoxCaption");
    // Stretched across the screen, so that a narrow phone narrows the box and its lines.
    box.rect = RectTransform{{0, 1},
                             {1, 1},
                             {0.5f, 1},
                             {0, -TutorialArt::CaptionBelowTop},
                             {-TutorialArt::CaptionMargin, TutorialArt::CaptionHeight}};
    // Opacity zero and inactive: the show timeline raises the opacity but does not activate the
    // box, so its player must.
    Fader(box, 0, false, false);
    box.SetActive(false);
    // Stretches a child over its whole parent. The inset is added to the parent's size, so
    // negative numbers shrink the child.
    const auto fill = [](Node& parent, const char* name, Vec2 pos, Vec2 inset) -> Node& {
        Node& n = parent.AddChild(name);
        n.rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, pos, inset};
        return n;
    };
    Decoration(fill(box, "Shadow", {0, -TutorialArt::CaptionShadowDrop}, {0, 0}),
               ShapeKind::RoundedRect, Color{0, 0, 0, 0.28f}, O)
        .cornerRadius = 56;
    Node& face = fill(box, "Box", {0, 0}, {0, 0});
    Decoration(face, ShapeKind::RoundedRect, BoxFace, O + 1).cornerRadius = 56;
    Sprite& edge =
        Decoration(fill(face, "Edge", {0, 0}, {0, 0}), ShapeKind::RoundedRect, BoxEdge, O + 2);
    edge.cornerRadius = 56;
    edge.thickness = 5;
    // The inset is the total for both sides: 70 leaves 35 units left and right. On a 1080 wide
    // canvas the box is 1080 - 60 = 1020 wide and the text 950.
    Node& text = fill(face, "TextCaption", {0, 0}, {-TutorialArt::CaptionTextInset, -24});
    BoldText(text, {}, TutorialArt::CaptionFontSize, CaptionInk, O + 3);
    box.Player();
    return box;
}

Node& BuildBulb(Node& root) {
    constexpr int O = TutorialArt::BulbOrder;
    constexpr float S = TutorialArt::BulbSize;
    Node& holder = root.AddChild("HelperBulb");
    // Over the bottom bar's right end, clear of the undo and restart buttons on its left.
    holder.rect = RectTransform{{1, 0}, {1, 0}, {0.5f, 0.5f}, {-110, 420}, {S, S}};
    // Three things keep the bulb out of sight at first: opacity zero, scale zero and the inactive
    // flag. All three must be changed before it appears.
    Fader(holder, 0, false, true);
    holder.SetLocalScale({0, 0, 1});
    holder.SetActive(false);

    // The button is a child of the holder so that sliding and wobbling it does not disturb the
    // holder's scale and opacity.
    Node& btn = UiNode(holder, "BtnBulb", {0, 0}, {S, S});
    btn.tag = "BTNBULB";
    btn.button = std::make_unique<Button>();
    Sprite& face = Decoration(btn, ShapeKind::Circle, BulbFace, O);
    face.raycastTarget = true;
    Decoration(UiNode(btn, "Rim", {0, 0}, {S, S}), ShapeKind::Ring, Color{1, 1, 1, 0.6f}, O + 1)
        .thickness = 7;

    Node& bulb = UiNode(btn, "IconBulb", {0, 10}, {90, 100});
    Decoration(UiNode(bulb, "Glow", {0, 10}, {92, 92}), ShapeKind::Circle,
               BulbGlass.WithAlpha(0.35f), O + 1);
    Decoration(UiNode(bulb, "Glass", {0, 12}, {62, 62}), ShapeKind::Circle, BulbGlass, O + 2);
    Decoration(UiNode(bulb, "Neck", {0, -20}, {32, 22}), ShapeKind::Rect, BulbGlass, O + 2);
    Decoration(UiNode(bulb, "Base", {0, -34}, {34, 14}), ShapeKind::RoundedRect, BulbBase, O + 3)
        .cornerRadius = 5;
    Decoration(UiNode(bulb, "Tip", {0, -44}, {20, 10}), ShapeKind::RoundedRect, BulbBase, O + 3)
        .cornerRadius = 5;
    Decoration(UiNode(bulb, "Shine", {-12, 20}, {12, 22}), ShapeKind::Circle, Color{1, 1, 1, 0.8f},
               O + 3);

    // The price is drawn at 44 units: capitals 2 mm tall on the tallest phone shape.
    Node& locked = UiNode(btn, "BGLocked", {0, -S * 0.5f + 6}, {156, 60});
    // The plate is 60 high and centred at y -69, so it hangs 24 units below the button's lower rim
    // at -75. It is drawn above the whole bulb glyph.
    Decoration(locked, ShapeKind::RoundedRect, LockInk, O + 4).cornerRadius = 30;
    CoinIcon(locked, "IconCoin", {-46, 0}, 44, O + 5);
    Node& price = UiNode(locked, "CoinsText", {22, 0}, {96, 56});
    BoldText(price, "499", 44, White, O + 5);
    holder.Player();
    return holder;
}

// The box's show grows it from its first scale to full size along this curve, past 1 on the way.
const Curve& CaptionGrowth() {
    // Both the show timeline and CaptionRoomPx take the curve from here. Using another curve in
    // only one of them would let the box grow over the room kept free for it.
    return NamedCurve("overshoot");
}

std::shared_ptr<Timeline> Make(const char* name, std::vector<Track> tracks) {
    auto tl = NamedTimeline(name);
    for (Track& t : tracks) tl->Add(std::move(t));
    return tl;
}

}  // namespace

// Returns the text with line breaks added, the font size and whether it fits. Words are never
// split and nothing is cut off, so a caption that does not fit still comes back whole with fits
// false. An empty text gives zero lines and counts as fitting. Width must not be negative, since
// it is turned into an unsigned count.
CaptionLayout LayoutCaption(std::string_view Text, float Width) {
    // Greedy word wrap at the big size; a caption that needs a third line is drawn smaller.
    const auto wrap = [Text, Width](int fontSize, CaptionLayout& out) {
        // For a width of 950 at size 52 this is 950 / (0.62 * 52) = 29.4, so 29 characters; at
        // size 49 it is 31. Lengths are counted in bytes, so a character stored as several bytes
        // uses up several places.
        const auto perLine = static_cast<std::size_t>(
            Width / (TutorialArt::CaptionEmPerChar * static_cast<float>(fontSize)));
        // Clears everything left by an earlier pass, because the second call reuses the same
        // layout.
        out = CaptionLayout{"", fontSize, 0, true};
        std::string line;
        std::size_t pos = 0;
        while (pos < Text.size()) {
            // The last word has no space after it; taking the smaller value turns "not found" into
            // the end of the text.
            const std::size_t end = std::min(Text.find(' ', pos), Text.size());
            const std::string_view word = Text.substr(pos, end - pos);
            pos = end + 1;
            // Repeated, leading or trailing spaces give empty words; skipping them collapses each
            // run to a single space.
            if (word.empty()) continue;
            if (word.size() > perLine) out.fits = false;
            // The 1 is the space before the word. With 29 per line, a line of 24 takes a word of 4
            // (24 + 1 + 4 = 29), but a word of 5 starts a new line. An overlong word gets past
            // this test on an empty line and stands there alone.
            if (!line.empty() && line.size() + 1 + word.size() > perLine) {
                // The count is read before it is raised, so the first line gets no break in front
                // of it.
                out.text += (out.lines++ ? "\n" : "") + line;
                line.clear();
            }
            line += (line.empty() ? "" : " ") + std::string(word);
        }
        // The loop stores a line only when the next word overflows it, so the last one is still
        // pending here.
        if (!line.empty()) out.text += (out.lines++ ? "\n" : "") + line;
    };
    CaptionLayout layout;
    wrap(TutorialArt::CaptionFontSize, layout);
    // Only the line count brings in the small size. If the second pass then needs just two lines,
    // the small size is kept.
    if (layout.lines > 2) wrap(TutorialArt::CaptionSmallFontSize, layout);
    layout.fits = layout.fits && layout.lines <= TutorialArt::CaptionMaxLines;
    return layout;
}

void SetCaptionText(Node& HelperBoxCaption, std::string_view Text) {
    Node& label = HelperBoxCaption.Require("Box/TextCaption");
    // The width is read at this moment, so if the screen changes size the caption has to be set
    // again to get new breaks.
    const CaptionLayout layout = LayoutCaption(Text, label.LocalRect().w);
    label.label.Edit().text = layout.text;
    label.label.Edit().fontSize = static_cast<float>(layout.fontSize);
}

float CaptionRoomPx(const Scene& scene) {
    const Node* hud = scene.Find("HUDRoot");
    // Without a HUD or its canvas there is no scale to convert with, so no room is reserved.
    if (!hud || !hud->canvas) return 0;
    const Curve& growth = CaptionGrowth();
    float peak = 1;
    // Finds the curve's highest point from 101 samples. Starting from 1 means the result is never
    // less than the box at full size.
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, growth.Evaluate(i / 100.0f));
    constexpr float from = TutorialArt::CaptionShowFrom;
    // The box grows from its top edge down.
    const float tallest =
        (TutorialArt::CaptionHeight + TutorialArt::CaptionShadowDrop) * (from + (1 - from) * peak);
    // If the curve peaked at 1.1, the scale would reach 0.5 + 0.5 * 1.1 = 1.05 and the box with
    // its shadow (250 + 10) * 1.05 = 273 units. With 250 above and 24 below that makes 547, which
    // the canvas scale turns into pixels.
    return (TutorialArt::CaptionBelowTop + tallest + TutorialArt::CaptionClear) *
           hud->canvas->ScaleFactor();
}

TutorialArtRefs BuildTutorialArt(Scene& scene) {
    Node& hud = scene.Require("HUDRoot");
    Node& root = hud.AddChild("TutorialRoot");
    root.rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

    TutorialArtRefs refs;
    refs.tutorialRoot = &root;
    // The functions themselves are stored, not called. Each later call returns a new tree owned by
    // its caller, who has to attach it to the scene.
    refs.handTemplate = MakeHand;
    refs.arrowTemplate = MakeArrow;
    refs.arrowStaticTemplate = MakeArrowStatic;
    refs.helperBoxCaption = &BuildCaption(root);
    refs.helperBulb = &BuildBulb(root);

    using P = TrackProperty;
    refs.helperBoxCaptionShow =
        Make("QVHelperCaptionShow",
             {Tween("", P::Alpha, {0}, {1}, 0, 0.2f, NamedCurve("easeOut")),
              Tween("", P::Scale, {TutorialArt::CaptionShowFrom, TutorialArt::CaptionShowFrom, 1},
                    {1, 1, 1}, 0, 0.3f, CaptionGrowth())});
    // The box shrinks only to 0.7, as it has faded out by then. The next show sets its own
    // starting scale of 0.5, so the leftover value does no harm.
    refs.helperBoxCaptionHide =
        Make("QVHelperCaptionHide",
             {Tween("", P::Alpha, {1}, {0}, 0, 0.2f, NamedCurve("easeIn")),
              Tween("", P::Scale, {1, 1, 1}, {0.7f, 0.7f, 1}, 0, 0.2f, NamedCurve("easeIn"))});
    // The holder's opacity and scale belong to the lock and the zoom; the button itself slides.
    refs.helperBulbShow = Make("QVHelperBulbShow", {Tween("BtnBulb", P::AnchoredPosition, {260, 0},
                                                          {0, 0}, 0, 0.3f, NamedCurve("easeOut"))});
    // At x 260 the button's left edge is 185 right of the holder's centre, which is 110 from the
    // screen's edge. At full scale the button is therefore 75 units off screen when the slide
    // ends.
    refs.helperBulbHide = Make(
        "QVHelperBulbHide",
        {Tween("BtnBulb", P::AnchoredPosition, {0, 0}, {260, 0}, 0, 0.25f, NamedCurve("easeIn"))});
    Track wobble{"BtnBulb", P::Rotation, {}};
    const float angles[] = {0, 14, -12, 9, -6, 3, 0};
    // Keys are 0.08 s apart, so the wobble lasts 0.48 s. The swings change side and mostly die
    // down from 14 to 3 degrees, and the zero at both ends leaves the button upright.
    for (int i = 0; i < 7; ++i) wobble.keys.push_back({i * 0.08f, {0, 0, angles[i], 0}, {}});
    refs.helperBulbVibrate = Make("QVHelperBulbVibrate", {wobble});

    // Grows to 1.15 at 70 percent of the time, then settles back to full size.
    refs.helperBulbZoom = Curve::Smooth({{0, 0}, {0.7f, 1.15f}, {1, 1}});
    refs.arrowDotX = NamedCurve("easeInOut");
    // The dot is at full size and opacity from 15 to 85 percent of its run, so it appears near the
    // start and vanishes near the tip without popping.
    refs.arrorDotA = Curve::Smooth({{0, 0}, {0.15f, 1}, {0.85f, 1}, {1, 0}});
    return refs;
}

}  // namespace qv
