/*
 * Checks how a scene turns into coloured vertices: cutting by masks, opacity handed down the tree,
 * drawing order and the darker look of a held button. The fixture's `Box()` adds sprites and
 * `Draw()` builds a list, whose vertex positions and colours the tests then read instead of
 * pixels. The two button tests run an engine with a scene of its own and borrow only `Box()` and,
 * for the colours, the renderer. The outline and clipping tests need no scene and call the
 * geometry functions directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "BoardSceneRig.h"
#include "engine/Engine.h"
#include "engine/render/PolygonClip.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ShapeGeometry.h"

namespace qv {
namespace {

// An interface of 100 x 100 pixels at reference resolution, so canvas units are pixels.
class RenderScene : public ::testing::Test {
  protected:
    RenderScene() {
        scene.SetScreenSize(100, 100);
        hud = &scene.AddCanvas("HUD", {100, 100});
    }
    // Both anchors sit at the parent's zero corner, so `centre` is measured from there, not from
    // the parent's middle. A child meant to sit in the middle has to be anchored again afterwards.
    Node& Box(Node& parent, const char* name, Vec2 centre, Vec2 size, Color c) {
        Node& n = parent.AddChild(name);
        n.rect = RectTransform{{0, 0}, {0, 0}, {0.5f, 0.5f}, centre, size};
        n.sprite = std::make_unique<Sprite>();
        n.sprite.Edit().color = c;
        return n;
    }
    // The list is new each time but the renderer is not, so a second call in a test also goes
    // through whatever the renderer kept from the first.
    DrawList Draw() {
        DrawList list;
        renderer.Build(scene, list);
        return list;
    }
    Scene scene;
    Node* hud;
    SceneRenderer renderer;
};

TEST_F(RenderScene, MaskedShapesStayInsideTheMask) {
    Node& cell = Box(*hud, "Cell", {50, 50}, {20, 20}, {});
    cell.mask = std::make_unique<Mask>();
    Node& lane = Box(cell, "Lane", {0, 0}, {80, 10}, {1, 0, 0, 1});
    // Anchored to the cell's middle at x 50, the lane of width 80 spans 10..90 and sticks out of
    // the mask on both sides.
    lane.rect.Edit().anchorMin = lane.rect.Edit().anchorMax = {0.5f, 0.5f};
    lane.sprite.Edit().mask = MaskInteraction::VisibleInsideMask;
    Node& free = Box(cell, "Free", {0, 0}, {80, 4}, {0, 1, 0, 1});
    free.rect.Edit().anchorMin = free.rect.Edit().anchorMax = {0.5f, 0.5f};
    const DrawList list = Draw();
    float minRed = 1e9f, maxRed = -1e9f, maxGreen = -1e9f;
    for (const DrawVertex& v : list.vertices) {
        // Colour tells whose vertex this is: full red without green belongs to the lane.
        if (v.r == 255 && v.g == 0) minRed = std::min(minRed, v.x), maxRed = std::max(maxRed, v.x);
        if (v.g == 255) maxGreen = std::max(maxGreen, v.x);
    }
    // The mask spans x 40..60; its soft edge may reach half a pixel beyond.
    EXPECT_GE(minRed, 39.5f);
    EXPECT_LE(maxRed, 60.5f);
    EXPECT_GT(maxGreen, 85.0f);  // not marked as masked: drawn whole
}

TEST_F(RenderScene, MaskedShapeWithoutAMaskIsNotDrawnAndGlobalMasksUnite) {
    Node& lane = Box(*hud, "Lane", {50, 50}, {80, 10}, {1, 0, 0, 1});
    lane.sprite.Edit().mask = MaskInteraction::VisibleInsideMask;
    EXPECT_TRUE(Draw().vertices.empty());
    // The masks cover x 15..25 and 75..85 of a lane that spans 10..90. They are siblings of the
    // lane, so only their global scope lets them reach it.
    for (float x : {20.0f, 80.0f}) {
        Node& m = Box(*hud, "MaskProxy", {x, 50}, {10, 10}, {});
        m.mask = std::make_unique<Mask>();
        m.mask.Edit().scope = Mask::Scope::Global;
    }
    // The renderer has just built the lane as nothing; the new masks must bring it back although
    // the lane itself did not change.
    const DrawList list = Draw();
    ASSERT_FALSE(list.vertices.empty());
    for (const DrawVertex& v : list.vertices) {
        // Each mask's span, widened by half a pixel for the soft edge: 20 - 5 - 0.5 gives 14.5.
        const bool nearLeft = v.x >= 14.5f && v.x <= 25.5f;
        const bool nearRight = v.x >= 74.5f && v.x <= 85.5f;
        EXPECT_TRUE(nearLeft || nearRight) << v.x;
    }
}

TEST_F(RenderScene, AlphaMultipliesDownOpacityGroups) {
    Node& outer = hud->AddChild("Outer");
    outer.rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}};
    outer.opacity = std::make_unique<OpacityGroup>(OpacityGroup{0.5f});
    Node& inner = outer.AddChild("Inner");
    inner.rect = *outer.rect;
    inner.opacity = std::make_unique<OpacityGroup>(OpacityGroup{0.5f});
    Box(inner, "Dot", {50, 50}, {30, 30}, {1, 1, 1, 0.8f});
    const DrawList list = Draw();
    // Vertices on a soft edge are fainter than the shape, so the highest alpha is the one of its
    // solid part: 0.5 * 0.5 * 0.8 = 0.2.
    const auto top =
        std::max_element(list.vertices.begin(), list.vertices.end(),
                         [](const DrawVertex& a, const DrawVertex& b) { return a.a < b.a; });
    EXPECT_EQ(top->a, ToByte(0.5f * 0.5f * 0.8f));
    // Only the outer group goes to zero while the inner one stays at 0.5. The list must then be
    // empty, not filled with transparent vertices.
    outer.opacity.Edit().alpha = 0;
    EXPECT_TRUE(Draw().vertices.empty());
}

TEST_F(RenderScene, SortsByLayerThenOrderThenTree) {
    Node& a = Box(*hud, "A", {50, 50}, {10, 10}, {1, 0, 0, 1});
    Node& b = Box(*hud, "B", {50, 50}, {10, 10}, {0, 1, 0, 1});
    Box(*hud, "C", {50, 50}, {10, 10}, {0, 0, 1, 1});
    const int front = scene.layers.Id("Particle Foreground");
    // A is first in the tree but takes the front layer, B only a higher order within its layer,
    // and C neither, so C is drawn first and A last.
    a.sprite.Edit().sortingLayer = front;
    b.sprite.Edit().sortingOrder = 3;
    std::vector<int> colours;  // first vertex colour of each shape in drawing order
    const DrawList list = Draw();
    // Three boxes of one size give equally many vertices, so stepping by a third of the list lands
    // on the first vertex of each.
    for (std::size_t i = 0; i < list.vertices.size(); i += list.vertices.size() / 3) {
        const DrawVertex& v = list.vertices[i];
        colours.push_back(v.r ? 0 : v.g ? 1 : 2);
    }
    EXPECT_EQ(colours, (std::vector<int>{2, 1, 0}));
}

TEST_F(RenderScene, AStillSceneGivesTheSameListAndAChangeDoesNot) {
    Node& dot = Box(*hud, "Dot", {50, 50}, {30, 30}, {1, 1, 1, 1});
    const DrawList first = Draw();
    EXPECT_EQ(first, Draw());
    dot.rect.Edit().anchoredPosition.x += 1;
    EXPECT_NE(first, Draw());
}

TEST_F(RenderScene, ButtonsTakeTapsThatBeginAndEndOnThem) {
    // The engine brings its own scene, so the fixture's `scene` and `hud` play no part here.
    test::TestEngine rig(100, 100);
    Engine& engine = rig.engine;
    Node& canvas = engine.scene.AddCanvas("HUD", {100, 100});
    Node& btn = Box(canvas, "Btn", {50, 50}, {20, 20}, {});
    btn.tag = "BTNUNDO";
    btn.button = std::make_unique<Button>();
    std::vector<std::string> presses;
    engine.onButton = [&](Node& b) { presses.push_back(b.tag); };
    engine.Start();
    engine.input.Down(0, {50, 50});
    engine.Step(0.016f);
    // The button spans 40..60 both ways, so a finger that slips by 2 pixels still lifts on it.
    engine.input.Up(0, {52, 52});
    engine.Step(0.016f);
    EXPECT_EQ(presses, std::vector<std::string>{"BTNUNDO"});
    engine.input.Down(0, {50, 50});
    engine.Step(0.016f);
    engine.input.Up(0, {90, 90});  // slid off before lifting
    engine.Step(0.016f);
    // The count is still the one from the first tap, so the second gesture pressed nothing.
    EXPECT_EQ(presses.size(), 1u);
}

TEST_F(RenderScene, AHeldButtonAndItsIconDrawDarkerUntilTheFingerLifts) {
    test::TestEngine rig(100, 100);
    Engine& engine = rig.engine;
    Node& canvas = engine.scene.AddCanvas("HUD", {100, 100});
    Node& btn = Box(canvas, "Btn", {50, 50}, {20, 20}, {1, 1, 1, 1});
    btn.button = std::make_unique<Button>();
    // A child of the button, placed at 42..46 and so away from the touch at 50: it can darken only
    // because its parent is held.
    Box(btn, "Icon", {4, 4}, {4, 4}, {1, 0.5f, 0, 1});
    Box(canvas, "Other", {10, 10}, {6, 6}, {0, 0, 1, 1});
    engine.Start();
    // The colours drawn, as 0xRRGGBB.
    auto colours = [&] {
        DrawList list;
        renderer.Build(engine.scene, list);
        // A set, since many vertices share a colour. Only opaque ones go in, which keeps soft
        // edges from adding entries.
        std::set<std::uint32_t> out;
        for (const DrawVertex& v : list.vertices)
            if (v.a == 255) out.insert(std::uint32_t{v.r} << 16 | std::uint32_t{v.g} << 8 | v.b);
        return out;
    };
    const std::set<std::uint32_t> up = colours();
    // Half green becomes the byte 0x80, hence 0xFF8000 for the icon.
    ASSERT_EQ(up, (std::set<std::uint32_t>{0xFFFFFF, 0xFF8000, 0x0000FF}));
    engine.input.Down(0, {50, 50});
    engine.Step(0.016f);
    const std::set<std::uint32_t> held = colours();
    EXPECT_FALSE(held.contains(0xFFFFFF));
    EXPECT_FALSE(held.contains(0xFF8000));
    EXPECT_TRUE(held.contains(0x0000FF));  // only the held button darkens
    // Blue plus two darkened colours: the shade must leave button and icon opaque and still
    // distinct from each other.
    EXPECT_EQ(held.size(), 3u);
    engine.input.Up(0, {90, 90});  // slid off: no press, and the shade still goes
    engine.Step(0.016f);
    EXPECT_EQ(colours(), up);
}

TEST(ShapeGeometryTest, SixWedgesTileTheHexagonClockwiseFromTheTop) {
    Sprite s;
    s.shape = ShapeKind::HexWedge;
    // The box of a regular hexagon with sides of length 1: 2 wide and the square root of 3 high.
    const Rect box{-1, -0.866f, 2, 1.732f};
    float total = 0;
    for (int side = 1; side <= 6; ++side) {
        s.side = side;
        const auto w = ShapeOutline(s, box);
        ASSERT_EQ(w.size(), 3u);
        // `SignedArea2` gives twice the area, and its sign tells the winding, so this rules out
        // both flat and reversed wedges.
        EXPECT_GT(SignedArea2(w), 0);
        total += SignedArea2(w) * 0.5f;
        // Point 0 is the wedge's tip at the centre; the other two lie on the rim. For side 2 they
        // are (0.5, 0.866) and (1, 0), with their middle at (0.75, 0.433). Entry 0 of the table is
        // filler, as sides count from 1.
        const Vec2 mid{(w[1].x + w[2].x) / 2, (w[1].y + w[2].y) / 2};
        const Vec2 expected[7] = {
            {},           {0, 0.866f},       {0.75f, 0.433f}, {0.75f, -0.433f},
            {0, -0.866f}, {-0.75f, -0.433f}, {-0.75f, 0.433f}};
        EXPECT_NEAR(mid.x, expected[side].x, 1e-3) << side;
        EXPECT_NEAR(mid.y, expected[side].y, 1e-3) << side;
    }
    s.shape = ShapeKind::Hexagon;
    // Together with the positions above, an equal total of about 2.598 means the wedges leave no
    // gap and do not overlap.
    EXPECT_NEAR(total, SignedArea2(ShapeOutline(s, box)) * 0.5f, 1e-4);
}

// A pill's round ends meet with no side between them: a point kept twice there (as two nearly
// equal points) made a sliver that the fan drew over the pill, a line of dark specks on the coin
// counter's translucent shade.
TEST(ShapeGeometryTest, ARoundedRectangleKeepsNoPointTwiceAndItsBandMatchesItPointForPoint) {
    const struct {
        Rect box;
        float radius;
    } cases[] = {{{0, 0, 220, 84}, 42},    // a pill lying down
                 {{0, 0, 84, 220}, 42},    // standing
                 {{0, 0, 84, 84}, 42},     // a circle
                 {{0, 0, 220, 84}, 20},    // every side has a length
                 {{0, 0, 220, 84}, 100}};  // a radius past half the height
    for (const auto& c : cases) {
        for (const float pixelsPerUnit : {0.0f, 1.0f, 3.0f}) {
            Sprite s;
            s.shape = ShapeKind::RoundedRect;
            s.cornerRadius = c.radius;
            s.thickness = 3;
            const auto outline = ShapeOutline(s, c.box, pixelsPerUnit);
            for (std::size_t i = 0; i < outline.size(); ++i) {
                // The index wraps round, so the last point is also compared with the first, where
                // the closing side could collapse just as well.
                const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
                EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), 0.01f)
                    << c.box.w << "x" << c.box.h << " r " << c.radius << ", point " << i;
            }
            // The band pairs point i of one outline with point i of the other, so the counts must
            // agree even where the radius had to be limited.
            EXPECT_EQ(InnerOutline(s, c.box, pixelsPerUnit).size(), outline.size());
        }
    }
}

TEST(PolygonClipTest, CutsAgainstAConvexPolygonOfEitherWinding) {
    // Each vertex holds position, colour and texture coordinate; u grows with x from 0 to 1 across
    // the 10 units.
    std::vector<ClipVertex> square = {{{0, 0}, {1, 0, 0, 1}, {0, 0}},
                                      {{10, 0}, {0, 1, 0, 1}, {1, 0}},
                                      {{10, 10}, {0, 0, 1, 1}, {1, 1}},
                                      {{0, 10}, {1, 1, 1, 1}, {0, 1}}};
    std::vector<Vec2> clip = {{5, -5}, {15, -5}, {15, 15}, {5, 15}};
    for (int pass = 0; pass < 2; ++pass) {
        const auto out = ClipPolygon(square, clip);
        std::vector<Vec2> pts;
        for (const auto& v : out) {
            pts.push_back(v.p);
            EXPECT_GE(v.p.x, 5 - 1e-4);
            // The cut at x 5 is halfway along the square's horizontal sides, so u must come out as
            // 0.5.
            if (v.p.x == 5.0f) {
                EXPECT_NEAR(v.uv.x, 0.5f, 1e-5);
            }
        }
        // What remains is 5 x 10 = 50, doubled by `SignedArea2`. The sign stays positive in both
        // passes, so the result keeps the square's winding whichever way the clip polygon runs.
        EXPECT_NEAR(SignedArea2(pts), 100, 1e-3);
        std::reverse(clip.begin(), clip.end());
    }
    // The triangle begins at 20, beyond the square's far corner at 10, so nothing is left.
    EXPECT_TRUE(ClipPolygon(square, {{20, 20}, {30, 20}, {30, 30}}).empty());
}

}  // namespace
}  // namespace qv
