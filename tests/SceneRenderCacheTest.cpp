// The renderer keeps each part's geometry between builds: whatever changes in the scene, the
// list it builds must equal the list a fresh renderer builds, and it must say it changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "ShapeNodes.h"
#include "engine/core/Material.h"
#include "engine/core/Random.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SceneWalk.h"
#include "engine/scene/ApproxTextMeasurer.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/Scene.h"

namespace qv {
namespace {

// World tiles under a board, one sliding over a global mask, and an interface with a marked
// mask, an opacity group, labels and a material shared by two sprites.
struct World {
    // The tests below edit these nodes through the stored pointers, and most edits must alter the
    // drawn list, so taking a node out or laying it elsewhere can leave an edit with nothing to
    // show. The scene also keeps a pointer to `measurer`, a member of this same object.
    World() {
        scene.SetScreenSize(200, 300);
        scene.text = &measurer;
        board = &scene.Root().AddChild("Board");
        tileA = &Shape(*board, "A", {-1, 0, 0}, ShapeKind::Hexagon, Color::Hex(0x3355CC));
        tileB = &Shape(*board, "B", {1, 0, 0}, ShapeKind::Ring, Color::Hex(0xCC5533));
        tileB->sprite.Edit().thickness = 0.2f;
        cellMask = &Shape(*board, "CellMask", {0, 2, 0}, ShapeKind::Hexagon, {});
        // Global scope lets this mask cut the slider, which is its sibling and not its descendant.
        // The two overlap only in part, with centres at x 0 and x 0.5, so moving either one
        // changes the cut.
        cellMask->mask = std::make_unique<Mask>(Mask{Mask::Scope::Global, false});
        slider = &Shape(*board, "Slider", {0.5f, 2, 0}, ShapeKind::Hexagon, Color::Hex(0x22AA22));
        slider->sprite.Edit().mask = MaskInteraction::VisibleInsideMask;

        shade = materials.Get("Shade");
        hud = &scene.AddCanvas("HUD", {200, 300});
        panel = &hud->AddChild("Panel");
        // The anchors span the whole canvas and the size is an inset, so the panel measures 180 x
        // 280 on a canvas of 200 x 300.
        panel->rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-20, -20}};
        panel->opacity = std::make_unique<OpacityGroup>();
        panel->mask = std::make_unique<Mask>(Mask{Mask::Scope::Marked, true});
        panel->sprite = std::make_unique<Sprite>();
        panel->sprite.Edit().shape = ShapeKind::RoundedRect;
        panel->sprite.Edit().cornerRadius = 12;
        panel->sprite.Edit().color = Color::Hex(0x202840);
        button = &Ui(*panel, "Button", {0, 40}, {80, 30});
        // The same material goes to `other` below. A colour set on it touches neither sprite, so
        // the renderer has to notice the change through the material itself.
        button->sprite.Edit().material = shade;
        button->sprite.Edit().mask = MaskInteraction::VisibleInsideMask;
        button->button = std::make_unique<Button>();
        other = &Ui(*panel, "Other", {0, -40}, {60, 20});
        other->sprite.Edit().material = shade;
        caption = &panel->AddChild("Caption");
        caption->rect = RectTransform{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 40}};
        caption->label = std::make_unique<Label>();
        caption->label.Edit().text = "LEVEL 1";
        caption->label.Edit().fontSize = 24;
        drift = &scene.Root().AddChild("Drift");
        drift->particles = std::make_unique<ParticleEffect>();
        fx = drift->particles.get();
        fx->burst = 5;
        fx->lifetime = 50;
        // Playing and stepping once puts particles in the scene before the first build. Their
        // lifetime of 50 far outlasts the 0.6 that the longest case steps in all, so none runs out
        // midway.
        fx->Play();
        fx->Step(0.1f, random);
    }
    Node& Shape(Node& parent, const char* name, Vec3 at, ShapeKind shape, Color c) {
        return test::AddShape(parent, name, at, shape, c);
    }
    // Anchors and pivot sit in the middle, so `at` is the offset from the parent's centre and
    // stays valid when the parent is resized.
    Node& Ui(Node& parent, const char* name, Vec2 at, Vec2 size) {
        Node& n = parent.AddChild(name);
        n.rect = RectTransform{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size};
        n.sprite = std::make_unique<Sprite>();
        n.sprite.Edit().shape = ShapeKind::Rect;
        return n;
    }
    // The reference for each comparison: a renderer that has kept nothing fills a list that held
    // nothing, so no geometry from an earlier build can slip into the answer.
    DrawList Fresh() {
        SceneRenderer fresh;
        DrawList list;
        fresh.Build(scene, list);
        return list;
    }

    // Members are destroyed in reverse order, so the measurer stands before the scene that points
    // to it and outlives it.
    ApproxTextMeasurer measurer;
    MaterialLibrary materials;
    Random random{5};
    Scene scene;
    // The tree owns these nodes. A pointer dangles once its node is destroyed, as `tileB` does in
    // one case below, so nothing may use it afterwards in that World.
    Node *board, *tileA, *tileB, *cellMask, *slider, *hud, *panel, *button, *other, *caption,
        *drift;
    std::shared_ptr<Material> shade;
    ParticleEffect* fx;
    // This renderer and list live through all builds of a test, which is what puts the kept
    // geometry to work; `Fresh()` makes its own pair.
    SceneRenderer renderer;
    DrawList list;
};

