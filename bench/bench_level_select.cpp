// A frame of level select while the list glides after a flick, at 1080 x 1920: the game's
// update (every controller, the pool following the scroll, the scene walk) and the draw list.
// The pool keeps the cost flat however far the list goes: the groups around the view are live,
// not the 37 packs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/HeadlessGame.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/ScrollView.h"
#include "screens/PanelLevels.h"
#include "state/SaveCodec.h"

namespace {

using namespace qv;

struct LevelSelect {
    LevelSelect() : folder(std::filesystem::temp_directory_path() / Unique()) {
        std::filesystem::create_directories(folder);
        GameStateData d;
        d.CurrLevel = d.OpenLevel = 250;
        d.Score = 40000;
        const std::vector<std::uint8_t> bytes = EncodeSave(d);
        std::ofstream(folder / "gamestate.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        HeadlessOptions o;
        o.dataDir = folder;
        game.emplace(o);
        game->Start();
        game->Session().RunFrames(90);
        game->Game().OnButtonClick("BTNPLAYNEXTLEVEL");
        game->Session().RunFrames(90);
        game->Game().OnButtonClick("BTNLEVELS");
        game->Session().RunFrames(90);
        view = game->Session()
                   .GetEngine()
                   .scene.Find("HUDRoot/PanelLevels/LevelsScroll")
                   ->scroll.get();
    }
    ~LevelSelect() {
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    static std::string Unique() {
        return "quorvel-bench-" + std::to_string(std::random_device{}());
    }
    /// A quick flick up or down the middle of the screen; the list glides after it.
    void Flick() {
        TouchTracker& in = game->Session().GetEngine().input;
        const float from = up ? 700.0f : 1300.0f, to = up ? 1300.0f : 700.0f;
        in.Down(0, {540, from});
        game->Session().RunFrames(1);
        for (int i = 1; i <= 4; ++i) {
            in.Move(0, {540, from + (to - from) * static_cast<float>(i) / 4.0f});
            game->Session().RunFrames(1);
        }
        in.Up(0, {540, to});
        game->Session().RunFrames(1);
        const float p = view->NormalizedPosition();
        if (p < 0.1f || p > 0.9f) up = !up;
    }

    std::filesystem::path folder;
    std::optional<HeadlessGame> game;
    ScrollView* view = nullptr;
    bool up = true;
    SceneRenderer renderer;
    DrawList list;
};

void BM_LevelSelectScrollFrame(benchmark::State& state) {
    LevelSelect b;
    long gliding = 0;
    for (auto _ : state) {
        if (b.view->Velocity() == 0) {
            state.PauseTiming();
            b.Flick();
            state.ResumeTiming();
        }
        gliding += b.view->Velocity() != 0;
        b.game->Session().RunFrames(1);
        b.renderer.Build(b.game->Session().GetEngine().scene, b.list);
        benchmark::DoNotOptimize(b.list.vertices.data());
    }
    state.counters["gliding"] =
        benchmark::Counter(static_cast<double>(gliding), benchmark::Counter::kAvgIterations);
    state.counters["liveGroups"] =
        static_cast<double>(b.game->Game().Refs().panelLevels->LevelGrpDspCnt());
}
BENCHMARK(BM_LevelSelectScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
