// The software surface draws again only where the list changed: every pixel must come out as a
// full redraw of the same list draws it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ShapeNodes.h"
#include "backend/headless/HeadlessSurface.h"
#include "backend/sdl/TtfFonts.h"
#include "engine/core/Random.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/Scene.h"

namespace qv {
namespace {

constexpr int W = 96, H = 128;

struct Board {
    Board() {
        scene.SetScreenSize(W, H);
        scene.clearColor = Color::Hex(0x204030);
        scene.text = &fonts;
        Node& world = scene.Root().AddChild("World");
        backdrop = &Shape(world, "Backdrop", {0, 0, 0}, ShapeKind::Rect, Color::Hex(0x3A6A4A));
        backdrop->sprite->size = {20, 30};
        backdrop->sprite->gradient = true;
        backdrop->sprite->colorBottom = Color::Hex(0x102018);
        for (int i = 0; i < 4; ++i)
            tiles[i] = &Shape(world, "Tile", {-1.5f + i, 0.5f * (i % 2), 0}, ShapeKind::Hexagon,
                              Color::Hex(0x3355CC + 0x202000 * i).WithAlpha(0.8f));
        Node& hud = scene.AddCanvas("HUD", {W, H});
        caption = &hud.AddChild("Caption");
        caption->rect = RectTransform{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -4}, {80, 20}};
        caption->label = std::make_unique<Label>();
        caption->label->text = "LEVEL 1";
        caption->label->fontSize = 14;
        Node& drift = world.AddChild("Drift");
        drift.particles = std::make_unique<ParticleEffect>();
        fx = drift.particles.get();
        fx->burst = 6;
        fx->lifetime = 30;
        fx->sizeMin = 0.3f;
        fx->sizeMax = 0.6f;
        fx->startColor = Color{1, 1, 1, 0.3f};
        fx->emissionArea = {6, 8};
        fx->Play();
        fx->Step(0.1f, random);
    }
    Node& Shape(Node& parent, const char* name, Vec3 at, ShapeKind shape, Color c) {
        return test::AddShape(parent, name, at, shape, c);
    }

    TtfFonts fonts;
    Random random{11};
    Scene scene;
    Node* backdrop;
    Node* tiles[4];
    Node* caption;
    ParticleEffect* fx;
};

/// Every pixel of two surfaces, equal or not.
bool SamePixels(const HeadlessSurface& a, const HeadlessSurface& b) {
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

TEST(PartialRedraw, EveryChangeDrawsTheSamePixelsAsAFullRedraw) {
    struct Case {
        const char* what;
        std::function<void(Board&)> change;
        std::function<void(Board&)> before = [](Board&) {};
    };
    const Case cases[] = {
        {"a tile slides over its neighbour", [](Board& b) { b.tiles[1]->localPosition.x += 0.6f; }},
        {"a tile fades", [](Board& b) { b.tiles[2]->SetAlpha(0.3f); }},
        {"a tile goes", [](Board& b) { b.tiles[0]->SetActive(false); }},
        {"a tile comes back", [](Board& b) { b.tiles[0]->SetActive(true); },
         [](Board& b) { b.tiles[0]->SetActive(false); }},
        {"a tile moves under another", [](Board& b) { b.tiles[3]->SetSiblingIndex(0); }},
        {"the particles drift", [](Board& b) { b.fx->Step(0.4f, b.random); }},
        {"the text changes", [](Board& b) { b.caption->label->text = "LEVEL 22"; }},
        {"the backdrop recolours", [](Board& b) { b.backdrop->SetColor(Color::Hex(0x6A3A4A)); }},
        {"the clear colour", [](Board& b) { b.scene.clearColor = Color::Hex(0x000000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board board;
        SceneRenderer renderer;
        DrawList list;
        HeadlessSurface kept(W, H, &board.fonts, nullptr, nullptr);
        c.before(board);
        renderer.Build(board.scene, list);
        ASSERT_TRUE(kept.Draw(list));
        c.change(board);
        for (int step = 0; step < 3; ++step) {  // the change, then two further frames
            renderer.Build(board.scene, list);
            kept.Draw(list);
            HeadlessSurface whole(W, H, &board.fonts, nullptr, nullptr);
            whole.Draw(list);
            EXPECT_TRUE(SamePixels(kept, whole)) << "frame " << step;
            if (step == 0) board.tiles[1]->localPosition.y -= 0.3f;  // and something else moves
        }
    }
}

TEST(PartialRedraw, OnlyTheChangedBoxesAreDamaged) {
    Board board;
    SceneRenderer renderer;
    DrawList list;
    renderer.Build(board.scene, list);
    ASSERT_EQ(list.damage.size(), 1u);  // the first list is new everywhere
    EXPECT_EQ(list.damage[0], (PixelBox{0, 0, W, H}));
    board.tiles[1]->localPosition.x += 0.2f;
    const std::uint64_t base = list.version;
    renderer.Build(board.scene, list);
    EXPECT_EQ(list.damageBase, base);
    ASSERT_FALSE(list.damage.empty());
    long long area = 0;
    for (const PixelBox& box : list.damage) area += box.Area();
    EXPECT_GT(area, 0);
    EXPECT_LT(area, W * H / 4);  // one tile's worth, not the frame
}

}  // namespace
}  // namespace qv