TEST(RenderCache, AnUnchangedSceneRebuildsNothingAndSaysSo) {
    World w;
    SceneRenderer& renderer = w.renderer;
    DrawList& list = w.list;
    const Scene& scene = w.scene;
    renderer.Build(scene, list);
    EXPECT_TRUE(list.changed);
    const std::uint64_t version = list.version;
    EXPECT_NE(version, 0u);
    renderer.Build(scene, list);
    EXPECT_FALSE(list.changed);
    EXPECT_EQ(list.version, version);
    // The particles are walked on every pass, as the next test shows, but no `Step` ran between
    // the two builds, so their geometry must not count as rebuilt either.
    EXPECT_EQ(renderer.Rebuilt(), 0u);
    // The kept list says unchanged here while a first build says changed, so list equality has to
    // leave that flag out and compare what is drawn.
    EXPECT_EQ(list, w.Fresh());
}

// A remembering walk takes over what it found below unchanged nodes: after a tile moves, only
// the tile's items are walked afresh, and they equal what a walk from nothing finds.
TEST(RenderCache, AWalkTakesOverWhatDidNotChange) {
    World w;
    WalkResult walk;
    // Set before the first walk, so that this walk already records what the next one can take
    // over. The same `WalkResult` has to be passed each time, since it carries that memory.
    walk.remembers = true;
    WalkScene(w.scene, walk);
    // With nothing to take over yet, no item may be flagged as reused.
    EXPECT_EQ(std::count(walk.fresh.begin(), walk.fresh.end(), 0), 0);
    WalkScene(w.scene, walk);
    // Only the drifting particles, which move by themselves, are walked again.
    EXPECT_EQ(std::count(walk.fresh.begin(), walk.fresh.end(), 1), 1);
    w.tileA->SetLocalPosition({-0.5f, 0, 0});
    WalkScene(w.scene, walk);
    // Collected in walk order, so the comparison checks the order too: tile A under the board
    // comes before the drift, which joined the root later.
    std::vector<const Node*> walked;
    for (std::size_t i = 0; i < walk.items.size(); ++i)
        if (walk.fresh[i]) walked.push_back(walk.items[i].node);
    EXPECT_EQ(walked, (std::vector<const Node*>{w.tileA, w.drift}));
    // Left without `remembers` and used once, this result can only hold what a full walk finds.
    WalkResult anew;
    WalkScene(w.scene, anew);
    // Stops the test on a mismatch, because the loop below indexes both vectors with one counter.
    ASSERT_EQ(anew.items.size(), walk.items.size());
    for (std::size_t i = 0; i < walk.items.size(); ++i) {
        EXPECT_EQ(anew.items[i].node, walk.items[i].node);
        EXPECT_EQ(anew.items[i].screen.t, walk.items[i].screen.t);
    }
    EXPECT_EQ(anew.drawOrder, walk.drawOrder);
}

