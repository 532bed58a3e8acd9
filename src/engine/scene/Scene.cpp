/*
 * Joins the node tree to the screen. World nodes pass through the camera's projection while nodes
 * under a canvas are in pixels already, and ScreenMatrix makes that choice for the rest. HitTest
 * reuses the render walk, so touches are tested against the same items, outlines and clips. Button
 * lookups work on the tree itself.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/render/SceneWalk.h"
#include "engine/render/ShapeGeometry.h"

namespace qv {

int SortingLayers::Id(std::string_view name) {
    auto it = ids_.find(name);
    if (it != ids_.end()) return it->second;
    // Ids count up from 0 in the order names are first asked for, so the first caller of a name
    // fixes its number.
    const int id = static_cast<int>(ids_.size());
    ids_.emplace(std::string(name), id);
    return id;
}

Scene::Scene() : root_("") {}

Node& Scene::AddCanvas(std::string name, Vec2 referenceResolution, int sortOrder) {
    Node& n = root_.AddChild(std::move(name));
    n.canvas = Canvas{referenceResolution,
                      0.5f,
                      sortOrder,
                      {static_cast<float>(camera.screenW), static_cast<float>(camera.screenH)}};
    return n;
}

// Inactive nodes are visited too, so a canvas switched on later already has the right size. Edit
// marks each canvas changed, which makes walks place its contents anew.
static void FollowScreen(Node& n, Vec2 size) {
    if (n.canvas) n.canvas.Edit().screenSize = size;
    for (const auto& c : n.Children()) FollowScreen(*c, size);
}

void Scene::SetScreenSize(int width, int height) {
    camera.screenW = width;
    camera.screenH = height;
    FollowScreen(root_, {static_cast<float>(width), static_cast<float>(height)});
}

Affine Scene::Projection() const {
    // orthoSize is half the visible height: 5 on a screen 1920 pixels high makes 10 units, or 192
    // pixels per unit.
    const float h = 2.0f * camera.orthoSize;
    const float w = h * camera.Aspect();
    const float sx = static_cast<float>(camera.screenW) / w;
    const float sy = static_cast<float>(camera.screenH) / h;
    Affine p = Affine::Scale({sx, sy, 1});
    // Puts the camera's position at the centre of the screen.
    p.t = {static_cast<float>(camera.screenW) * 0.5f - camera.position.x * sx,
           static_cast<float>(camera.screenH) * 0.5f - camera.position.y * sy, -camera.position.z};
    return p;
}

Affine Scene::ScreenMatrix(const Node& node) const {
    return node.InCanvas() ? node.WorldMatrix() : Projection() * node.WorldMatrix();
}

std::array<Vec3, 4> Scene::WorldCorners(const Node& node) const {
    const Rect r = node.LocalRect();
    const Affine m = node.WorldMatrix();
    return {m.Apply({r.x, r.y, 0}), m.Apply({r.x, r.y + r.h, 0}),
            m.Apply({r.x + r.w, r.y + r.h, 0}), m.Apply({r.x + r.w, r.y, 0})};
}

Rect Scene::ScreenRect(const Node& node) const {
    const Rect r = node.LocalRect();
    const Affine m = ScreenMatrix(node);
    const Vec2 p[4] = {m.Apply2({r.x, r.y}), m.Apply2({r.x, r.y + r.h}),
                       m.Apply2({r.x + r.w, r.y + r.h}), m.Apply2({r.x + r.w, r.y})};
    // A turned node has slanted sides, so the result is the upright box around all four corners,
    // larger than the node itself.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<Hit> Scene::HitTest(Vec2 screen) const {
    WalkResult walk;
    WalkScene(*this, walk);
    std::vector<Hit> hits;
    // Runs backwards through the draw order, so the item drawn last, on top, is the first hit.
    for (std::size_t i = walk.Count(); i-- > 0;) {
        const WalkItem* it = &walk.Drawn(i);
        if (!it->raycast) continue;
        if (!PointInPolygon(screen, ItemOutline(*it))) continue;
        // A negative clip means the item is not clipped; otherwise the point must also lie inside
        // the clip.
        if (it->clip >= 0 && !walk.InsideClip(it->clip, screen)) continue;
        hits.push_back({const_cast<Node*>(it->node), it->node->tag});
    }
    return hits;
}

bool Scene::AnyHitTagged(Vec2 screen, std::string_view tag) const {
    for (const Hit& h : HitTest(screen))
        if (h.tag == tag) return true;
    return false;
}

static Node* FindButtonIn(const Node& n, std::string_view tag) {
    // An inactive node hides its whole subtree from the search. Whether the button is interactable
    // is not looked at here; PressableButtonOf does that.
    if (!n.Active()) return nullptr;
    if (n.button && n.tag == tag) return const_cast<Node*>(&n);
    for (const auto& c : n.Children())
        if (Node* b = FindButtonIn(*c, tag)) return b;
    return nullptr;
}

Node* Scene::FindButton(std::string_view tag) const {
    return FindButtonIn(root_, tag);
}

// Takes the nearest button at or above the node, so touching a label inside a button counts as
// touching the button. A null node gives null. A disabled button does not pass the touch on to one
// further up.
Node* Scene::PressableButtonOf(Node* node) {
    Node* b = node;
    while (b && !b->button) b = b->Parent();
    if (!b || !b->button->interactable) return nullptr;
    // One opacity group that is not interactable, on the button or on any parent, blocks the
    // press.
    for (const Node* n = b; n; n = n->Parent())
        if (n->opacity && !n->opacity->interactable) return nullptr;
    return b;
}

}  // namespace qv
