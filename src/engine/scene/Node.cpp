/*
 * Keeps the scene tree: who owns whom, which nodes are active, where each one sits and when it
 * last changed. Tree edits pass through AddChild and Detach, which keep the child list and its
 * parallel list of active flags in step. Placement runs from PlaceRect through PlacementIn to
 * LocalMatrix, and WorldMatrix multiplies those up the parents. The setters here finish in Changed
 * or a part's Edit, so a walk can pass over subtrees whose stamp is old.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/anim/TimelinePlayer.h"
#include "engine/scene/HorizontalLayout.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/WalkMemo.h"

namespace qv {

// The moving parts and the destructor are set up here because their types are complete only in
// this source. The parts merely store the node's address, so it does not matter that the name is
// not yet built.
Node::Node(std::string name)
    : player(*this), particles(*this), scroll(*this), name_(std::move(name)) {}
Node::~Node() = default;

WalkMemo& Node::Memo() const {
    if (!memo_) memo_ = std::make_unique<WalkMemo>();
    return *memo_;
}

void Node::SetLocalPosition(Vec3 position) {
    localPosition_ = position;
    Changed();
}

void Node::SetLocalEuler(Vec3 degrees) {
    localEuler_ = degrees;
    Changed();
}

void Node::SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    Changed();
}

// Setting the flag it already has leaves both counters alone, so remembered walks stay valid. A
// real change must also reach the parent's copy of the flag, which walks read instead of the
// child.
void Node::SetActive(bool active) {
    if (active == active_) return;
    ++treeChanges_;
    Changed();
    active_ = active;
    if (!parent_) return;
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) parent_->childrenActive_[i] = active;
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_) return false;
    return true;
}

Node& Node::AddChild(std::string name) {
    return AddChild(std::make_unique<Node>(std::move(name)));
}

Node& Node::AddChild(std::unique_ptr<Node> child, int index) {
    ++treeChanges_;
    child->parent_ = this;
    // The child as well: what a walk remembers of it is from where it was.
    child->changedIn_ = 0;
    // Changed stops at the first node already stamped with this epoch. A child made in this epoch
    // carries that stamp from its constructor, so without the zero above the climb would end
    // before it reached the new parent.
    child->Changed();
    Node& ref = *child;
    const std::uint8_t active = ref.active_;
    if (index < 0 || index >= static_cast<int>(children_.size())) {
        children_.push_back(std::move(child));
        childrenActive_.push_back(active);
    } else {
        children_.insert(children_.begin() + index, std::move(child));
        childrenActive_.insert(childrenActive_.begin() + index, active);
    }
    return ref;
}

std::unique_ptr<Node> Node::Detach() {
    if (!parent_) return nullptr;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<Node>& c) { return c.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    // The flag's position is worked out from the iterator, so this has to come before the erase
    // that invalidates it. The owner was moved out already, so that erase drops an empty slot and
    // destroys nothing.
    parent_->childrenActive_.erase(parent_->childrenActive_.begin() + (it - siblings.begin()));
    siblings.erase(it);
    ++treeChanges_;
    parent_->Changed();
    parent_ = nullptr;
    return self;
}

void Node::SetParent(Node& parent, bool keepWorld) {
    // Read while the old parents are still attached. Only the position is put back later; rotation
    // and scale are kept as local values and so follow the new parent.
    const Vec3 world = WorldPosition();
    std::unique_ptr<Node> self = Detach();
    if (!self) return;  // a root cannot be moved under anything
    parent.AddChild(std::move(self));
    if (keepWorld) SetWorldPosition(world);
}

// On true the child and everything it owns are gone, and the caller's reference is dead. A
// grandchild or a stranger is refused.
bool Node::DestroyChild(Node& child) {
    if (child.parent_ != this) return false;
    child.Detach();  // the returned owner goes out of scope here
    return true;
}

int Node::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    Node* p = parent_;
    std::unique_ptr<Node> self = Detach();
    // The list is already one shorter here, so the index is the final place. With three siblings,
    // index 5 becomes 2, which equals the remaining count and makes AddChild append.
    index = std::clamp(index, 0, static_cast<int>(p->children_.size()));
    p->AddChild(std::move(self), index);
}

// An empty path gives this node itself, and empty parts are skipped, so "a//b" finds the same as
// "a/b". Among children of the same name the first wins, and inactive nodes are found too.
Node* Node::Find(std::string_view path) const {
    const Node* n = this;
    while (!path.empty() && n) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (const auto& c : n->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        n = next;
    }
    return const_cast<Node*>(n);
}

Node& Node::Require(std::string_view path) const {
    if (Node* n = Find(path)) return *n;
    throw SceneError("no node at path \"" + std::string(path) + "\" below \"" + Path() + "\"");
}

std::string Node::Path() const {
    // The root adds nothing, so a path starts with the name below it and is written the way Find
    // on the root reads it.
    if (!parent_) return {};
    std::string up = parent_->Path();
    return up.empty() ? name_ : up + "/" + name_;
}

Rect Node::ParentRect() const {
    return parent_ ? parent_->LocalRect() : Rect{};
}

// Where the pivot sits in the parent's units, and the rectangle's size, for an interface node.
static void PlaceRect(const RectTransform& rt, const Rect& pr, Vec2& pivotPos, Vec2& size) {
    // The anchors mark out a span of the parent, and sizeDelta is added to it. In a parent 1080
    // wide, anchors 0 to 1 with a delta of -40 give a width of 1040.
    const Vec2 amin{pr.x + rt.anchorMin.x * pr.w, pr.y + rt.anchorMin.y * pr.h};
    const Vec2 amax{pr.x + rt.anchorMax.x * pr.w, pr.y + rt.anchorMax.y * pr.h};
    size = {amax.x - amin.x + rt.sizeDelta.x, amax.y - amin.y + rt.sizeDelta.y};
    pivotPos = {amin.x + (amax.x - amin.x) * rt.pivot.x + rt.anchoredPosition.x,
                amin.y + (amax.y - amin.y) * rt.pivot.y + rt.anchoredPosition.y};
}

Affine Node::LocalMatrix() const {
    if (canvas) {
        const float s = canvas->ScaleFactor();
        // Canvas units have their origin mid-screen, so they are scaled to pixels and then shifted
        // by half the screen. The node's own position, angles and scale play no part.
        return Affine::Translate({canvas->screenSize.x * 0.5f, canvas->screenSize.y * 0.5f, 0}) *
               Affine::Scale({s, s, 1});
    }
    return Affine::Trs(LocalPositionIn(rect ? ParentRect() : Rect{}), localEuler_, localScale_);
}

Vec3 Node::LocalPositionIn(const Rect& parentRect) const {
    Vec3 position;
    Rect rect;
    PlacementIn(parentRect, position, rect);
    return position;
}

void Node::PlacementIn(const Rect& parentRect, Vec3& position, Rect& own) const {
    if (canvas) {
        const Vec2 s = canvas->Size();
        position = localPosition_;
        own = {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
    } else if (rect) {
        Vec2 pivotPos, size;
        PlaceRect(*rect, parentRect, pivotPos, size);
        position = {pivotPos.x, pivotPos.y, localPosition_.z};
        // The rectangle is shifted so that the pivot is the origin: pivot (0, 0.5) with size 200
        // by 100 gives x 0, y -50.
        own = {-rect->pivot.x * size.x, -rect->pivot.y * size.y, size.x, size.y};
    } else {
        const Vec2 s = sprite ? sprite->size : label ? label->size : Vec2{};
        position = localPosition_;
        own = {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
    }
}

Affine Node::WorldMatrix() const {
    // A canvas ends the climb, since its matrix already leads to screen pixels and must not be
    // moved by its parents.
    if (canvas || !parent_) return LocalMatrix();
    return parent_->WorldMatrix() * LocalMatrix();
}

bool Node::InCanvas() const {
    for (const Node* n = this; n; n = n->parent_)
        if (n->canvas) return true;
    return false;
}

Rect Node::LocalRect() const {
    return LocalRectIn(rect ? ParentRect() : Rect{});
}

Rect Node::LocalRectIn(const Rect& parentRect) const {
    Vec3 position;
    Rect rect;
    PlacementIn(parentRect, position, rect);
    return rect;
}

void Node::SetWorldPosition(Vec3 world) {
    const Vec3 local = parent_ ? parent_->WorldMatrix().Inverse().Apply(world) : world;
    if (rect) {
        Vec2 pivotPos, size;
        PlaceRect(*rect, ParentRect(), pivotPos, size);
        RectTransform& r = rect.Edit();
        // The pivot position already contains the anchored one, so only the difference is added. A
        // pivot at 100 meant for 130 turns an anchored 20 into 50.
        r.anchoredPosition.x += local.x - pivotPos.x;
        r.anchoredPosition.y += local.y - pivotPos.y;
        SetLocalPosition({localPosition_.x, localPosition_.y, local.z});
    } else {
        SetLocalPosition(local);
    }
}

void Node::SetSize(Vec2 size) {
    if (rect) {
        const Rect pr = ParentRect();
        // The reverse of PlaceRect: the part of the size that the anchors span is taken off. It
        // holds for the parent's present size; with stretched anchors the node resizes again when
        // the parent does.
        rect.Edit().sizeDelta = {size.x - (rect->anchorMax.x - rect->anchorMin.x) * pr.w,
                                 size.y - (rect->anchorMax.y - rect->anchorMin.y) * pr.h};
    } else if (sprite) {
        sprite.Edit().size = size;
    } else if (label) {
        label.Edit().size = size;
    }
}

void Node::SetColor(Color c) {
    if (sprite)
        sprite.Edit().color = c;
    else if (label)
        label.Edit().color = c;
}

// Only the first part present is written, so on a node with an opacity group the sprite's or
// label's own alpha is left as it was.
void Node::SetAlpha(float alpha) {
    if (opacity)
        opacity.Edit().alpha = alpha;
    else if (sprite)
        sprite.Edit().color.a = alpha;
    else if (label)
        label.Edit().color.a = alpha;
}

TimelinePlayer& Node::Player() {
    // Assigning through MovingPart counts as a tree change, so walks that look for players learn
    // of the new one.
    if (!player) player = std::make_unique<TimelinePlayer>(*this);
    return *player;
}

}  // namespace qv
