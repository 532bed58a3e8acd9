#pragma once
// The scene: a root node, the camera that projects world nodes, the screen size the interface
// canvases follow, shared materials, sorting layers, and the queries the game asks of it.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/OrthoCamera.h"
#include "engine/core/Material.h"
#include "engine/scene/Node.h"

namespace qv {

/// Sorting layers by name, drawn in the order they were first named ("Default" is 0).
class SortingLayers {
  public:
    int Id(std::string_view name);

  private:
    std::map<std::string, int, std::less<>> ids_{{"Default", 0}};
};

/// One element under a screen point, topmost first.
struct Hit {
    Node* node = nullptr;
    std::string tag;
};

class Scene {
  public:
    Scene();

    Node& Root() { return root_; }
    const Node& Root() const { return root_; }
    /// The node at a path from the root; SceneError when missing.
    Node& Require(std::string_view path) const { return root_.Require(path); }
    Node* Find(std::string_view path) const { return root_.Find(path); }

    /// Makes an interface root under the scene root, sized to the screen.
    Node& AddCanvas(std::string name, Vec2 referenceResolution = {1080, 1920}, int sortOrder = 0);

    /// Screen size in pixels; the camera and every canvas follow it.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return camera.screenW; }
    int ScreenHeight() const { return camera.screenH; }

    OrthoCamera camera;
    MaterialLibrary materials;
    SortingLayers layers;
    const TextMeasurer* text = nullptr;  ///< set by the backend; labels measure through it
    Color clearColor{0.1f, 0.1f, 0.12f, 1};
    /// Buttons a finger is holding down (kept by the engine, compared, never followed): they
    /// draw a shade darker until it lifts, so every press is seen.
    std::vector<const Node*> heldButtons;
    static constexpr float HeldShade = 0.8f;

    /// World (camera) projection: world units to pixels.
    Affine Projection() const;
    /// Local-to-screen transform of a node (pixels, y up).
    Affine ScreenMatrix(const Node& node) const;
    /// The four corners of the node's rectangle in world space (pixels for interface nodes),
    /// lower-left, upper-left, upper-right, lower-right.
    std::array<Vec3, 4> WorldCorners(const Node& node) const;
    /// The screen-space bounds of the node's rectangle.
    Rect ScreenRect(const Node& node) const;

    /// Interface elements under a screen point, topmost first (sprites and labels that catch
    /// touches, inside groups that let touches through).
    std::vector<Hit> HitTest(Vec2 screen) const;
    /// True when any element under the point carries `tag`.
    bool AnyHitTagged(Vec2 screen, std::string_view tag) const;
    /// The first active button with this tag in tree order; null when none.
    Node* FindButton(std::string_view tag) const;
    /// The node's button, or the nearest parent's, when it and its groups take presses.
    static Node* PressableButtonOf(Node* node);

  private:
    Node root_;
};

}  // namespace qv
