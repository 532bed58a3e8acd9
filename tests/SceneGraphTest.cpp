/*
 * Exercises the scene tree from lookup to hit testing. Position, turn and scale combine down the
 * tree into world transforms, while interface nodes get their rectangles from anchors in the
 * parent's rectangle and a canvas scale. Two tests check bookkeeping that tree walks depend on:
 * the active flags a parent holds for its children, and the change marks compared with an epoch.
 * The last tests share a fixture of overlapping boxes and ask which of them a screen point hits.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/scene/Scene.h"

namespace qv {
namespace {

TEST(SceneGraph, FindsNodesByPathAndNamesMissingOnes) {
    Scene scene;
    Node& hud = scene.AddCanvas("HUDRoot");
    Node& panel = hud.AddChild("PanelScore");
    Node& text = panel.AddChild("ScoreGroup").AddChild("TextScore");
    // Scene paths begin with the canvas name, node paths are relative to the node, and an empty
    // path gives the node itself. Find returns null for a missing node where Require throws.
    EXPECT_EQ(scene.Find("HUDRoot/PanelScore"), &panel);
    EXPECT_EQ(hud.Find("PanelScore/ScoreGroup/TextScore"), &text);
    EXPECT_EQ(text.Path(), "HUDRoot/PanelScore/ScoreGroup/TextScore");
    EXPECT_EQ(hud.Find(""), &hud);
    EXPECT_EQ(scene.Find("HUDRoot/PanelScore/Nope"), nullptr);
    try {
        hud.Require("PanelScore/Nope");
        FAIL() << "no error";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("PanelScore/Nope"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("HUDRoot"), std::string::npos);
    }
}

TEST(SceneGraph, ActiveInHierarchyNeedsEveryParent) {
    Scene scene;
    Node& a = scene.Root().AddChild("A");
    Node& b = a.AddChild("B");
    Node& c = b.AddChild("C");
    EXPECT_TRUE(c.ActiveInHierarchy());
    a.SetActive(false);
    EXPECT_TRUE(c.Active());
    EXPECT_FALSE(c.ActiveInHierarchy());
    a.SetActive(true);
    b.SetActive(false);
    EXPECT_FALSE(c.ActiveInHierarchy());
    EXPECT_TRUE(a.ActiveInHierarchy());
}

// Walks read each child's flag from its parent: it must follow every way the flag or the list
// changes.
TEST(SceneGraph, AParentKnowsWhichChildrenAreActiveThroughEveryChange) {
    Node root, other;
    Node& a = root.AddChild("A");
    Node& b = root.AddChild("B");
    // Switched off before it has a parent, then inserted at index 1 between A and B: the parent
    // must take over the flag of a node it didn't see change.
    auto off = std::make_unique<Node>("Off");
    off->SetActive(false);
    Node& c = root.AddChild(std::move(off), 1);
    auto agree = [](const Node& parent) {
        for (std::size_t i = 0; i < parent.Children().size(); ++i)
            if (parent.ChildActive(i) != parent.Children()[i]->Active()) return false;
        return true;
    };
    EXPECT_TRUE(agree(root));
    b.SetActive(false);
    EXPECT_TRUE(agree(root));
    c.SetSiblingIndex(2);
    EXPECT_TRUE(agree(root));
    a.SetParent(other);
    EXPECT_TRUE(agree(root) && agree(other));
    c.SetActive(true);
    root.DestroyChild(b);
    EXPECT_TRUE(agree(root));
    ASSERT_EQ(root.Children().size(), 1u);
    EXPECT_TRUE(root.ChildActive(0));
}

// A walk passes over a node below which nothing changed, so every change must mark the node
// it touches and each parent up to the root, and nothing beside them.
TEST(SceneGraph, EveryChangeMarksItsNodeAndEachParentButNoSibling) {
    struct Case {
        const char* what;
        std::function<void(Node& node, Node& parent)> change;
        bool marksNode;  // false: the change is to the parent's list of children
    };
    const Case cases[] = {
        {"position",
         [](Node& n, Node&) {
             n.SetLocalPosition({1, 2, 0});
         },
         true},
        {"turn", [](Node& n, Node&) { n.SetLocalTurn(30); }, true},
        {"scale",
         [](Node& n, Node&) {
             n.SetLocalScale({2, 2, 1});
         },
         true},
        {"rectangle",
         [](Node& n, Node&) {
             // Edit() gives write access and marks the node by itself, so writing through it needs
             // no extra call.
             n.rect.Edit().anchoredPosition = {3, 4};
         },
         true},
        {"sprite given", [](Node& n, Node&) { n.sprite = std::make_unique<Sprite>(); }, true},
        {"sprite edited",
         [](Node& n, Node&) {
             n.sprite.Edit().color = Color{1, 0, 0, 1};
         },
         true},
        {"colour",
         [](Node& n, Node&) {
             n.SetColor(Color{0, 1, 0, 1});
         },
         true},
        {"alpha", [](Node& n, Node&) { n.SetAlpha(0.5f); }, true},
        {"size",
         [](Node& n, Node&) {
             n.SetSize({40, 50});
         },
         true},
        {"label", [](Node& n, Node&) { n.label = std::make_unique<Label>(); }, true},
        {"opacity group", [](Node& n, Node&) { n.opacity = std::make_unique<OpacityGroup>(); },
         true},
        {"mask", [](Node& n, Node&) { n.mask = std::make_unique<Mask>(); }, true},
        {"button", [](Node& n, Node&) { n.button = std::make_unique<Button>(); }, true},
        {"switched off", [](Node& n, Node&) { n.SetActive(false); }, true},
        {"world position",
         [](Node& n, Node&) {
             n.SetWorldPosition({5, 5, 0});
         },
         true},
        {"child added", [](Node&, Node& p) { p.AddChild("New"); }, false},
        {"child destroyed", [](Node& n, Node& p) { p.DestroyChild(n); }, false},
        {"sibling order", [](Node& n, Node&) { n.SetSiblingIndex(0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node root;
        Node& parent = root.AddChild("Parent");
        Node& sibling = parent.AddChild("Sibling");
        Node& node = parent.AddChild("Node");
        // Set up before the epoch ends, so the cases that call Edit() have something to edit and
        // the setup doesn't count as a change.
        node.rect = RectTransform{};
        node.sprite = std::make_unique<Sprite>();
        node.opacity = std::make_unique<OpacityGroup>();
        // Ends the current epoch and returns the value to compare with: ChangedSince(epoch)
        // ignores changes made before this call and reports later ones.
        const std::uint64_t epoch = Node::EndChangeEpoch();
        EXPECT_FALSE(root.ChangedSince(epoch));
        c.change(node, parent);
        EXPECT_TRUE(parent.ChangedSince(epoch));
        EXPECT_TRUE(root.ChangedSince(epoch));
        EXPECT_FALSE(sibling.ChangedSince(epoch));
        // Also keeps the destroyed child from being touched: in that case node refers to a deleted
        // object.
        if (c.marksNode) {
            EXPECT_TRUE(node.ChangedSince(epoch));
        }
    }
    // A node moved under a new parent marks the new parent's line as well as the old one's.
    Node root;
    Node& from = root.AddChild("From");
    Node& to = root.AddChild("To").AddChild("Below");
    Node& moved = from.AddChild("Moved");
    const std::uint64_t epoch = Node::EndChangeEpoch();
    moved.SetParent(to);
    EXPECT_TRUE(from.ChangedSince(epoch));
    EXPECT_TRUE(to.ChangedSince(epoch));
    EXPECT_TRUE(to.Parent()->ChangedSince(epoch));
}

TEST(SceneGraph, ReparentKeepsWorldPositionWhenAsked) {
    Scene scene;
    Node& a = scene.Root().AddChild("A");
    a.SetLocalPosition({2, 3, 0});
    a.SetLocalScale({2, 2, 1});
    Node& b = scene.Root().AddChild("B");
    b.SetLocalPosition({1, 1, 0});
    // Keeping the world position means solving for the local one: A sits at x 2 with scale 2, so x
    // becomes (1 - 2) / 2 = -0.5.
    b.SetParent(a, true);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_NEAR(b.WorldPosition().x, 1, 1e-5);
    EXPECT_NEAR(b.WorldPosition().y, 1, 1e-5);
    EXPECT_NEAR(b.LocalPosition().x, -0.5f, 1e-5);
    Node& c = scene.Root().AddChild("C");
    c.SetLocalPosition({1, 1, 0});
    // Here the local position is kept instead, so the world x changes to 2 + 2 * 1 = 4.
    c.SetParent(a, false);
    EXPECT_NEAR(c.WorldPosition().x, 4, 1e-5);
}

TEST(SceneGraph, WorldTransformsComposeRotationAndScale) {
    Scene scene;
    Node& a = scene.Root().AddChild("A");
    a.SetLocalPosition({1, 0, 0});
    a.SetLocalEuler({0, 0, 90});
    Node& b = a.AddChild("B");
    b.SetLocalPosition({2, 0, 0});
    // The 90 degree turn takes (2, 0) to (0, 2), and adding A's position gives (1, 2).
    const Vec3 w = b.WorldPosition();
    EXPECT_NEAR(w.x, 1, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    // Turning 180 degrees about y mirrors x, as the level select's arrows are turned.
    a.SetLocalEuler({0, 180, 0});
    EXPECT_NEAR(b.WorldPosition().x, -1, 1e-5);
}

// The reference is 1080 x 1920. On a screen of another shape the factor lies between the two
// ratios: for 1080 x 2340 the width gives 1 and the height 1.21875, and the expected 1.10397 is
// the square root of their product.
TEST(SceneGraph, CanvasScalesReferenceResolutionToTheScreen) {
    struct Case {
        int w, h;
        float scale;
    };
    for (const Case& c :
         {Case{1080, 1920, 1.0f}, Case{540, 960, 0.5f}, Case{1080, 2340, 1.10397f}}) {
        Scene scene;
        scene.SetScreenSize(c.w, c.h);
        Node& hud = scene.AddCanvas("HUD");
        EXPECT_NEAR(hud.canvas->ScaleFactor(), c.scale, 1e-3) << c.w << "x" << c.h;
        // A full-stretch child covers the whole screen whatever the scale.
        Node& full = hud.AddChild("Full");
        full.rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
        const Rect r = scene.ScreenRect(full);
        EXPECT_NEAR(r.x, 0, 1e-2);
        EXPECT_NEAR(r.w, static_cast<float>(c.w), 1e-2);
        EXPECT_NEAR(r.h, static_cast<float>(c.h), 1e-2);
    }
}

TEST(SceneGraph, AnchorsPivotAndSizePlaceInterfaceRects) {
    Scene scene;
    scene.SetScreenSize(1080, 1920);
    Node& hud = scene.AddCanvas("HUD");
    Node& bar = hud.AddChild("TopBar");
    // Stretched across the top, 200 high, pivot at its top edge.
    bar.rect = RectTransform{{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 200}};
    // Screen y grows upwards. The top edge is 1920 - 10 = 1910, and 200 below it is 1710.
    EXPECT_EQ(scene.ScreenRect(bar), (Rect{0, 1710, 1080, 200}));
    Node& icon = bar.AddChild("Icon");
    icon.rect = RectTransform{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {100, 50}};
    // The anchor is the middle of the bar's left edge, at (0, 1810). The pivot sits 20 to its
    // right, and half the height below gives 1810 - 25 = 1785.
    EXPECT_EQ(scene.ScreenRect(icon), (Rect{20, 1785, 100, 50}));
    const auto corners = scene.WorldCorners(icon);
    EXPECT_FLOAT_EQ(corners[1].y - corners[0].y, 50);
    icon.SetSize({80, 40});
    EXPECT_EQ(scene.ScreenRect(icon), (Rect{20, 1790, 80, 40}));
    icon.SetWorldPosition({500, 1000, 0});
    // The position sets the pivot, which is on the left edge, so the centre is 500 + 80 / 2 = 540.
    EXPECT_EQ(scene.ScreenRect(icon).Center().x, 540);
}

TEST(SceneGraph, CameraConvertsBothWays) {
    OrthoCamera cam;  // half height 8, 1080 x 1920: 9 by 16 world units
    cam.position = {1, 2, -10};
    // The bottom right corner of the view: half of 9 to the right and 8 down. Screen z is the
    // distance from the camera, 0 - (-10) = 10.
    const Vec3 screen = cam.WorldToScreen({1 + 4.5f, 2 - 8, 0});
    EXPECT_NEAR(screen.x, 1080, 1e-3);
    EXPECT_NEAR(screen.y, 0, 1e-3);
    EXPECT_NEAR(screen.z, 10, 1e-5);
    for (const Vec3 p : {Vec3{0, 0, 0}, Vec3{-3.2f, 7.5f, 1}, Vec3{4, -1, 2}}) {
        const Vec3 back = cam.ScreenToWorld(cam.WorldToScreen(p));
        EXPECT_NEAR(back.x, p.x, 1e-4);
        EXPECT_NEAR(back.y, p.y, 1e-4);
        const Vec3 vp = cam.ScreenToViewport(cam.WorldToScreen(p));
        // Depth 10 fits only the first point, as the others lie at 11 and 12; x and y come back
        // right anyway, since an orthographic view has no perspective.
        const Vec3 again = cam.ViewportToWorld({vp.x, vp.y, 10});
        EXPECT_NEAR(again.x, p.x, 1e-4);
        EXPECT_NEAR(again.y, p.y, 1e-4);
    }
    // The scene's projection agrees with the camera.
    Scene scene;
    scene.camera = cam;
    const Vec2 viaScene = scene.Projection().Apply2({-3.2f, 7.5f});
    const Vec3 viaCamera = cam.WorldToScreen({-3.2f, 7.5f, 0});
    EXPECT_NEAR(viaScene.x, viaCamera.x, 1e-3);
    EXPECT_NEAR(viaScene.y, viaCamera.y, 1e-3);
}

// Back covers x 240 to 840 and y 660 to 1260, Btn lies on it at x 440 to 640, and Icon is Btn's
// child in its middle. The node pointers don't own anything: the scene's tree holds the nodes.
class HitTestScene : public ::testing::Test {
  protected:
    HitTestScene() {
        scene.SetScreenSize(1080, 1920);
        Node& hud = scene.AddCanvas("HUD");
        back = &Box(hud, "Back", "", {540, 960}, {600, 600});
        button = &Box(hud, "Btn", "BtnParts", {540, 960}, {200, 100});
        button->button = std::make_unique<Button>();
        icon = &Box(*button, "Icon", "IconTag", {0, 0}, {50, 50});
        // Box anchors to the parent's bottom left corner; without this Icon would be centred on
        // (440, 910) and miss the point (540, 960) the tests use.
        icon->rect.Edit().anchorMin = icon->rect.Edit().anchorMax = {0.5f, 0.5f};
    }
    Node& Box(Node& parent, const char* name, const char* tag, Vec2 pos, Vec2 size) {
        Node& n = parent.AddChild(name);
        n.tag = tag;
        n.rect = RectTransform{{0, 0}, {0, 0}, {0.5f, 0.5f}, pos, size};
        n.sprite = std::make_unique<Sprite>();
        return n;
    }
    Scene scene;
    Node* back;
    Node* button;
    Node* icon;
};

TEST_F(HitTestScene, ListsHitsTopmostFirstWithTags) {
    // With equal sorting order, a child lies above its parent and a later sibling above an earlier
    // one.
    const auto hits = scene.HitTest({540, 960});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].node, icon);
    EXPECT_EQ(hits[1].tag, "BtnParts");
    EXPECT_EQ(hits[2].node, back);
    EXPECT_TRUE(scene.AnyHitTagged({540 + 90, 960}, "BtnParts"));
    EXPECT_FALSE(scene.AnyHitTagged({540 + 150, 960}, "BtnParts"));
    // Icon has no button of its own, so the search goes up to its parent.
    EXPECT_EQ(Scene::PressableButtonOf(hits[0].node), button);
}

TEST_F(HitTestScene, InactiveAndBlockedNodesAreNotHit) {
    button->SetActive(false);
    EXPECT_FALSE(scene.AnyHitTagged({540, 960}, "BtnParts"));
    button->SetActive(true);
    button->opacity = std::make_unique<OpacityGroup>();
    button->opacity.Edit().blocksRaycasts = false;
    // Icon drops out along with Btn, because the group covers the nodes below it; Back is the one
    // hit left.
    EXPECT_EQ(scene.HitTest({540, 960}).size(), 1u);
    button->opacity.Edit().blocksRaycasts = true;
    button->opacity.Edit().interactable = false;
    EXPECT_EQ(Scene::PressableButtonOf(icon), nullptr);
}

TEST_F(HitTestScene, WhatAViewportCutsAwayIsNotHit) {
    back->mask = std::make_unique<Mask>(Mask{Mask::Scope::Everything, true});
    // Centred on (540, 960), so it runs from x 40 to 1040 while Back ends at 840: 900 is on the
    // row but cut away.
    Box(*back, "Row", "Row", {300, 300}, {1000, 40});  // wider than the viewport
    EXPECT_TRUE(scene.AnyHitTagged({540, 960}, "Row"));
    EXPECT_FALSE(scene.AnyHitTagged({900, 960}, "Row"));  // beyond the viewport's right edge
}

TEST_F(HitTestScene, SortingOrderDecidesTopmost) {
    // Sorting order outranks tree order: Back comes first among the siblings yet ends on top, even
    // above Icon.
    back->sprite.Edit().sortingOrder = 5;
    EXPECT_EQ(scene.HitTest({540, 960}).front().node, back);
}

}  // namespace
}  // namespace qv
