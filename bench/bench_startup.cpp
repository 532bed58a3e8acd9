// Headless start to the first drawn frame: fonts, software surface, engine, the demo scene,
// one frame and its drawing at 1080 x 1920.
#include <benchmark/benchmark.h>

#include "app/DemoScene.h"
#include "app/HeadlessSession.h"

namespace {

void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        qv::HeadlessOptions o;
        qv::HeadlessSession session(o);
        qv::DemoScene demo(session.GetEngine());
        session.GetEngine().loop.Add(demo);
        session.GetEngine().Start();
        session.RunFrames(1);
        benchmark::DoNotOptimize(session.Draw());
    }
}
BENCHMARK(BM_HeadlessStartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
