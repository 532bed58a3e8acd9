// One tap decision and one applied merge on a 7 x 9 board, in the worst case of the search.
#include <benchmark/benchmark.h>

#include <array>

#include "levels/LevelHelper.h"
#include "rules/MergeHelper.h"
#include "rules/MergeRules.h"

namespace {

using LH = qv::LevelHelper;

constexpr int kRows = 7;
constexpr int kCols = 9;
constexpr int kTapRow = 3;
constexpr int kTapCol = 4;

void Put(qv::JSHexData& hex, std::uint8_t clr, std::uint8_t mask) {
    hex.HID.assign(LH::InnerLength, 0);
    hex.HID[LH::IdxHISliceClrs] = clr;
    hex.HID[LH::IdxHISliceMask] = mask;
    for (int place = 1; place <= qv::HexSides; ++place)
        if ((mask & qv::SliceBit(place)) != 0)
            hex.HID[LH::IdxHISlice1Clr + static_cast<std::size_t>(place - 1)] = clr;
    hex.HID[LH::IdxHIProperties] = LH::BitHIPropMovable;
}

// The tapped tile holds place 1 and all six neighbours can give, but together they never reach
// place 6: no combination fills every empty place, so all 63 are weighed.
qv::JSLvlData WorstCaseBoard() {
    qv::JSLvlData board;
    board.LvlHdr = {46, kRows, kCols, 1, 12, 0, 0, 0};
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            qv::JSHexData hex;
            hex.HOD = {static_cast<std::uint8_t>(r + 1), static_cast<std::uint8_t>(c + 1), 0, 1};
            Put(hex, 2, 0b111111);
            board.LvlDtl.push_back(hex);
        }
    auto at = [&](int r, int c) -> qv::JSHexData& {
        return board.LvlDtl[static_cast<std::size_t>(r * kCols + c)];
    };
    Put(at(kTapRow, kTapCol), 1, 0b000001);
    const std::array<std::uint8_t, qv::HexSides> gives{0b000010, 0b000100, 0b001000,
                                                       0b010000, 0b000110, 0b011000};
    for (int side = 1; side <= qv::HexSides; ++side) {
        const qv::SideOffset step = qv::SideOffsets[static_cast<std::size_t>(side - 1)];
        Put(at(kTapRow + step.Row, kTapCol + step.Col), 1,
            gives[static_cast<std::size_t>(side - 1)]);
    }
    return board;
}

// Plays nothing; lets the next tap through at once.
class ImmediateSequence : public qv::MergeSequence {
  public:
    explicit ImmediateSequence(qv::MergeHelper& helper) : helper_(helper) {}
    void AnimateMerge(qv::JSHexData& HexDataTap, std::span<qv::JSHexData* const> MergeSidesList,
                      std::span<const std::uint8_t> MergeMaskList) override {
        benchmark::DoNotOptimize(&HexDataTap);
        benchmark::DoNotOptimize(MergeSidesList.data());
        benchmark::DoNotOptimize(MergeMaskList.data());
        helper_.ClearMerging();
    }
    void AnimateNoMerge(qv::JSHexData&) override { helper_.ClearMerging(); }

  private:
    qv::MergeHelper& helper_;
};

void BM_MergeSidesWorstCase(benchmark::State& state) {
    qv::JSLvlData board = WorstCaseBoard();
    qv::MergeHelper helper;
    ImmediateSequence sequence(helper);
    helper.Initialize([&]() -> qv::JSLvlData& { return board; }, sequence);
    for (auto _ : state) helper.MergeSides(kTapRow, kTapCol);
}
BENCHMARK(BM_MergeSidesWorstCase);

// The applied outcome, with the touched cells put back after each round; putting back
// copies same-sized arrays and so allocates nothing.
void BM_ApplyMergeWorstCase(benchmark::State& state) {
    const qv::JSLvlData original = WorstCaseBoard();
    qv::JSLvlData board = original;
    const qv::MergeDecision decision = qv::DecideMerge(board, kTapRow, kTapCol);
    if (!decision.Merges()) {
        state.SkipWithError("the board must merge");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(qv::ApplyMerge(board, decision));
        board.LvlDtl[static_cast<std::size_t>(decision.Target)].HID =
            original.LvlDtl[static_cast<std::size_t>(decision.Target)].HID;
        for (const int cell : std::span<const int>(decision.Cells.data(),
                                                   static_cast<std::size_t>(decision.GiverCnt)))
            board.LvlDtl[static_cast<std::size_t>(cell)].HID =
                original.LvlDtl[static_cast<std::size_t>(cell)].HID;
    }
}
BENCHMARK(BM_ApplyMergeWorstCase);

}  // namespace

BENCHMARK_MAIN();
