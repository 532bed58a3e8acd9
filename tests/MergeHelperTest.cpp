/*
 * Checks how a tap passes through MergeHelper: the helper asks for the board in play, decides, and
 * calls either the merge or the refusal of its MergeSequence. A recording sequence stands in for
 * the animations and keeps what it was handed. After a merge the helper stays busy until
 * ClearMerging is called, so the tests control when the next tap counts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BoardBuilder.h"
#include "levels/LevelHelper.h"
#include "rules/MergeHelper.h"

namespace qv {
namespace {

using LH = LevelHelper;

constexpr int kCols = 5;

// Fixed tiles of colour 1: the target (3, 2) in place 1, fed by side 2 with place 2 and side
// 4 with place 3; `withSides` false leaves the target alone.
JSLvlData Board(bool withSides = true) {
    std::vector<test::Cell> cells{{3, 2, "R.....", 0}};
    if (withSides) cells.insert(cells.end(), {{5, 2, "..R...", 0}, {2, 3, ".R....", 0}});
    return test::MakeBoard(7, kCols, cells);
}

// Records what the helper hands over; clears the flag on a refusal as the real sequence does.
class RecordingSequence : public MergeSequence {
  public:
    explicit RecordingSequence(MergeHelper& helper) : helper_(helper) {}

    // Leaves the merging flag set, as if the animation were still running; a test ends it with
    // ClearMerging.
    void AnimateMerge(JSHexData& HexDataTap, std::span<JSHexData* const> MergeSidesList,
                      std::span<const std::uint8_t> MergeMaskList) override {
        ++merges;
        target = &HexDataTap;
        // Spans do not own their elements, so the lists are copied to stay readable after the call
        // returns.
        sides.assign(MergeSidesList.begin(), MergeSidesList.end());
        masks.assign(MergeMaskList.begin(), MergeMaskList.end());
    }
    void AnimateNoMerge(JSHexData& HexData) override {
        refused.push_back(&HexData);
        helper_.ClearMerging();
    }

    int merges = 0;
    JSHexData* target = nullptr;
    std::vector<JSHexData*> sides;
    std::vector<std::uint8_t> masks;
    std::vector<JSHexData*> refused;

  private:
    MergeHelper& helper_;
};

class MergeHelperTest : public ::testing::Test {
  protected:
    MergeHelperTest() {
        // The lambda reads `live` at each call, so a test can swap the board after Initialize.
        helper.Initialize([this]() -> JSLvlData& { return *live; }, sequence);
    }

    JSHexData* Cell(int r, int c) { return &live->LvlDtl[static_cast<std::size_t>(r * kCols + c)]; }

    JSLvlData board = Board();
    // Order matters here: `live` needs `board`, and `sequence` binds to `helper`, so each is
    // declared after what it refers to.
    JSLvlData* live = &board;
    MergeHelper helper;
    RecordingSequence sequence{helper};
};

TEST_F(MergeHelperTest, MergeHandsLiveRecordsInSideOrderAndLeavesTheBoard) {
    const JSLvlData before = board;
    helper.MergeSides(3, 2);
    EXPECT_TRUE(helper.IsMerging());
    ASSERT_EQ(sequence.merges, 1);
    // Comparing addresses proves that the helper passes the board's own records and not copies.
    EXPECT_EQ(sequence.target, Cell(3, 2));
    EXPECT_EQ(sequence.sides, (std::vector<JSHexData*>{Cell(2, 3), Cell(5, 2)}));
    EXPECT_EQ(sequence.masks, (std::vector<std::uint8_t>{0b000010, 0b000100}));
    EXPECT_TRUE(sequence.refused.empty());
    EXPECT_TRUE(SameBytes(board, before));
}

TEST_F(MergeHelperTest, TapWhileMergingChangesNothing) {
    helper.MergeSides(3, 2);
    const JSLvlData during = board;
    helper.MergeSides(3, 2);
    // When idle, this empty cell would be refused; the refusal list staying empty shows that a
    // busy helper ignores the tap altogether.
    helper.MergeSides(0, 0);
    EXPECT_EQ(sequence.merges, 1);
    EXPECT_TRUE(sequence.refused.empty());
    EXPECT_TRUE(SameBytes(board, during));

    helper.ClearMerging();
    helper.MergeSides(3, 2);
    EXPECT_EQ(sequence.merges, 2);
}

TEST_F(MergeHelperTest, TurnedDownTapGoesToTheRefusal) {
    const JSLvlData before = board;
    helper.MergeSides(0, 0);  // an empty cell
    EXPECT_EQ(sequence.refused, (std::vector<JSHexData*>{Cell(0, 0)}));
    EXPECT_EQ(sequence.merges, 0);
    EXPECT_FALSE(helper.IsMerging());
    EXPECT_TRUE(SameBytes(board, before));
}

TEST_F(MergeHelperTest, TapOffTheGridIsDropped) {
    // Rows run from 0 to 6, so row 7 is the first one outside, and neither callback may run.
    helper.MergeSides(7, 0);
    EXPECT_EQ(sequence.merges, 0);
    EXPECT_TRUE(sequence.refused.empty());
    EXPECT_FALSE(helper.IsMerging());
}

TEST_F(MergeHelperTest, DecidesOnTheBoardInPlayAtTheTap) {
    JSLvlData other = Board(false);
    live = &other;
    helper.MergeSides(3, 2);
    EXPECT_EQ(sequence.merges, 0);
    // The same tap would merge on `board`; the refusal, with a record from `other`, shows which
    // board was used.
    EXPECT_EQ(sequence.refused, (std::vector<JSHexData*>{&other.LvlDtl[3 * kCols + 2]}));
}

}  // namespace
}  // namespace qv
