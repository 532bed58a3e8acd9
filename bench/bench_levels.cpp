// GetLevel of a full 15-level pack: read and parse the pack text, hand out one level.
#include <benchmark/benchmark.h>

#include "levels/LevelHelper.h"

namespace {

// Fifteen 7 x 9 boards in the parity pattern of real levels, every tile three-coloured.
std::string FifteenLevelPack() {
    qv::JSPackData pack;
    for (int l = 0; l < 15; ++l) {
        qv::JSLvlData level;
        level.LvlHdr = {static_cast<std::uint8_t>(46 + l), 7, 9, 1, 12, 1, 1, 1};
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 9; ++c) {
                const bool filled = (r + c) % 2 == 0;
                qv::JSHexData hex;
                hex.HOD = {static_cast<std::uint8_t>(r + 1), static_cast<std::uint8_t>(c + 1), 0,
                           static_cast<std::uint8_t>(filled ? 1 : 0)};
                hex.HID = filled ? qv::ByteArray{7, 0x3f, 1, 2, 4, 1, 2, 4, 1}
                                 : qv::ByteArray{0, 0, 0, 0, 0, 0, 0, 0, 0};
                level.LvlDtl.push_back(hex);
            }
        pack.Levels.push_back(level);
    }
    return qv::LevelHelper::WritePack(pack);
}

void BM_GetLevelFromFifteenLevelPack(benchmark::State& state) {
    qv::MemoryResources res;
    res.Put(qv::LevelHelper::PackPath(7), FifteenLevelPack());
    const qv::LevelHelper helper(res);
    int level = 46;
    for (auto _ : state) {
        benchmark::DoNotOptimize(helper.GetLevel(level));
        level = level == 60 ? 46 : level + 1;
    }
}
BENCHMARK(BM_GetLevelFromFifteenLevelPack)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
