#pragma once
// World nodes drawn as one shape, for render tests.

#include <memory>

#include "engine/scene/Node.h"

namespace qv::test {

/// A child of `parent` at `at` drawing `shape` in colour `c`.
inline Node& AddShape(Node& parent, const char* name, Vec3 at, ShapeKind shape, Color c) {
    Node& n = parent.AddChild(name);
    n.SetLocalPosition(at);
    n.sprite = std::make_unique<Sprite>();
    n.sprite.Edit().shape = shape;
    n.sprite.Edit().color = c;
    return n;
}

}  // namespace qv::test
