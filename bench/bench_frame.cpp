// A frame at 1080 x 1920 with 60 hexagon tiles of six wedges, 60 cell outlines and 30 labels:
// the update part (controllers, scene walk, draw list), a full frame drawn by the software
// renderer, and a still frame (which draws nothing).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/HeadlessSession.h"
#include "engine/Engine.h"
#include "engine/render/SceneRenderer.h"

namespace {

using namespace qv;

constexpr int Cols = 6, Rows = 10;
// Width of a hexagon from corner to corner. Its height follows as 1.8 * sqrt(3) / 2, about 1.559,
// and neighbouring columns stand three quarters of a width, 1.35, apart.
constexpr float TileW = 1.8f;

// Turns one tile a little each frame, as a merge or slide animation would.
struct Spinner final : Controller {
    // Set by BuildBoard and not owned. It must be set before the first frame, because Update
    // dereferences it unchecked while moving is true.
    Node* tile = nullptr;
    bool moving = true;
    void Update(float dt) override {
        if (moving) tile->SetLocalTurn(tile->LocalEuler().z + 40.0f * dt);
    }
};

// Gives the node a new sprite, which the node owns. The returned reference lets the caller set
// what differs between shapes, such as thickness or side.
Sprite& AddSprite(Node& n, ShapeKind shape, Color c, Vec2 size) {
    n.sprite = std::make_unique<Sprite>();
    Sprite& s = n.sprite.Edit();
    s.shape = shape;
    s.color = c;
    s.size = size;
    return s;
}

void BuildBoard(Engine& engine, Spinner& spinner) {
    Scene& scene = engine.scene;
    const float h = TileW * std::sqrt(3.0f) * 0.5f;
    Node& board = scene.Root().AddChild("Board");
    const Color colours[4] = {Color::Hex(0xF25C54), Color::Hex(0xF7B267), Color::Hex(0x4D9DE0),
                              Color::Hex(0x8CC084)};
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c) {
            // Centred on zero: columns 0 to 5 run from -3.375 to 3.375.
            const float x = (static_cast<float>(c) - (Cols - 1) * 0.5f) * TileW * 0.75f;
            // Odd columns shift by half a height so the hexagons interlock: in row 0, column 0
            // lies at about -7.01 and column 1 at about -7.79.
            const float y =
                (static_cast<float>(r) - (Rows - 1) * 0.5f) * h - (c % 2 ? h * 0.5f : 0.0f);
            Node& cell = board.AddChild("Cell" + std::to_string(r * Cols + c));
            cell.SetLocalPosition({x, y, 0});
            AddSprite(cell, ShapeKind::Hexagon, Color::Hex(0xE0E6ED), {TileW, h}).thickness = 0.05f;
            Node& tile = cell.AddChild("Inner");
            for (int side = 1; side <= 6; ++side) {
                Node& w = tile.AddChild("Slice" + std::to_string(side));
                // Neighbouring wedges always differ in colour: in cell 0, sides 1 to 6 take
                // colours 1, 2, 3, 0, 1, 2.
                Sprite& s = AddSprite(w, ShapeKind::HexWedge, colours[(r + c + side) % 4],
                                      {TileW * 0.9f, h * 0.9f});
                s.side = side;
                s.sortingOrder = 1;
            }
            // Only the first cell's tile turns; the other 59 stay still.
            if (r == 0 && c == 0) spinner.tile = &tile;
        }
    Node& hud = scene.AddCanvas("HUDRoot");
    for (int i = 0; i < 30; ++i) {
        Node& l = hud.AddChild("Text" + std::to_string(i));
        // Three columns at x 180, 540 and 900. The integer division i / 3 gives ten rows, from y
        // 100 to 640.
        l.rect = RectTransform{{0, 0},
                               {0, 0},
                               {0.5f, 0.5f},
                               {180.0f + 360.0f * static_cast<float>(i % 3),
                                100.0f + 60.0f * static_cast<float>(i / 3)},
                               {340, 50}};
        l.label = std::make_unique<Label>();
        l.label.Edit().text = "Label " + std::to_string(i * 37);
        l.label.Edit().fontSize = 36;
    }
}

// The scene shared by the three benchmarks. The board is built before any frame runs, so the
// spinner has its tile, and one frame is run and drawn here to keep first-time work out of the
// timed loops.
struct BenchScene {
    explicit BenchScene() : session(Options()) {
        BuildBoard(session.GetEngine(), spinner);
        session.GetEngine().loop.Add(spinner);
        session.GetEngine().Start();
        spinner.SetProcessing(true);
        session.RunFrames(1);
        session.Draw();
    }
    static HeadlessOptions Options() {
        HeadlessOptions o;
        o.width = 1080;
        o.height = 1920;
        return o;
    }
    HeadlessSession session;
    Spinner spinner;
    SceneRenderer renderer;
    DrawList list;
};

void BM_UpdateFrame(benchmark::State& state) {
    BenchScene b;
    for (auto _ : state) {
        b.session.RunFrames(1);
        b.renderer.Build(b.session.GetEngine().scene, b.list);
        benchmark::DoNotOptimize(b.list.vertices.data());
    }
    // Taken from the last list built, not averaged over the run.
    state.counters["triangles"] = static_cast<double>(b.list.Triangles());
}
BENCHMARK(BM_UpdateFrame)->Unit(benchmark::kMicrosecond);

void BM_SoftwareFrame(benchmark::State& state) {
    BenchScene b;
    int drawn = 0;
    for (auto _ : state) {
        b.session.RunFrames(1);
        drawn += b.session.Draw();
    }
    // Average of Draw's results per iteration, showing how many of the timed frames were really
    // rendered.
    state.counters["drawn"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SoftwareFrame)->Unit(benchmark::kMillisecond);

void BM_StillFrame(benchmark::State& state) {
    BenchScene b;
    // Stopped before one more untimed frame and draw, so the surface already holds the resting
    // picture when timing starts.
    b.spinner.moving = false;
    b.session.RunFrames(1);
    b.session.Draw();
    int drawn = 0;
    for (auto _ : state) {
        b.session.RunFrames(1);
        drawn += b.session.Draw();
    }
    state.counters["drawn"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
