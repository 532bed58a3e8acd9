/*
 * Makes a range of levels on several threads and lays finished levels out as packs. GenerateLevels
 * hands ParallelFor a job that fills one slot of a presized vector, so threads write to separate
 * elements and need no lock.
 */
#include "LevelSet.h"

#include <atomic>
#include <thread>

#include "levels/LevelHelper.h"

namespace qv::levelgen {

// Threads claim indices from one atomic counter until it passes count. `work` runs concurrently
// and must not throw, since an exception leaving a thread ends the program.
void ParallelFor(int count, int jobs, const std::function<void(int)>& work) {
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < std::max(1, jobs); ++t)
        threads.emplace_back([&] {
            for (int i = next++; i < count; i = next++) work(i);
        });
    for (std::thread& t : threads) t.join();
}

std::vector<GeneratedLevel> GenerateLevels(int first, int last, const GeneratorConfig& config,
                                           int jobs) {
    std::vector<GeneratedLevel> out(static_cast<std::size_t>(last - first + 1));
    // Bigger levels take longest; starting from the end keeps the threads busy to the finish.
    const int count = static_cast<int>(out.size());
    ParallelFor(count, jobs, [&](int i) {
        const int at = count - 1 - i;
        out[static_cast<std::size_t>(at)] = GenerateLevel(first + at, config);
    });
    return out;
}

int PackCount() {
    int pack = 0, place = 0;
    LevelHelper::SetPackNLevelNo(LevelCount, pack, place);
    return pack;
}

std::string PackText(const std::vector<GeneratedLevel>& levels, int pack) {
    JSPackData data;
    const int start = LevelHelper::GetPackStart(pack);
    // The second test cuts the final pack short at LevelCount.
    for (int i = 0; i < LevelHelper::GetLevelsCnt(pack) && start + i <= LevelCount; ++i)
        data.Levels.push_back(levels[static_cast<std::size_t>(start + i - 1)].Level);
    return LevelHelper::WritePack(data);
}

}  // namespace qv::levelgen
