#pragma once
// A scene node: a name, a tag, an active flag, ordered children it owns, a transform and the
// optional parts that make it draw, animate or take touches. The set of parts is closed, so they
// are plain optional members rather than a component registry.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vec.h"
#include "engine/core/Affine.h"
#include "engine/core/Color.h"
#include "engine/scene/Label.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/UiParts.h"

namespace qv {

class TimelinePlayer;
class ParticleEffect;
class ScrollView;
struct HorizontalLayout;
struct WalkMemo;

/// A path that names no node; the message names the path and where the lookup started.
class SceneError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Node {
    // Laid out for the walks that read every node each frame: the flag, the change stamp and the
    // children lead, with the parts the engine's walk looks for (what moves by itself) beside
    // them, so that walk reads one stretch of each node; the transform and the drawn parts
    // follow, names come last.
    bool active_ = true;
    /// The change epoch (see EndChangeEpoch) of the last change to this node or any below it.
    std::uint64_t changedIn_ = changeEpoch_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    // Each child's active flag, kept beside the list, so a walk passes over switched-off
    // children (often a third of a board's nodes) without fetching them.
    std::vector<std::uint8_t> childrenActive_;

  public:
    /// Owns one of the parts that move by themselves. Giving a node one, or taking it away,
    /// counts as a change of the tree (see TreeChanges), so a walk that looks for such parts
    /// can tell whether what it found still stands.
    template <class T>
    class MovingPart : std::unique_ptr<T> {
        using Owner = std::unique_ptr<T>;

      public:
        explicit MovingPart(Node& node) : node_(&node) {}
        MovingPart& operator=(Owner part) {
            Owner::operator=(std::move(part));
            ++treeChanges_;
            node_->Changed();
            return *this;
        }
        using Owner::get;
        using Owner::operator*;
        using Owner::operator->;
        using Owner::operator bool;
        friend bool operator==(const MovingPart& part, std::nullptr_t) { return !part; }

      private:
        Node* node_;
    };

    /// A part that changes how the node draws. Anyone may read it; it is changed only by
    /// assignment or through Edit, both of which mark the node changed (see ChangedSince), so a
    /// walk can pass over every node below which nothing changed.
    template <class T, class Holder = std::unique_ptr<T>>
    class Part {
      public:
        explicit Part(Node& node) : node_(&node) {}
        Part(const Part&) = delete;
        Part& operator=(const Part&) = delete;
        Part& operator=(Holder part) {
            holder_ = std::move(part);
            node_->Changed();
            return *this;
        }
        /// The part to change; marks the node changed. Hold the reference no longer than the
        /// change: a later write through it goes unseen.
        T& Edit() {
            node_->Changed();
            return *holder_;
        }
        const T* get() const { return holder_ ? &*holder_ : nullptr; }
        const T* operator->() const { return holder_.operator->(); }
        const T& operator*() const { return *holder_; }
        explicit operator bool() const { return static_cast<bool>(holder_); }
        friend bool operator==(const Part& part, std::nullptr_t) { return !part; }

      private:
        Node* node_;
        Holder holder_;
    };
    template <class T>
    using InlinePart = Part<T, std::optional<T>>;

    // Optional parts that move by themselves; null when the node has none. (Given their node
    // in the constructor, where their types are complete.)
    MovingPart<TimelinePlayer> player;
    MovingPart<ParticleEffect> particles;
    MovingPart<ScrollView> scroll;

  private:
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    mutable std::unique_ptr<WalkMemo> memo_;

  public:
    explicit Node(std::string name = {});
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool Active() const { return active_; }
    void SetActive(bool active);
    /// Counts every change, to any node, of what a walk over the active tree finds: a node
    /// switched on or off, added, moved, taken out or destroyed, or given or stripped of a part
    /// that moves by itself. While it stands still, what a walk found still stands.
    static std::uint64_t TreeChanges() { return treeChanges_; }
    /// Starts a new change epoch and returns the one that ends: every change made so far is
    /// stamped with it or an earlier one, every later change with a later one.
    static std::uint64_t EndChangeEpoch() { return changeEpoch_++; }
    /// True when this node, or any node below it, changed after the epoch `epoch` ended: its
    /// placement, a drawn part, its children or their active flags.
    bool ChangedSince(std::uint64_t epoch) const { return changedIn_ > epoch; }
    /// What the last walk over this node found, kept for the next (made on first use).
    WalkMemo& Memo() const;
    /// Active itself and every parent active.
    bool ActiveInHierarchy() const;

