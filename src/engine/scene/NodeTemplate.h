#pragma once
// A template of scene content: a function that makes one fresh object (a board cell, a tile).
// Pools and flights copy objects through it without knowing what the art looks like.

#include <functional>
#include <memory>

#include "engine/scene/Node.h"

namespace qv {

/// Makes one object of a template.
using NodeTemplate = std::function<std::unique_ptr<Node>()>;

}  // namespace qv
