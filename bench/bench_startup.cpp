// Headless start to the first drawn frame of the game at 1080 x 1920: fonts, software surface,
// engine, the whole scene, every controller, the level packs, a new player's save files, the
// board of level 1 built and fitted, and its drawing.
#include <benchmark/benchmark.h>

#include "app/DataFolders.h"
#include "app/HeadlessSession.h"
#include "services/Analytics.h"
#include "shell/Manager.h"

namespace {

void BM_HeadlessGameStartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        qv::ScratchFolder folder;  // a new player every time
        qv::HeadlessOptions o;
        qv::HeadlessSession session(o);
        qv::MusicSource music(session.Audio());
        qv::EffectsSource effects(session.Audio());
        qv::NullAnalytics analytics;
        qv::Manager game(qv::ManagerPlatform{session.GetEngine(), session.Resources(),
                                             folder.Path(), music, effects, session.Device(),
                                             analytics});
        session.GetEngine().Start();
        game.Start();
        session.RunFrames(1);
        benchmark::DoNotOptimize(session.Draw());
    }
}
BENCHMARK(BM_HeadlessGameStartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