    Node* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    /// Children()[i]->Active(), read without touching the child.
    bool ChildActive(std::size_t i) const { return childrenActive_[i] != 0; }
    /// Makes a child at the end of the child list.
    Node& AddChild(std::string name);
    /// Adopts a node at the end of the child list (index -1) or at `index`.
    Node& AddChild(std::unique_ptr<Node> child, int index = -1);
    /// Moves this node under `parent`; with `keepWorld` its world placement stays the same.
    void SetParent(Node& parent, bool keepWorld = false);
    /// Takes this node out of its parent and hands over ownership (null for a root).
    std::unique_ptr<Node> Detach();
    /// Removes and destroys a child; false when it is not a child.
    bool DestroyChild(Node& child);
    int SiblingIndex() const;
    /// Moves this node among its siblings; clamped to the list.
    void SetSiblingIndex(int index);

    /// The node at a slash path below this one ("HUDRoot/PanelScore"); null when none.
    Node* Find(std::string_view path) const;
    /// As Find, but a missing node is a SceneError naming the path.
    Node& Require(std::string_view path) const;
    /// Names from below the root down to this node, slash separated.
    std::string Path() const;

    // Transform. World nodes use the local position; interface nodes (with `rect`) use the
    // rectangle's anchored position for x and y and the local position's z only.
    /// Parent units; default origin.
    const Vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 position);
    /// Degrees about x, y, z; z turns in the view plane.
    const Vec3& LocalEuler() const { return localEuler_; }
    void SetLocalEuler(Vec3 degrees);
    /// Turns it in the view plane (about z), keeping the other angles.
    void SetLocalTurn(float degrees) { SetLocalEuler({localEuler_.x, localEuler_.y, degrees}); }
    /// Default 1.
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale);
    InlinePart<RectTransform> rect{*this};  ///< present on interface nodes
    InlinePart<Canvas> canvas{*this};       ///< present on the root of an interface

    /// Local-to-parent transform (for a canvas: canvas units to screen pixels).
    Affine LocalMatrix() const;
    /// Local-to-world transform; under a canvas "world" means screen pixels, y up.
    Affine WorldMatrix() const;
    /// True when this node or a parent carries a canvas.
    bool InCanvas() const;
    /// This node's rectangle in its own units (pivot at the origin); sprite size for world nodes.
    Rect LocalRect() const;
    /// LocalRect, given the parent's (a walk down the tree has it at hand).
    Rect LocalRectIn(const Rect& parentRect) const;
    /// Where the node's origin sits in its parent's units (not for a canvas), given the
    /// parent's rectangle: the transform is Trs(this, localEuler, localScale).
    Vec3 LocalPositionIn(const Rect& parentRect) const;
    /// LocalPositionIn and LocalRectIn at once (a canvas's position is not used).
    void PlacementIn(const Rect& parentRect, Vec3& position, Rect& rect) const;
    Vec3 WorldPosition() const { return WorldMatrix().t; }
    void SetWorldPosition(Vec3 world);

    // Writers used by timelines and controllers alike.
    /// Rectangle size of an interface node (its size delta), sprite size otherwise.
    void SetSize(Vec2 size);
    /// The sprite's colour, else the label's.
    void SetColor(Color c);
    /// The opacity group's alpha, else the sprite's or label's colour alpha.
    void SetAlpha(float alpha);

    // Optional parts; null or empty when the node has none.
    Part<Sprite> sprite{*this};
    Part<Label> label{*this};
    Part<OpacityGroup> opacity{*this};
    Part<Mask> mask{*this};
    Part<Button> button{*this};
    std::unique_ptr<HorizontalLayout> layout;

    /// Adds (or returns) the node's timeline player.
    TimelinePlayer& Player();

    std::string tag;  ///< free text the game dispatches on ("BtnParts", "BTNUNDO"); default empty

  private:
    Rect ParentRect() const;
    /// Stamps this node and every parent with the current change epoch.
    void Changed() {
        for (Node* n = this; n && n->changedIn_ != changeEpoch_; n = n->parent_)
            n->changedIn_ = changeEpoch_;
    }

    static inline std::uint64_t treeChanges_ = 0;
    static inline std::uint64_t changeEpoch_ = 1;

    std::string name_;
};

}  // namespace qv
