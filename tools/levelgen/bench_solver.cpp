// The solver over the committed levels: all 500 in one run, and one of the largest alone.
#include <benchmark/benchmark.h>

#include "Config.h"
#include "LevelSet.h"
#include "Solver.h"
#include "engine/Resources.h"
#include "levels/LevelHelper.h"

namespace {

using namespace qv;
using namespace qv::levelgen;

// The limits load on the first call only; when several ParallelFor workers make that call
// together, the static's initialisation lets one load while the others wait.
const SolverLimits& Limits() {
    static const SolverLimits limits = LoadConfig(LEVELGEN_CONFIG).Solver;
    return limits;
}

std::vector<JSLvlData> LoadLevels() {
    const DirectoryResources resources(QV_ASSET_DIR);
    const LevelHelper helper(resources);
    std::vector<JSLvlData> levels;
    for (int l = 1; l <= LevelCount; ++l) levels.push_back(helper.GetLevel(l));
    return levels;
}

void BM_SolveAllLevels(benchmark::State& state) {
    const std::vector<JSLvlData> levels = LoadLevels();
    const int jobs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Each job writes only its own element. The elements are int because std::vector<bool>
        // packs neighbours into shared bytes, which concurrent writes would race on.
        std::vector<int> won(levels.size());
        ParallelFor(static_cast<int>(levels.size()), jobs, [&](int i) {
            won[static_cast<std::size_t>(i)] =
                SolveLevel(levels[static_cast<std::size_t>(i)], Limits()).Won;
        });
        benchmark::DoNotOptimize(won.data());
    }
}
// The argument is the job count. Wall time is measured because the main thread's CPU time would
// leave out work done on other threads.
BENCHMARK(BM_SolveAllLevels)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SolveLevel(benchmark::State& state) {
    // Level numbers start at 1, so argument 500 takes index 499; loading stays outside the timed
    // loop.
    const JSLvlData level = LoadLevels()[static_cast<std::size_t>(state.range(0) - 1)];
    for (auto _ : state) benchmark::DoNotOptimize(SolveLevel(level, Limits()).Nodes);
}
BENCHMARK(BM_SolveLevel)->Arg(1)->Arg(100)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
