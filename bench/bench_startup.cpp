// Headless start to the first drawn frame of the game at 1080 x 1920: fonts, software surface,
// engine, the whole scene, every controller, the level packs, a new player's save files, the
// board of level 1 built and fitted, and its drawing.
#include <benchmark/benchmark.h>

#include "app/HeadlessGame.h"

namespace {

void BM_HeadlessGameStartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        qv::HeadlessGame game({});  // a new player every time
        game.Start();
        game.Session().RunFrames(1);
        benchmark::DoNotOptimize(game.Session().Draw());
    }
}
BENCHMARK(BM_HeadlessGameStartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
