#pragma once
// A pool of scene objects made from one template under one parent. Objects are made up front,
// handed out in order and all returned at once, so level changes and slides create nothing.

#include <functional>
#include <memory>
#include <vector>

#include "engine/Vec.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeTemplate.h"

namespace qv {

class ObjectPool {
  public:
    /// Makes `InitialSize` objects from `Template` at the origin under `Parent`, inactive; a
    /// later shortage adds `GrowthSize` more at a time. `Parent` must outlive the pool.
    void Init(NodeTemplate Template, Node& Parent, int InitialSize, int GrowthSize);
    /// The next unused object, moved to the world position, activated; grows when all are in use.
    Node& Get(Vec3 GOPosition);
    /// Deactivates every object, with `ResetParent` back under the pool's parent; the next Get
    /// starts again at the first object.
    void ReleaseAll(bool ResetParent);

    int Size() const { return static_cast<int>(objects_.size()); }
    /// How many objects are handed out.
    int Head() const { return head_; }
    const std::vector<Node*>& Objects() const { return objects_; }
    Node* Parent() const { return parent_; }

  private:
    void Grow(int count);

    NodeTemplate template_;
    Node* parent_ = nullptr;
    int growth_ = 0;
    int head_ = 0;
    std::vector<Node*> objects_;  // owned by the scene tree, never by the pool
};

}  // namespace qv
