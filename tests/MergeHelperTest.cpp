#include <gtest/gtest.h>

#include <vector>

#include "levels/LevelHelper.h"
#include "rules/MergeHelper.h"

namespace qv {
namespace {

using LH = LevelHelper;

constexpr int kCols = 5;

// A 7 x 5 board of empty cells.
JSLvlData EmptyBoard() {
    JSLvlData board;
    board.LvlHdr = {1, 7, kCols, 1, 10};
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < kCols; ++c) {
            JSHexData hex;
            hex.HOD = {static_cast<std::uint8_t>(r + 1), static_cast<std::uint8_t>(c + 1), 0, 1};
            hex.HID.assign(LH::InnerLength, 0);
            board.LvlDtl.push_back(hex);
        }
    return board;
}

// A single-coloured tile on the places of `mask`.
void Put(JSLvlData& board, int r, int c, std::uint8_t clr, std::uint8_t mask) {
    ByteArray& hid = board.LvlDtl[static_cast<std::size_t>(r * kCols + c)].HID;
    hid[LH::IdxHISliceClrs] = clr;
    hid[LH::IdxHISliceMask] = mask;
    for (std::size_t k = 0; k < 6; ++k) hid[LH::IdxHISlice1Clr + k] = (mask >> k) & 1 ? clr : 0;
}

// Records what the helper hands over; clears the flag on a refusal as the real sequence does.
class RecordingSequence : public MergeSequence {
  public:
    explicit RecordingSequence(MergeHelper& helper) : helper_(helper) {}

    void AnimateMerge(JSHexData& HexDataTap, std::span<JSHexData* const> MergeSidesList,
                      std::span<const std::uint8_t> MergeMaskList) override {
        ++merges;
        target = &HexDataTap;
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
        // Tile (3, 2) of colour 1 in place 1, fed by side 2 with place 2 and side 4 with place 3.
        Put(board, 3, 2, 1, 0b000001);
        Put(board, 5, 2, 1, 0b000100);
        Put(board, 2, 3, 1, 0b000010);
        helper.Initialize([this]() -> JSLvlData& { return *live; }, sequence);
    }

    JSHexData* Cell(int r, int c) { return &live->LvlDtl[static_cast<std::size_t>(r * kCols + c)]; }

    JSLvlData board = EmptyBoard();
    JSLvlData* live = &board;
    MergeHelper helper;
    RecordingSequence sequence{helper};
};

TEST_F(MergeHelperTest, MergeHandsLiveRecordsInSideOrderAndLeavesTheBoard) {
    const JSLvlData before = board;
    helper.MergeSides(3, 2);
    EXPECT_TRUE(helper.IsMerging());
    ASSERT_EQ(sequence.merges, 1);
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
    helper.MergeSides(7, 0);
    EXPECT_EQ(sequence.merges, 0);
    EXPECT_TRUE(sequence.refused.empty());
    EXPECT_FALSE(helper.IsMerging());
}

TEST_F(MergeHelperTest, DecidesOnTheBoardInPlayAtTheTap) {
    JSLvlData other = EmptyBoard();
    Put(other, 3, 2, 1, 0b000001);
    live = &other;
    helper.MergeSides(3, 2);
    EXPECT_EQ(sequence.merges, 0);
    EXPECT_EQ(sequence.refused, (std::vector<JSHexData*>{&other.LvlDtl[3 * kCols + 2]}));
}

}  // namespace
}  // namespace qv
