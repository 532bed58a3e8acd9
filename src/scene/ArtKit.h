#pragma once
// Small building blocks shared by the scene content: a node's sprite in one call, interface
// nodes placed in their parent's rectangle, decoration that takes no touches, faders, text,
// themed materials, timeline tracks and the coin. Each takes the node first, then what it draws,
// then its colour and its drawing order.

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/anim/Timeline.h"
#include "engine/core/Material.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/UiParts.h"

namespace qv {

/// Gives `n` a sprite of the shape, size (local units) and colour, drawn at `order`.
inline Sprite& Shape(Node& n, ShapeKind kind, Vec2 size, Color color, int order = 0) {
    n.sprite = std::make_unique<Sprite>();
    Sprite& s = n.sprite.Edit();
    s.shape = kind;
    s.size = size;
    s.color = color;
    s.sortingOrder = order;
    return s;
}

/// An interface child at `pos` from its anchor point (canvas units), `size` big.
inline Node& UiNode(Node& parent, std::string name, Vec2 pos, Vec2 size, Vec2 anchor = {0.5f, 0.5f},
                    Vec2 pivot = {0.5f, 0.5f}) {
    Node& n = parent.AddChild(std::move(name));
    n.rect = RectTransform{anchor, anchor, pivot, pos, size};
    return n;
}

/// An interface child that fills its parent's rectangle.
inline Node& FillParent(Node& parent, std::string name, Vec2 pivot = {0.5f, 0.5f}) {
    Node& n = parent.AddChild(std::move(name));
    n.rect = RectTransform{{0, 0}, {1, 1}, pivot, {0, 0}, {0, 0}};
    return n;
}

/// A sprite that is only seen: touches pass through it. `mat`, when given, colours it in place
/// of `color` (a theme's shared material); `radius` rounds a rounded rectangle's corners.
inline Sprite& Decoration(Node& n, ShapeKind kind, Color color, int order = 0,
                          std::shared_ptr<Material> mat = {}, float radius = 0) {
    Sprite& s = Shape(n, kind, {}, color, order);
    s.raycastTarget = false;
    s.material = std::move(mat);
    s.cornerRadius = radius;
    return s;
}

/// An opacity group at `alpha`. A group that is not `interactable` keeps the buttons under it
/// from taking presses; one that does not `blocksRaycasts` lets touches through to what is
/// below it.
inline OpacityGroup& Fader(Node& n, float alpha = 1, bool interactable = true,
                           bool blocksRaycasts = true) {
    n.opacity = std::make_unique<OpacityGroup>(OpacityGroup{alpha, interactable, blocksRaycasts});
    return n.opacity.Edit();
}

/// A bold label (the interface's usual text) in `color`, drawn at `order`; `mat`, when given,
/// colours it in place of `color`.
inline Label& BoldText(Node& n, std::string text, float size, Color color, int order = 0,
                       std::shared_ptr<Material> mat = {}) {
    n.label = std::make_unique<Label>();
    Label& l = n.label.Edit();
    l.text = std::move(text);
    l.fontSize = size;
    l.bold = true;
    l.color = color;
    l.sortingOrder = order;
    l.material = std::move(mat);
    return l;
}

/// A shared material a theme writes; made in `first` when nothing made it yet, while one that
/// exists already keeps the colour its owner gave it.
inline std::shared_ptr<Material> ThemedMat(MaterialLibrary& lib, std::string_view name,
                                           Color first) {
    if (auto m = lib.Find(name)) return m;
    auto m = lib.Get(name);
    m->SetMainColor(first);
    return m;
}

inline std::shared_ptr<Timeline> NamedTimeline(std::string name) {
    auto t = std::make_shared<Timeline>();
    t->name = std::move(name);
    return t;
}

/// A track of `property` on the node at `path` through `keys` (time, value), every step eased
/// by `ease` (linear when empty).
inline Track Keys(std::string path, TrackProperty property,
                  std::initializer_list<std::pair<float, TrackValue>> keys,
                  const Curve& ease = {}) {
    Track t{std::move(path), property, {}};
    for (const auto& [time, value] : keys) t.keys.push_back({time, value, ease});
    return t;
}

/// Key values: an even scale, an alpha, an interface position, a turn about the view axis.
inline TrackValue ScaleKey(float s) {
    return {s, s, 1, 0};
}
inline TrackValue AlphaKey(float a) {
    return {a, 0, 0, 0};
}
inline TrackValue PosKey(float x, float y) {
    return {x, y, 0, 0};
}
inline TrackValue TurnKey(float degrees) {
    return {0, 0, degrees, 0};
}

/// The golds every coin of the game is drawn in.
namespace Palette {
inline constexpr Color CoinGold = Color::Hex(0xFFC93C);
inline constexpr Color CoinEdge = Color::Hex(0xE0961A);
inline constexpr Color CoinDeep = Color::Hex(0xC9760F);
}  // namespace Palette

/// The coin: a gold rim, a face with a hexagon stamp and a glint, filling `n`'s rectangle at
/// `order`; `stampLine` is the stamp's line width in canvas units.
inline void CoinArt(Node& n, int order = 0, float stampLine = 5) {
    Decoration(FillParent(n, "Rim"), ShapeKind::Circle, Palette::CoinEdge, order);
    Node& face = UiNode(n, "Face", {0, 2}, {0, 0});
    face.rect.Edit().anchorMin = {0.1f, 0.1f};
    face.rect.Edit().anchorMax = {0.9f, 0.9f};
    Decoration(face, ShapeKind::Circle, Palette::CoinGold, order);
    Node& stamp = FillParent(face, "Stamp");
    stamp.rect.Edit().anchorMin = {0.24f, 0.28f};
    stamp.rect.Edit().anchorMax = {0.76f, 0.72f};
    Decoration(stamp, ShapeKind::Hexagon, Palette::CoinDeep, order).thickness = stampLine;
    Node& glint = FillParent(face, "Glint");
    glint.rect.Edit().anchorMin = {0.18f, 0.56f};
    glint.rect.Edit().anchorMax = {0.46f, 0.8f};
    glint.SetLocalTurn(35);
    Decoration(glint, ShapeKind::Circle, Color{1, 1, 1, 0.55f}, order);
}

/// The coin `d` across at `pos`, drawn at `order`.
inline Node& CoinIcon(Node& parent, std::string name, Vec2 pos, float d, int order) {
    Node& coin = UiNode(parent, std::move(name), pos, {d, d});
    CoinArt(coin, order, std::max(2.0f, d * 0.06f));
    return coin;
}

}  // namespace qv
