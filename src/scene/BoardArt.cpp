#include "scene/BoardArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "engine/anim/Timeline.h"
#include "engine/anim/TimelinePlayer.h"
#include "levels/BoardFit.h"
#include "scene/ArtKit.h"
#include "scene/ThemeTable.h"

namespace qv {

namespace {

constexpr float W = BoardArt::OuterWidth;
constexpr float H = BoardArt::OuterHeight;
constexpr float FaceW = W * BoardArt::FaceScale;
constexpr float FaceH = H * BoardArt::FaceScale;
constexpr float Gap = TileSteps::gapScaled;  // between neighbouring slots
constexpr float ShadowDrop = 0.06f;          // the tile's shadow falls this far below it
constexpr float WedgeGap = 0.045f;           // between neighbouring slices
constexpr float WedgeMargin = 0.035f;        // between the slices and the face's edge
constexpr Color TileFaceEdge = Color::Hex(0xC3CBE3);
constexpr Color CoverMark = Color::Hex(0x6F86D6);
constexpr Color LockMetal = Color::Hex(0xF2F4FA);
constexpr Color TargetRing = Color::Hex(0xFFD95A);

Node& Part(Node& parent, const char* name, bool active = true) {
    Node& n = parent.AddChild(name);
    n.SetActive(active);
    return n;
}

// A slight shake about the tile's centre: the tap found nothing to merge.
std::shared_ptr<Timeline> RefusalShake() {
    auto tl = NamedTimeline(BoardArt::RefusalTimeline);
    Track shake{"Inner", TrackProperty::Rotation, {}};
    const float times[] = {0.0f, 0.06f, 0.14f, 0.22f, 0.3f, 0.36f};
    const float degrees[] = {0.0f, 9.0f, -8.0f, 5.0f, -2.0f, 0.0f};
    for (int i = 0; i < 6; ++i) shake.keys.push_back({times[i], {0, 0, degrees[i], 0}, {}});
    tl->Add(std::move(shake));
    return tl;
}

void AddBase(Node& inner) {
    // The base node draws the drop shadow; the face and its bevel sit above it.
    Node& base = Part(inner, "Base");
    base.SetLocalPosition({0, -ShadowDrop, 0});
    Shape(base, ShapeKind::Hexagon, {FaceW, FaceH}, Color{0, 0, 0, 0.3f});
    Node& face = Part(base, "Face");
    face.SetLocalPosition({0, ShadowDrop, 0});
    Shape(face, ShapeKind::Hexagon, {FaceW, FaceH}, BoardArt::TileFace);
    Node& bevel = Part(face, "Bevel");
    Shape(bevel, ShapeKind::Hexagon, {FaceW, FaceH}, TileFaceEdge).thickness = 0.04f;
}

// The unit vector from the tile's centre through the middle of side k (1 = top, clockwise).
Vec3 SideNormal(int k, float length) {
    const float angle =
        (90.0f - 60.0f * static_cast<float>(k - 1)) * std::numbers::pi_v<float> / 180.0f;
    return {std::cos(angle) * length, std::sin(angle) * length, 0};
}

constexpr float WedgeScale() {
    return (FaceH * 0.5f - WedgeMargin - WedgeGap) / (FaceH * 0.5f);
}

// Where a mark sits inside its wedge: the wedge's centroid, two thirds of the way out.
constexpr float MarkDistance = FaceH * 0.5f * WedgeScale() * 0.62f;

// A wedge of side k shrunk by `inset` about the centroid of its parent's wedge (two thirds of
// the apothem out), `drop` lower.
void InsetWedge(Node& parent, const char* name, int k, float inset, float drop, Color color) {
    const float scale = WedgeScale();
    Node& n = Part(parent, name);
    const Vec3 toCentroid = SideNormal(k, FaceH * 0.5f * scale * (2.0f / 3.0f) * (1 - inset));
    n.SetLocalPosition({toCentroid.x, toCentroid.y + drop, 0});
    Shape(n, ShapeKind::HexWedge, {FaceW * scale * inset, FaceH * scale * inset}, color).side = k;
}

// The joker's card, under its star: a gold wedge with the slice's own magenta inset. Made
// the first time the slice is a joker, so ordinary slices carry no idle node for it.
Node& AddJokerRim(Node& slice, int k) {
    Node& rim = Part(slice, "JokerRim");
    Shape(rim, ShapeKind::HexWedge, {FaceW * WedgeScale(), FaceH * WedgeScale()},
          BoardArt::JokerGold)
        .side = k;
    InsetWedge(rim, "Inner", k, 0.8f, 0, Color{});
    return rim;
}

// The mark of one colour code, drawn for the top side (outward is +y) and turned to side k.
// Each is small and in a shade of its slice, so colour reads first and the shape second. The
// mark node is itself the shape, one few-cornered polygon (the star adds a second): a board of
// many tiles walks, draws and, in the sliding copies, clips each of them every frame.
Node& AddMark(Node& slice, int k, int code, float size = 1) {
    // A triangle's apex lies at its node; its centroid is two thirds of its height away.
    constexpr float ArrowW = 0.48f, StarW = 0.46f, Tall = 0.8660254f * (1.0f / 3.0f);
    Node& mark = Part(slice, BoardArt::MarkName(code));
    // Outward is +y: the arrowhead's apex sits above its centroid, the star's below.
    const float shift = code == 1 || code == 2 ? 0.0f : code == 4 ? ArrowW * Tall : -StarW * Tall;
    mark.SetLocalPosition(SideNormal(k, MarkDistance + shift * size));
    mark.SetLocalTurn(-60.0f * static_cast<float>(k - 1));
    mark.SetLocalScale({size, size, 1});
    switch (code) {
        case 1:  // a dot: at its size a small hexagon reads round and has fewer corners
            Shape(mark, ShapeKind::Hexagon, {0.19f, 0.19f * 0.8660254f}, Color{});
            break;
        case 2:  // bar along the side
            Shape(mark, ShapeKind::Rect, {0.3f, 0.075f}, Color{});
            break;
        case 4:  // an arrowhead pointing out
            Shape(mark, ShapeKind::HexWedge, {ArrowW, ArrowW * 0.8660254f}, Color{}).side = 4;
            break;
        default: {  // the joker: a six-pointed star of two triangles inside the gold rim
            Shape(mark, ShapeKind::HexWedge, {StarW, StarW * 0.8660254f}, BoardArt::JokerStar)
                .side = 1;
            Node& up = Part(mark, "Up");
            up.SetLocalPosition({0, 2 * StarW * Tall, 0});
            Shape(up, ShapeKind::HexWedge, {StarW, StarW * 0.8660254f}, BoardArt::JokerStar).side =
                4;
            break;
        }
    }
    return mark;
}

// Light slices carry a darker mark, dark ones a lighter one: the same hue either way.
Color MarkInk(Color c) {
    const float luma = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    const Color ink = luma > 0.35f ? Scaled(c, 0.58f) : Color{0.85f, 0.88f, 0.95f, 0.9f};
    return ink.WithAlpha(c.a);
}

// An empty place: a recessed socket, one shape shaded from its lip at the face's edge, where
// the rim's shadow falls, to a lighter floor at the centre. It is drawn for the top side with a
// gradient running outward and turned to side k, so every socket is lit alike.
void AddSocket(Node& face, int k) {
    const float scale = WedgeScale();
    Node& socket = Part(face, ("Socket" + std::to_string(k)).c_str());
    socket.SetLocalPosition(SideNormal(k, WedgeGap));
    socket.SetLocalTurn(-60.0f * static_cast<float>(k - 1));
    Sprite& s =
        Shape(socket, ShapeKind::HexWedge, {FaceW * scale, FaceH * scale}, BoardArt::SocketRim);
    // The wedge spans the upper half of its box: the box's lower edge lies as far past the
    // floor's shade as the lip lies before it.
    s.gradient = true;
    s.colorBottom = Lerp(BoardArt::SocketRim, BoardArt::SocketFloor, 2.0f);
}

// Slice k lies against side k; each wedge is pushed out along its side's normal so that
// neighbouring slices part by a thin line of the face, and shrunk so it stays on the face.
void AddSlices(Node& inner) {
    Node& face = inner.Require("Base/Face");
    const float scale = WedgeScale();
    for (int k = 1; k <= 6; ++k) {
        AddSocket(face, k);
        Node& slice = Part(inner, ("Slice" + std::to_string(k)).c_str());
        slice.SetLocalPosition(SideNormal(k, WedgeGap));
        Shape(slice, ShapeKind::HexWedge, {FaceW * scale, FaceH * scale}, Color{}).side = k;
    }
}

void AddCover(Node& inner, MaterialLibrary& materials) {
    // The cap's own colour stays white so fades can run on it; its tint is the material's.
    Node& cover = Part(inner, "Cover", false);
    Shape(cover, ShapeKind::Hexagon, {FaceW, FaceH}, Color{}).material =
        materials.Get("hexCoverMat");
    Node& mark = Part(cover, "Mark");
    Shape(mark, ShapeKind::Hexagon, {FaceW * 0.42f, FaceH * 0.42f}, CoverMark).thickness = 0.06f;
    Node& dot = Part(cover, "Dot");
    Shape(dot, ShapeKind::Hexagon, {FaceW * 0.13f, FaceH * 0.13f}, CoverMark);
}

// A small padlock on a dark disc.
void AddFixed(Node& inner, MaterialLibrary& materials) {
    Node& fixed = Part(inner, "Fixed", false);
    Shape(fixed, ShapeKind::Circle, {0.6f, 0.6f}, Color{}).material = materials.Get("hexFixedMat");
    Node& shackle = Part(fixed, "Shackle");
    shackle.SetLocalPosition({0, 0.075f, 0});
    Shape(shackle, ShapeKind::Ring, {0.22f, 0.26f}, LockMetal).thickness = 0.045f;
    Node& body = Part(fixed, "Body");
    body.SetLocalPosition({0, -0.06f, 0});
    Shape(body, ShapeKind::RoundedRect, {0.32f, 0.24f}, LockMetal).cornerRadius = 0.05f;
    Node& hole = Part(body, "Keyhole");
    hole.SetLocalPosition({0, 0.01f, 0});
    Shape(hole, ShapeKind::Circle, {0.07f, 0.07f}, Color{0.1f, 0.1f, 0.15f, 1});
}

std::unique_ptr<Node> Tile(MaterialLibrary& materials) {
    auto tile = std::make_unique<Node>("HexInner");
    Node& inner = Part(*tile, "Inner");
    AddBase(inner);
    AddSlices(inner);
    Node& border = Part(inner, "SliceBorder", false);
    Shape(border, ShapeKind::Hexagon, {FaceW, FaceH}, Color{}).thickness = 0.06f;
    AddCover(inner, materials);
    AddFixed(inner, materials);
    Node& top = Part(inner, "TopMergeComplete", false);
    Shape(top, ShapeKind::Hexagon, {FaceW, FaceH}, Color{});
    // The player keeps the refusal shake as its timeline, ready to replay.
    TimelinePlayer& player = tile->Player();
    player.Play(RefusalShake(), WrapMode::None);
    player.Stop();
    return tile;
}

// Parts made after the tile draw in the slice's order and, in a sliding copy, inside its masks.
Node& DrawnLike(Node& made, const Node& slice) {
    if (made.sprite) {
        made.sprite.Edit().mask = slice.sprite->mask;
        made.sprite.Edit().sortingOrder = slice.sprite->sortingOrder;
    }
    for (const auto& c : made.Children()) DrawnLike(*c, slice);
    return made;
}

void MaskAll(Node& n) {
    if (n.sprite) {
        n.sprite.Edit().mask = MaskInteraction::VisibleInsideMask;
        n.sprite.Edit().sortingOrder += BoardArt::ProxyOrder;
    }
    for (const auto& c : n.Children()) MaskAll(*c);
}

}  // namespace

CellParts FindCellParts(Node& cell) {
    return {&cell.Require(BoardArt::PartOuter), &cell.Require(BoardArt::PartOuterHighlight),
            &cell.Require(BoardArt::PartMaskTool), &cell.Require(BoardArt::PartMaskProxy)};
}

std::unique_ptr<Node> MakeCell(MaterialLibrary& materials) {
    auto cell = std::make_unique<Node>("HexOuter");
    Node& outer = Part(*cell, BoardArt::PartOuter);
    Shape(outer, ShapeKind::Hexagon, {W, H}, Color{}).material = materials.Get("hexOuterMat");

    Node& highlight = Part(*cell, BoardArt::PartOuterHighlight, false);
    Shape(highlight, ShapeKind::Hexagon, {W, H}, Color{}).material =
        materials.Get("hexOuterHighlightMat");
    Node& rim = Part(highlight, "Rim");
    Shape(rim, ShapeKind::Hexagon, {W, H}, Color{1, 1, 1, 0.8f}).thickness = 0.06f;

    Node& target = Part(*cell, BoardArt::PartMaskTool, false);
    Shape(target, ShapeKind::Hexagon, {W + 0.06f, H + 0.06f}, TargetRing, BoardArt::MaskToolOrder)
        .thickness = 0.09f;

    // Wide enough that the masks of neighbouring cells meet across the gap.
    Node& proxyMask = Part(*cell, BoardArt::PartMaskProxy, false);
    Shape(proxyMask, ShapeKind::Hexagon, {W + Gap * 1.1547f, H + Gap}, Color{});
    proxyMask.mask = std::make_unique<Mask>();
    proxyMask.mask.Edit().scope = Mask::Scope::Global;
    return cell;
}

const char* BoardArt::MarkName(int ClrBit) {
    switch (ClrBit) {
        case 1:
            return "Mark1";
        case 2:
            return "Mark2";
        case 4:
            return "Mark4";
        default:
            return "Mark8";
    }
}

void DressSlice(Node& slice, int ClrBit, Color c) {
    slice.SetColor(c);
    // Only the mark of the slice's own code is kept: the walk and the draw pay for every node.
    const std::string_view wanted = BoardArt::MarkName(ClrBit);
    for (int code : {1, 2, 4, 8}) {
        if (BoardArt::MarkName(code) == wanted) continue;
        if (Node* other = slice.Find(BoardArt::MarkName(code))) slice.DestroyChild(*other);
    }
    Node* joker = slice.Find("JokerRim");
    if (!joker && ClrBit == 8) joker = &DrawnLike(AddJokerRim(slice, slice.sprite->side), slice);
    if (joker) {
        joker->SetActive(ClrBit == 8);
        joker->Require("Inner").SetColor(c.WithAlpha(1));
    }
    // Made after the rim, so the star draws over it.
    Node* mark = slice.Find(wanted);
    if (!mark) mark = &DrawnLike(AddMark(slice, slice.sprite->side, ClrBit), slice);
    if (ClrBit != 8) mark->SetColor(MarkInk(c));  // the joker's star is its own
}

void MarkWholeTile(Node& face, float width, int ClrBit, Color c, float markSize) {
    Node* marks = face.Find("Marks");
    if (!marks) {
        marks = &Part(face, "Marks");
        const float scale = width / FaceW;
        marks->SetLocalScale({scale, scale, 1});
        for (int k = 1; k <= 6; ++k) AddMark(*marks, k, ClrBit, markSize);
    }
    if (ClrBit == 8) return;
    for (const auto& mark : marks->Children()) mark->SetColor(MarkInk(c));
}

std::unique_ptr<Node> MakeTile(MaterialLibrary& materials) {
    return Tile(materials);
}

std::unique_ptr<Node> MakeTileProxy(MaterialLibrary& materials) {
    std::unique_ptr<Node> proxy = Tile(materials);
    proxy->SetName("HexInnerProxy");
    MaskAll(*proxy);
    return proxy;
}

}  // namespace qv
