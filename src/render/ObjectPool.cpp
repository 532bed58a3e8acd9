/*
 * Keeps objects in one list split by head_: entries before it are in use, the rest are free, and
 * growing only appends pointers, so nodes already handed out stay where they are.
 */
#include "render/ObjectPool.h"

#include <algorithm>

namespace qv {

void ObjectPool::Init(NodeTemplate Template, Node& Parent, int InitialSize, int GrowthSize) {
    template_ = std::move(Template);
    parent_ = &Parent;
    // At least 1, since Get indexes the list right after growing and a growth of 0 would leave it
    // out of range.
    growth_ = std::max(1, GrowthSize);
    head_ = 0;
    objects_.clear();
    Grow(InitialSize);
}

void ObjectPool::Grow(int count) {
    for (int i = 0; i < count; ++i) {
        Node& n = parent_->AddChild(template_());
        n.SetLocalPosition({});
        n.SetLocalEuler({});
        if (n.opacity) n.opacity.Edit().alpha = 0;
        n.SetActive(false);
        objects_.push_back(&n);
    }
}

Node& ObjectPool::Get(Vec3 GOPosition) {
    if (head_ >= Size()) Grow(growth_);
    Node& n = *objects_[static_cast<std::size_t>(head_++)];
    if (n.opacity) n.opacity.Edit().alpha = 0;
    n.SetWorldPosition(GOPosition);
    n.SetActive(true);
    return n;
}

void ObjectPool::ReleaseAll(bool ResetParent) {
    for (Node* n : objects_) {
        n->SetActive(false);
        if (ResetParent && n->Parent() != parent_) n->SetParent(*parent_);
    }
    head_ = 0;
}

}  // namespace qv
