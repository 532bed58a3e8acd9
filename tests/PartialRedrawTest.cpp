// The software surface draws again only where the list changed: every pixel must come out as a
// full redraw of the same list draws it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScreensGame.h"
#include "ShapeNodes.h"
#include "backend/headless/DisjointBoxes.h"
#include "backend/headless/HeadlessSurface.h"
#include "backend/sdl/TtfFonts.h"
#include "engine/core/Random.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/Scene.h"
#include "levels/GameMetrics.h"
#include "play/GameLogic.h"
#include "rules/LaneRules.h"
#include "rules/MergeHelper.h"
#include "rules/MergeRules.h"
#include "state/GameState.h"

namespace qv {
namespace {

constexpr int W = 96, H = 128;

// A small scene with something of each kind that the cases change: a gradient backdrop,
// translucent tiles, a caption and a burst of particles. The scene points at the fonts held here,
// so a Board must stay where it was built.
struct Board {
    Board() {
        scene.SetScreenSize(W, H);
        scene.clearColor = Color::Hex(0x204030);
        scene.text = &fonts;
        Node& world = scene.Root().AddChild("World");
        backdrop = &Shape(world, "Backdrop", {0, 0, 0}, ShapeKind::Rect, Color::Hex(0x3A6A4A));
        backdrop->sprite.Edit().size = {20, 30};
        backdrop->sprite.Edit().gradient = true;
        backdrop->sprite.Edit().colorBottom = Color::Hex(0x102018);
        // The tiles stand at x -1.5, -0.5, 0.5 and 1.5, the odd ones half a unit higher. At alpha
        // 0.8 they blend with what lies beneath, so one drawn twice onto kept pixels would come
        // out in another colour.
        for (int i = 0; i < 4; ++i)
            tiles[i] = &Shape(world, "Tile", {-1.5f + i, 0.5f * (i % 2), 0}, ShapeKind::Hexagon,
                              Color::Hex(0x3355CC + 0x202000 * i).WithAlpha(0.8f));
        Node& hud = scene.AddCanvas("HUD", {W, H});
        caption = &hud.AddChild("Caption");
        caption->rect = RectTransform{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -4}, {80, 20}};
        caption->label = std::make_unique<Label>();
        caption->label.Edit().text = "LEVEL 1";
        caption->label.Edit().fontSize = 14;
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
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

// One surface lives through the whole case and may redraw only the list's damage; beside it a new
// one draws the same list with no earlier frame to lean on. A changed pixel left out of the damage
// keeps its old colour on the first and makes the two differ.
TEST(PartialRedraw, EveryChangeDrawsTheSamePixelsAsAFullRedraw) {
    struct Case {
        const char* what;
        std::function<void(Board&)> change;
        std::function<void(Board&)> before = [](Board&) {};
    };
    const Case cases[] = {
        {"a tile slides over its neighbour",
         [](Board& b) {
             // From x -0.5 to 0.1, towards tile 2 at 0.5: the place it leaves and the place it
             // takes must both be redrawn.
             b.tiles[1]->SetLocalPosition({b.tiles[1]->LocalPosition().x + 0.6f,
                                           b.tiles[1]->LocalPosition().y,
                                           b.tiles[1]->LocalPosition().z});
         }},
        {"a tile fades", [](Board& b) { b.tiles[2]->SetAlpha(0.3f); }},
        {"a tile goes", [](Board& b) { b.tiles[0]->SetActive(false); }},
        {"a tile comes back", [](Board& b) { b.tiles[0]->SetActive(true); },
         [](Board& b) { b.tiles[0]->SetActive(false); }},
        {"a tile moves under another", [](Board& b) { b.tiles[3]->SetSiblingIndex(0); }},
        {"the particles drift", [](Board& b) { b.fx->Step(0.4f, b.random); }},
        {"the text changes", [](Board& b) { b.caption->label.Edit().text = "LEVEL 22"; }},
        {"the backdrop recolours", [](Board& b) { b.backdrop->SetColor(Color::Hex(0x6A3A4A)); }},
        {"the clear colour", [](Board& b) { b.scene.clearColor = Color::Hex(0x000000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board board;
        SceneRenderer renderer;
        DrawList list;
        HeadlessSurface kept(W, H, &board.fonts, nullptr, nullptr);
        // Before the first Build, so that its effect is already in the picture the change starts
        // from.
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
            // Tile 1 drops after the first comparison, so frame 1 has a second, separate change to
            // follow, and frame 2 is built from a scene that nothing has touched since.
            if (step == 0)
                board.tiles[1]->SetLocalPosition(
                    {board.tiles[1]->LocalPosition().x, board.tiles[1]->LocalPosition().y - 0.3f,
                     board.tiles[1]->LocalPosition().z});  // and something else moves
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
    board.tiles[1]->SetLocalPosition({board.tiles[1]->LocalPosition().x + 0.2f,
                                      board.tiles[1]->LocalPosition().y,
                                      board.tiles[1]->LocalPosition().z});
    // Taken before Build, which renews the same list: the damage must then be told relative to
    // this version, the one before the move.
    const std::uint64_t base = list.version;
    renderer.Build(board.scene, list);
    EXPECT_EQ(list.damageBase, base);
    ASSERT_FALSE(list.damage.empty());
    long long area = 0;
    // A pixel in two boxes is counted twice, so the sum is never below the number of pixels
    // covered, and the limit, 12288 / 4 = 3072, binds that number too.
    for (const PixelBox& box : list.damage) area += box.Area();
    EXPECT_GT(area, 0);
    EXPECT_LT(area, W * H / 4);  // one tile's worth, not the frame
}

// A field of small particles spread over the screen drifts a little each step: only around
// each particle is drawn again, not over everything the field spans.
TEST(PartialRedraw, ADriftingFieldIsDamagedAroundItsParticlesOnly) {
    Board board;
    ParticleEffect& fx = *board.fx;
    fx.emissionArea = {20, 30};
    fx.sizeMin = fx.sizeMax = 0.2f;
    fx.Play();
    fx.Step(0.01f, board.random);  // the burst comes out: now particles all over the screen
    SceneRenderer renderer;
    DrawList list;
    renderer.Build(board.scene, list);
    fx.Step(0.05f, board.random);
    renderer.Build(board.scene, list);
    // The limit is 12288 / 3 = 4096 pixels: a single box round the whole field would come near
    // 12288 and fail.
    long long area = 0;
    for (const PixelBox& box : list.damage) area += box.Area();
    EXPECT_GT(area, 0);
    EXPECT_LT(area, W * H / 3);  // the field spans the whole screen
}

// Each pixel is tested on its own: one inside the frame and at least one input box must lie in
// exactly one box of the result, any other in none. A count of 2 would mean an overlap, 0 a gap,
// and a hit outside the frame a missing clip.
TEST(PartialRedraw, DamageBoxesAreCutApartCoveringTheSamePixels) {
    const PixelBox frame{0, 0, 40, 30};
    const std::vector<std::vector<PixelBox>> cases = {
        {{2, 2, 20, 12}, {10, 6, 30, 25}},                   // overlapping corners
        {{0, 0, 40, 30}, {5, 5, 10, 10}},                    // one inside another
        {{5, 5, 10, 10}, {0, 0, 40, 30}},                    // and the other way round
        {{8, 0, 12, 30}, {0, 12, 40, 16}, {9, 13, 11, 15}},  // a cross and its middle
        {{-5, -5, 6, 6}, {35, 25, 50, 40}, {1, 1, 3, 3}},    // past the frame's edges
    };
    for (const auto& boxes : cases) {
        std::vector<PixelBox> cut;
        DisjointBoxes(boxes, frame, cut);
        // The scan starts and ends beyond the frame and beyond the boxes that stick out of it,
        // which reach from -5 to x 49 and y 39.
        for (int y = -6; y < 41; ++y)
            for (int x = -6; x < 51; ++x) {
                const auto in = [x, y](const PixelBox& b) {
                    // x1 and y1 lie just outside, so {2, 2, 20, 12} holds 18 * 10 pixels, and
                    // boxes that only touch share none.
                    return x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1;
                };
                const bool wanted = in(frame) && std::any_of(boxes.begin(), boxes.end(), in);
                ASSERT_EQ(std::count_if(cut.begin(), cut.end(), in), wanted ? 1 : 0)
                    << "pixel " << x << "," << y << " of case " << (&boxes - cases.data());
            }
    }
}

/// The game on its largest level, drawn every frame twice: once through the damage boxes onto
/// the frame before, once whole onto a surface of its own.
struct PlayedTwice {
    static constexpr int Level = 467, Width = 360, Height = 640;

    PlayedTwice() : game(Level, Level, 1200, Width, Height) {
        game.PlayFromEntry();
        game.Seconds(1.5f);  // past the start-of-level prompts
        const auto pictures = [this](const std::string& path) {
            return game.Session().Resources().PictureFile(path).string();
        };
        kept.emplace(Width, Height, &fonts, pictures, nullptr);
        whole.emplace(Width, Height, &fonts, pictures, nullptr);
        // A hook set earlier is kept and called first. The new one holds this object's address, so
        // a PlayedTwice must not be moved or copied once built.
        auto before = std::move(game.Session().afterFrame);
        game.Session().afterFrame = [this, before] {
            if (before) before();
            renderer.Build(game.GetScene(), list);
            kept->Draw(list);
            // Only the copy loses its version; the list keeps its own, from which the next Build
            // counts its damage.
            DrawList copy = list;
            copy.version = 0;  // no version: drawn whole
            whole->Draw(copy);
            ++frames;
            if (!SamePixels(*kept, *whole)) ++differing;
        };
    }
    const JSLvlData& Board() { return game.Game().Refs().gameState->CurrLevelData(); }
    // A flat index is row * cols + column: with 7 columns, 17 is column 3 of row 2. The index must
    // be on the board, as nothing here checks it.
    Vec2 Centre(int flatIdx) {
        const int cols = Board().Header(LevelHelper::IdxLDLvlCols);
        const GameMetrics& m = game.Game().Metrics();
        return {m.PTileXPos()[static_cast<std::size_t>(flatIdx % cols)],
                m.PTileYPos()[static_cast<std::size_t>(flatIdx / cols)]};
    }

    test::ScreensGame game;
    TtfFonts fonts;
    std::optional<HeadlessSurface> kept, whole;
    SceneRenderer renderer;
    DrawList list;
    int frames = 0, differing = 0;
};

TEST(PartialRedraw, ASlideAndAMergeDrawAsWholeFramesDo) {
    PlayedTwice play;
    ASSERT_TRUE(play.game.Game().Refs().gameLogic->IsProcessing());
    const JSLvlData& b = play.Board();
    const int rows = b.Header(LevelHelper::IdxLDLvlRows),
              cols = b.Header(LevelHelper::IdxLDLvlCols);
    Lane lane;  // the longest, whose sliding copies stack up
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            for (int axis : LaneAxes)
                if (const Lane l = WalkLane(b, r, c, axis); l.Count > lane.Count) lane = l;
    // Three cells at least, or the finger's target below falls off the lane: with 3 it goes from
    // cell 1 to cell 2, with 2 it would ask for a cell 2 that is not there.
    ASSERT_GE(lane.Count, 3);

    // The slide: a finger along the lane's axis, back and forth, then a step on and let go.
    const auto tiles = [&b] {
        std::vector<ByteArray> t;
        for (const JSHexData& h : b.LvlDtl) t.push_back(h.HID);
        return t;
    };
    const std::vector<ByteArray> start = tiles();
    const Vec2 from = play.Centre(lane.Cell(lane.Count / 2)),
               to = play.Centre(lane.Cell(lane.Count / 2 + 1));
    play.game.Down(from);
    for (int k = 1; k <= 36; ++k) {
        // For k from 1 to 12 t climbs to 1, up to 24 it falls back to 0, and up to 36 it climbs to
        // 1 again, so the finger ends on the very spot where it is lifted.
        const float t = static_cast<float>(k <= 12 ? k : k <= 24 ? 24 - k : k - 24) / 12.0f;
        play.game.Move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    play.game.Up(to);
    play.game.Seconds(1);
    // If the lane had stayed put, equal frames would prove nothing about the slide.
    ASSERT_NE(tiles(), start) << "the lane did not slide";

    // The merge: the copies fly and land.
    int mergeAt = -1;
    // Stops at the first cell, row by row, that has a merge; a -1 left over would be no index for
    // Centre, hence the assertion.
    for (int i = 0; i < rows * cols && mergeAt < 0; ++i)
        if (DecideMerge(b, i / cols, i % cols).Merges()) mergeAt = i;
    ASSERT_GE(mergeAt, 0);
    play.game.Tap(play.Centre(mergeAt));
    ASSERT_TRUE(play.game.Game().Refs().mergeHelper->IsMerging());
    play.game.Seconds(2);
    // Shows that the hook ran: with no frame drawn, the count of differing ones would be 0 as
    // well.
    EXPECT_GT(play.frames, 150);
    EXPECT_EQ(play.differing, 0) << "of " << play.frames << " frames";
}

}  // namespace
}  // namespace qv
