#pragma once
// Small building blocks shared by the scene content: a node's sprite, an interface node and a
// text label in one call.

#include <memory>

#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace qv {

/// Gives `n` a sprite of the shape, size (local units) and colour, drawn at `order`.
inline Sprite& Shape(Node& n, ShapeKind kind, Vec2 size, Color color, int order = 0) {
    n.sprite = std::make_unique<Sprite>();
    n.sprite->shape = kind;
    n.sprite->size = size;
    n.sprite->color = color;
    n.sprite->sortingOrder = order;
    return *n.sprite;
}

/// An interface child of `parent` anchored at `anchor` (0..1 of the parent), its `pivot` at
/// `pos` (canvas units), of `size`.
inline Node& UiChild(Node& parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
    Node& n = parent.AddChild(name);
    n.rect = RectTransform{anchor, anchor, pivot, pos, size};
    return n;
}

/// An interface child centred on `pos` from the parent's centre.
inline Node& UiCentred(Node& parent, const char* name, Vec2 pos, Vec2 size) {
    return UiChild(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

/// An interface child that fills its parent.
inline Node& UiStretch(Node& parent, const char* name) {
    Node& n = parent.AddChild(name);
    n.rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    return n;
}

/// Gives `n` a text label of the size (canvas units), colour and drawing order.
inline Label& TextLabel(Node& n, float size, Color color, bool bold, int order) {
    n.label = std::make_unique<Label>();
    n.label->fontSize = size;
    n.label->bold = bold;
    n.label->color = color;
    n.label->sortingOrder = order;
    return *n.label;
}

/// A sprite that only decorates: it takes no touches.
inline Sprite& DecoShape(Node& n, ShapeKind kind, Color color, int order) {
    Sprite& s = Shape(n, kind, {}, color, order);
    s.raycastTarget = false;
    return s;
}

}  // namespace qv

#include <string>

#include "engine/anim/Timeline.h"
#include "engine/core/Material.h"
#include "engine/scene/Label.h"
#include "engine/scene/UiParts.h"

namespace qv {

/// An interface child at `pos` (canvas units from its anchor) of `size`.
inline Node& UiRect(Node& parent, std::string name, Vec2 pos, Vec2 size, Vec2 anchor = {0.5f, 0.5f},
                    Vec2 pivot = {0.5f, 0.5f}) {
    Node& n = parent.AddChild(std::move(name));
    n.rect = RectTransform{anchor, anchor, pivot, pos, size};
    return n;
}

/// An interface child that fills its parent.
inline Node& UiFill(Node& parent, std::string name) {
    Node& n = parent.AddChild(std::move(name));
    n.rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    return n;
}

/// A shape that never takes touches, optionally coloured through a shared material.
inline Sprite& UiDeco(Node& n, ShapeKind kind, Color color, std::shared_ptr<Material> mat = {},
                      float radius = 0) {
    Sprite& s = Shape(n, kind, {}, color);
    s.raycastTarget = false;
    s.material = std::move(mat);
    s.cornerRadius = radius;
    return s;
}

inline Label& UiText(Node& n, std::string text, float size, Color color,
                     std::shared_ptr<Material> mat = {}, bool bold = true) {
    n.label = std::make_unique<Label>();
    n.label->text = std::move(text);
    n.label->fontSize = size;
    n.label->bold = bold;
    n.label->color = color;
    n.label->material = std::move(mat);
    return *n.label;
}

inline OpacityGroup& UiGroup(Node& n, float alpha = 1) {
    n.opacity = std::make_unique<OpacityGroup>();
    n.opacity->alpha = alpha;
    return *n.opacity;
}

/// A shared material a theme writes; made in `first` when nothing made it yet.
inline std::shared_ptr<Material> ThemedMat(MaterialLibrary& lib, std::string_view name,
                                           Color first) {
    if (auto m = lib.Find(name)) return m;
    auto m = lib.Get(name);
    m->color = first;
    return m;
}

inline std::shared_ptr<Timeline> NamedTimeline(std::string name) {
    auto t = std::make_shared<Timeline>();
    t->name = std::move(name);
    return t;
}

}  // namespace qv