// Each row changes one thing in a World of its own, so rows can stand in any order and a failure
// names its cause. A row must alter what is drawn, or the check against the earlier list fails.
TEST(RenderCache, EveryKindOfChangeGivesTheListAFreshBuildGives) {
    struct Case {
        const char* what;
        std::function<void(World&)> change;
    };
    const Case cases[] = {
        {"world position",
         [](World& w) {
             // Only x moves, from -1 to -0.75; the other two coordinates are read back so that
             // they stay as they are.
             w.tileA->SetLocalPosition({w.tileA->LocalPosition().x + 0.25f,
                                        w.tileA->LocalPosition().y, w.tileA->LocalPosition().z});
         }},
        {"rotation", [](World& w) { w.tileA->SetLocalTurn(30); }},
        {"scale",
         [](World& w) {
             w.tileB->SetLocalScale({1.3f, 1.3f, 1});
         }},
        {"a parent's transform reaches its children",
         [](World& w) {
             // The board has no sprite of its own, so this move can show only through the
             // children, none of which is edited.
             w.board->SetLocalPosition(
                 {w.board->LocalPosition().x, 0.5f, w.board->LocalPosition().z});
         }},
        {"interface position", [](World& w) { w.button->rect.Edit().anchoredPosition.x = 15; }},
        {"interface size",
         [](World& w) {
             w.other->SetSize({90, 25});
         }},
        {"a parent rectangle's size",
         [](World& w) {
             // Was -20 both ways, so the panel gets 40 narrower and 20 shorter. Its middle stays
             // put, and with it the children anchored there.
             w.panel->rect.Edit().sizeDelta = {-60, -40};
         }},
        {"colour", [](World& w) { w.tileA->SetColor(Color::Hex(0xFFEE00)); }},
        {"shared material colour", [](World& w) { w.shade->SetMainColor(Color::Hex(0x884422)); }},
        {"gradient",
         [](World& w) {
             w.tileB->sprite.Edit().gradient = true;
             w.tileB->sprite.Edit().colorBottom = Color::Hex(0x000000);
         }},
        {"shape", [](World& w) { w.tileA->sprite.Edit().shape = ShapeKind::Circle; }},
        {"wedge side",
         [](World& w) {
             // Sides run from 1 to 6 clockwise from the top, so 4 is the bottom wedge.
             w.tileA->sprite.Edit().shape = ShapeKind::HexWedge;
             w.tileA->sprite.Edit().side = 4;
         }},
        {"band thickness", [](World& w) { w.tileB->sprite.Edit().thickness = 0.4f; }},
        {"corner radius", [](World& w) { w.panel->sprite.Edit().cornerRadius = 3; }},
        {"a global mask moves",
         [](World& w) {
             // The slider is not touched, yet its visible part changes with the mask. Geometry
             // kept by looking at the slider alone would be stale here.
             w.cellMask->SetLocalPosition(
                 {0.3f, w.cellMask->LocalPosition().y, w.cellMask->LocalPosition().z});
         }},
        {"a masked sprite slides",
         [](World& w) {
             // The reverse of the case above: the mask stands still and the slider goes from 0.5
             // to 1.2, so the old cut cannot simply be shifted along.
             w.slider->SetLocalPosition(
                 {1.2f, w.slider->LocalPosition().y, w.slider->LocalPosition().z});
         }},
        {"a mask goes", [](World& w) { w.cellMask->mask = nullptr; }},
        {"a marked mask's own shape",
         [](World& w) { w.panel->sprite.Edit().shape = ShapeKind::Rect; }},
        {"mask interaction",
         [](World& w) { w.slider->sprite.Edit().mask = MaskInteraction::None; }},
        {"opacity", [](World& w) { w.panel->opacity.Edit().alpha = 0.4f; }},
        {"opacity to nothing", [](World& w) { w.panel->opacity.Edit().alpha = 0; }},
        {"deactivated", [](World& w) { w.tileB->SetActive(false); }},
        {"parent deactivated", [](World& w) { w.panel->SetActive(false); }},
        {"text", [](World& w) { w.caption->label.Edit().text = "LEVEL 2"; }},
        {"text colour", [](World& w) { w.caption->label.Edit().color = Color::Hex(0x00FF00); }},
        {"font size", [](World& w) { w.caption->label.Edit().fontSize = 30; }},
        {"text alignment", [](World& w) { w.caption->label.Edit().hAlign = HAlign::Left; }},
        {"new parent", [](World& w) { w.tileA->SetParent(*w.slider); }},
        {"new parent keeping the world place", [](World& w) { w.other->SetParent(*w.hud, true); }},
        {"sibling order", [](World& w) { w.tileB->SetSiblingIndex(0); }},
        {"sorting order", [](World& w) { w.tileA->sprite.Edit().sortingOrder = 5; }},
        {"a node destroyed", [](World& w) { w.board->DestroyChild(*w.tileB); }},
        {"a node added",
         [](World& w) {
             w.Shape(*w.board, "C", {0, -2, 0}, ShapeKind::Rect, {});
         }},
        {"particles move", [](World& w) { w.fx->Step(0.5f, w.random); }},
        {"particle colour",
         [](World& w) {
             // No `Step` runs here, so the colour alone has to make the renderer draw the
             // particles anew.
             w.fx->SetColor("_EmisColor", Color{1, 0, 0, 0.5f});
         }},
        {"screen size", [](World& w) { w.scene.SetScreenSize(220, 300); }},
        {"clear colour", [](World& w) { w.scene.clearColor = Color::Hex(0x101010); }},
        {"a button held down", [](World& w) { w.scene.heldButtons.push_back(w.button); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;  // a fresh scene per case, its renderer warmed by two builds
        w.renderer.Build(w.scene, w.list);
        w.renderer.Build(w.scene, w.list);
        // A copy, since the next build writes into `w.list` itself.
        const DrawList before = w.list;
        const std::uint64_t version = w.list.version;
        c.change(w);
        w.renderer.Build(w.scene, w.list);
        const DrawList fresh = w.Fresh();
        EXPECT_EQ(w.list, fresh);
        // Keeps the row honest: an edit that drew nothing new would match the fresh list without
        // testing the cache at all.
        EXPECT_NE(w.list, before);
        EXPECT_TRUE(w.list.changed);
        EXPECT_NE(w.list.version, version);
        // And it settles: the next build of the same scene is unchanged.
        w.renderer.Build(w.scene, w.list);
        EXPECT_FALSE(w.list.changed);
        EXPECT_EQ(w.list, fresh);
    }
}

// Changes over several builds, each build checked against a fresh one: a change undone draws as
// before, a change deep below a node or in a parent's opacity reaches the next list, and parts
// rebuilt early in the list (some to their old size, some not) land where they belong.
TEST(RenderCache, ChangesOverSeveralBuildsDrawAsAFreshBuild) {
    // Unlike the cases above, steps pile up on one World, so each starts from what the earlier
    // ones left and their order matters.
    struct Step {
        const char* what;
        std::function<void(World&)> change;
        bool changes;  // the list differs from the one before
    };
    const Step steps[] = {
        {"a tile moves",
         [](World& w) {
             w.tileA->SetLocalPosition(
                 {-0.5f, w.tileA->LocalPosition().y, w.tileA->LocalPosition().z});
         },
         true},
        {"and moves back",
         [](World& w) {
             // The result equals the list of two builds ago, but it must still count as changed,
             // because it is compared with the one just before.
             w.tileA->SetLocalPosition(
                 {-1, w.tileA->LocalPosition().y, w.tileA->LocalPosition().z});
         },
         true},
        {"a colour deep below the board",
         [](World& w) { w.board->Require("A/Deep/Deeper").SetColor(Color::Hex(0x00AA88)); }, true},
        {"the panel fades", [](World& w) { w.panel->opacity.Edit().alpha = 0.5f; }, true},
        {"the colour set again as it is",
         [](World& w) { w.board->Require("A/Deep/Deeper").SetColor(Color::Hex(0x00AA88)); }, false},
        {"first part recoloured, a later one reshaped",
         [](World& w) {
             // New colour, same outline for tile A, but tile B turns from a ring into a hexagon,
             // so the parts after it may have to shift in the list.
             w.tileA->SetColor(Color::Hex(0x111111));
             w.tileB->sprite.Edit().shape = ShapeKind::Hexagon;
         },
         true},
        {"first part recoloured, last one recoloured",
         [](World& w) {
             // Both edits keep the shapes, so the parts between the two must come through
             // untouched and in place.
             w.tileA->SetColor(Color::Hex(0x222222));
             w.caption->label.Edit().color = Color::Hex(0x445566);
         },
         true},
        {"the panel back to full", [](World& w) { w.panel->opacity.Edit().alpha = 1; }, true},
    };
    World w;
    // Added before the first build, under these exact names, because the steps find the inner node
    // by the path `A/Deep/Deeper`.
    Node& deep = w.Shape(*w.tileA, "Deep", {0, 0.5f, 0}, ShapeKind::Rect, {});
    w.Shape(deep, "Deeper", {0.2f, 0, 0}, ShapeKind::Circle, Color::Hex(0x8800AA));
    w.renderer.Build(w.scene, w.list);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const DrawList before = w.list;
        step.change(w);
        w.renderer.Build(w.scene, w.list);
        EXPECT_EQ(w.list, w.Fresh());
        // Report and content are held to the same expectation: setting a colour to its present
        // value must neither raise the flag nor alter the list, and a real change must do both.
        EXPECT_EQ(w.list.changed, step.changes);
        EXPECT_EQ(w.list != before, step.changes);
    }
}

}  // namespace
}  // namespace qv
