#pragma once
// Small building blocks shared by the scene content: a node's sprite in one call.

#include <memory>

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

}  // namespace qv
