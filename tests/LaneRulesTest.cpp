/*
 * Checks how a lane is found and how its tiles slide, on a small made-up board. WalkLane turns a
 * cell and an axis into a lane described by flat indexes, and SlideLane then moves the inner bytes
 * of the tiles along it while the cells stay put. Because each tile's mask is derived from its
 * first place, reading the masks after a slide shows where each tile came from. The tests change
 * single cells of a new board to see what splits a lane and what does not.
 */
#include <gtest/gtest.h>

#include "levels/LevelHelper.h"
#include "rules/LaneRules.h"

namespace qv {
namespace {

using LH = LevelHelper;

// A 7 x 3 grid whose board cells are those with row + column even; every tile is movable and
// its slice mask is its flat index + 1, so a test can tell where each tile went.
JSLvlData Board() {
    JSLvlData level;
    level.LvlHdr = {1, 7, 3, 1, 5};
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 3; ++c) {
            JSHexData hex;
            const bool onBoard = (r + c) % 2 == 0;
            // Rows and columns are stored counting from 1, while the tests and flat indexes count
            // from 0.
            hex.HOD = {static_cast<std::uint8_t>(r + 1), static_cast<std::uint8_t>(c + 1), 0,
                       static_cast<std::uint8_t>(onBoard ? 1 : 0)};
            if (onBoard) {
                // The inner bytes need their full length before single ones are set by index;
                // cells off the board keep none.
                hex.HID.assign(LH::InnerLength, 0);
                hex.HID[LH::IdxHISliceMask] = static_cast<std::uint8_t>(r * 3 + c + 1);
                hex.HID[LH::IdxHIProperties] = LH::BitHIPropMovable;
            }
            level.LvlDtl.push_back(hex);
        }
    return level;
}

JSHexData& At(JSLvlData& level, int r, int c) {
    return level.LvlDtl[static_cast<std::size_t>(r * 3 + c)];
}
int MaskAt(const JSLvlData& level, int flat) {
    return level.LvlDtl[static_cast<std::size_t>(flat)].Inner(LH::IdxHISliceMask);
}

struct WalkCase {
    const char* what;
    int row, col, axis;
    int start, end, off, count;
};

TEST(LaneRulesTest, WalkFindsTheWholeRunAlongEachAxis) {
    const JSLvlData level = Board();
    // Start is the upper end of the run whichever cell the walk begins at, and off is the flat
    // step down the lane. Two rows down is 2 * 3 = 6, one row down and a column left is 3 - 1 = 2,
    // and one row down and a column right is 3 + 1 = 4.
    for (const WalkCase& w : {
             WalkCase{"vertical, from inside", 2, 0, 1, 0, 18, 6, 4},
             WalkCase{"vertical, from the Down end", 6, 0, 1, 0, 18, 6, 4},
             WalkCase{"rising right", 3, 1, 2, 8, 12, 2, 3},
             WalkCase{"rising left", 3, 1, 6, 6, 14, 4, 3},
             // Stepping down-left off column 0 must not wrap into the row above's last column.
             WalkCase{"rising right at the edge", 0, 2, 2, 2, 6, 2, 3},
         }) {
        const Lane lane = WalkLane(level, w.row, w.col, w.axis);
        EXPECT_EQ(lane.Axis, w.axis) << w.what;
        EXPECT_EQ(lane.FlatIdxS, w.start) << w.what;
        EXPECT_EQ(lane.FlatIdxE, w.end) << w.what;
        EXPECT_EQ(lane.FlatIdxOff, w.off) << w.what;
        EXPECT_EQ(lane.Count, w.count) << w.what;
        EXPECT_EQ(lane.Cell(lane.Count - 1), lane.FlatIdxE) << w.what;
    }
}

TEST(LaneRulesTest, FixedTilesAndRemovedCellsSplitLanesButEmptyPlacesRide) {
    JSLvlData level = Board();
    // This is flat cell 12 of the lane 0, 6, 12, 18, which leaves 0 and 6 above it and 18 alone
    // below.
    At(level, 4, 0).HID[LH::IdxHIProperties] = 0;  // fixed
    EXPECT_EQ(WalkLane(level, 0, 0, 1).Count, 2);
    EXPECT_EQ(WalkLane(level, 0, 0, 1).FlatIdxE, 6);
    EXPECT_EQ(WalkLane(level, 6, 0, 1).Count, 1);
    EXPECT_EQ(WalkLane(level, 4, 0, 1).Count, 0) << "a fixed tile has no lane of its own";

    level = Board();
    At(level, 2, 0).HOD[LH::IdxHOFill] = 0;  // completed and gone
    EXPECT_EQ(WalkLane(level, 0, 0, 1).Count, 1);
    EXPECT_EQ(WalkLane(level, 4, 0, 1).FlatIdxS, 12);

    level = Board();
    At(level, 2, 0).HID[LH::IdxHISliceMask] = 0;  // an empty movable place
    EXPECT_EQ(WalkLane(level, 0, 0, 1).Count, 4);
}

TEST(LaneRulesTest, NoLaneOffTheBoardOrOnAnUnknownAxis) {
    const JSLvlData level = Board();
    EXPECT_EQ(WalkLane(level, 1, 0, 1).Count, 0) << "not a board cell";
    EXPECT_EQ(WalkLane(level, -1, 0, 1).Count, 0);
    EXPECT_EQ(WalkLane(level, 0, 3, 1).Count, 0);
    // The cell itself is a good one, so only the axis can be the reason for the empty lane.
    EXPECT_EQ(WalkLane(level, 2, 0, 3).Count, 0);
    EXPECT_EQ(WalkLane(level, 2, 0, 4).Count, 0);
}

struct SlideCase {
    int k;
    int expected[4];  // masks at lane cells 0, 6, 12, 18 after the slide
};

TEST(LaneRulesTest, SlideMovesTilesTowardsTheUpEndAndWrapsAround) {
    // Before: cells 0, 6, 12, 18 hold masks 1, 7, 13, 19.
    for (const SlideCase& s : {SlideCase{1, {7, 13, 19, 1}}, SlideCase{-1, {19, 1, 7, 13}},
                               SlideCase{2, {13, 19, 1, 7}}, SlideCase{5, {7, 13, 19, 1}},
                               SlideCase{4, {1, 7, 13, 19}}, SlideCase{0, {1, 7, 13, 19}}}) {
        // Place j ends up with the tile from place (j + k) mod 4, also for negative k. With k = -1
        // place 0 takes mask 19 from place 3, and k = 5 does the same as k = 1.
        JSLvlData level = Board();
        const JSLvlData before = level;
        SlideLane(level, WalkLane(level, 4, 0, 1), s.k);
        for (int j = 0; j < 4; ++j) EXPECT_EQ(MaskAt(level, j * 6), s.expected[j]) << "k " << s.k;
        for (std::size_t i = 0; i < level.LvlDtl.size(); ++i) {
            EXPECT_EQ(level.LvlDtl[i].HOD, before.LvlDtl[i].HOD) << "cells keep their outer bytes";
            // Multiples of 6 below 21 are exactly the lane's cells 0, 6, 12 and 18; tiles
            // elsewhere must not change.
            if (i % 6 != 0) {
                EXPECT_EQ(level.LvlDtl[i].HID, before.LvlDtl[i].HID) << "cell " << i;
            }
        }
    }
}

TEST(LaneRulesTest, SlideBackUndoesASlideOnEveryAxis) {
    for (const int axis : LaneAxes) {
        JSLvlData level = Board();
        // This cell is on the axis 6 line through row 3, column 1, so a property bit must come
        // back to its place as well as the masks.
        At(level, 2, 0).HID[LH::IdxHIProperties] |= LH::BitHIPropCover;
        const JSLvlData before = level;
        const Lane lane = WalkLane(level, 3, 1, axis);
        SlideLane(level, lane, 2);
        // Without this check a slide that did nothing would pass the undo test.
        EXPECT_FALSE(SameBytes(level, before)) << "axis " << axis;
        SlideLane(level, lane, -2);
        EXPECT_TRUE(SameBytes(level, before)) << "axis " << axis;
    }
}

}  // namespace
}  // namespace qv
