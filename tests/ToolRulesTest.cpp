/*
 * Checks the tools' rules from the state machine down to single bytes. The rule tests build tiles
 * from slice strings, apply a turn, a paint or a target check, and compare the resulting bytes, in
 * places the whole record, so that a stray write shows up. ToolAction keeps its state in statics
 * that outlive a test, so the tests that read it set it first. The last test samples the angle of
 * a turning tile along its way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "BoardBuilder.h"
#include "levels/LevelHelper.h"
#include "play/ToolAnimation.h"
#include "rules/ToolAction.h"
#include "rules/ToolRules.h"

namespace qv {
namespace {

using LH = LevelHelper;
using test::EmptyBoard;
using test::Fill;

constexpr std::uint8_t Movable = LH::BitHIPropMovable;
// The two bits are independent and combine with |. A props value of 0 therefore gives a tile that
// is neither movable nor covered.
constexpr std::uint8_t Cover = LH::BitHIPropCover;

/// A lone board cell holding the tile.
JSHexData Tile(const char* slices, std::uint8_t props = Movable) {
    // On a 1 x 1 board the only cell is index 0, and going through the board builder gives a lone
    // tile the same byte layout as one on a larger board.
    JSLvlData b = EmptyBoard(1, 1);
    Fill(b, 0, 0, slices, props);
    return b.LvlDtl[0];
}

// Index k holds the colour bit of place k + 1, or 0 where the place has no slice. The read is
// unchecked, so the record must be long enough for all six colour bytes.
std::array<std::uint8_t, 6> Colours(const JSHexData& h) {
    std::array<std::uint8_t, 6> c{};
    for (std::size_t k = 0; k < 6; ++k) c[k] = h.HID[LH::IdxHISlice1Clr + k];
    return c;
}

// Tries each of the five transitions from each of the five states, 25 pairs in all. A refused
// transition has to return false and also leave the state as it was.
TEST(ToolActionTest, TransitionsMoveOnlyFromTheStatesThatAllowThem) {
    using S = EnumToolState;
    const struct {
        bool (*transition)();
        const char* name;
        // A state left out of this list is expected to be refused: EndExpand lists only Expanding,
        // so its four other starts must fail.
        std::vector<S> allowedFrom;
        S to;
    } cases[] = {
        {&ToolAction::BeginExpand,
         "BeginExpand",
         {S::None, S::Expanding, S::Expanded},
         S::Expanding},
        {&ToolAction::EndExpand, "EndExpand", {S::Expanding}, S::Expanded},
        // A sub-panel closing after a tool was chosen leaves the choice alone.
        {&ToolAction::EndCollapse, "EndCollapse", {S::Expanding, S::Expanded}, S::None},
        {&ToolAction::BeginShow,
         "BeginShow",
         {S::None, S::Expanding, S::Expanded, S::Showing},
         S::Showing},
        {&ToolAction::EndShow, "EndShow", {S::Showing}, S::Shown},
    };
    for (const auto& c : cases) {
        for (const S from : {S::None, S::Expanding, S::Expanded, S::Showing, S::Shown}) {
            // The state is static and still holds the result of the previous pair, so it is set
            // again before each call.
            ToolAction::State = from;
            const bool allowed = std::ranges::find(c.allowedFrom, from) != c.allowedFrom.end();
            EXPECT_EQ(c.transition(), allowed) << c.name << " from " << static_cast<int>(from);
            EXPECT_EQ(ToolAction::State, allowed ? c.to : from)
                << c.name << " from " << static_cast<int>(from);
        }
    }
    // No row of the table leaves Shown, so the way back from there to None is checked on its own.
    ToolAction::State = S::Shown;
    ToolAction::EndTool();
    EXPECT_EQ(ToolAction::State, S::None);
}

TEST(ToolRulesTest, ATurnMovesEveryPlaceOneStepAndWrapsAround) {
    struct Case {
        std::uint8_t mask;
        bool cw;
        std::uint8_t want;
    };
    // Bit k of the mask is place k + 1, so a clockwise turn doubles each bit and bit 32 comes
    // round to 1: 35 = 1 + 2 + 32 becomes 2 + 4 + 1 = 7.
    const Case cases[] = {
        {35, true, 7},   // places 1, 2, 6 -> 2, 3, 1
        {1, false, 32},  // place 1 -> 6
        {32, true, 1},   // place 6 -> 1
        {7, false, 35},  // places 1, 2, 3 -> 6, 1, 2
        {63, true, 63},    {63, false, 63}, {0, true, 0},
        {21, true, 42},    {42, true, 21},  // every other place
        {64 + 1, true, 2},                  // nothing beyond six places survives
    };
    // The cast makes the failure message print a number; a std::uint8_t would be streamed as a
    // character.
    for (const Case& c : cases)
        EXPECT_EQ(RotateSliceMask(c.mask, c.cw), c.want) << int(c.mask) << (c.cw ? " cw" : " ccw");
}

TEST(ToolRulesTest, RotatingATileCarriesEachColourWithItsPlace) {
    // Mask 35: colour 1 in place 1, 2 in place 2, 4 in place 6; a fixed, uncovered tile.
    JSHexData h = Tile("RG...B", 0);
    // The tile has no movable bit, so this also shows that turning does not depend on it.
    ASSERT_TRUE(RotateTile(h, true));
    EXPECT_EQ(h.HID[LH::IdxHISliceMask], 7);
    EXPECT_EQ(Colours(h), (std::array<std::uint8_t, 6>{4, 1, 2, 0, 0, 0}));
    // Equal to the mask above only by chance: there 7 means places 1, 2 and 3, here it is the
    // colours 1 | 2 | 4.
    EXPECT_EQ(h.HID[LH::IdxHISliceClrs], 7);  // the colour set does not change
    EXPECT_EQ(h.HID[LH::IdxHIProperties], 0);
    ASSERT_TRUE(RotateTile(h, false));
    // Comparing every byte shows that the turn back undoes the first one completely.
    EXPECT_EQ(h.HID, Tile("RG...B", 0).HID);
}

TEST(ToolRulesTest, SixTurnsEitherWayAndOneEachWayGiveTheTileBack) {
    // Mask 0 is left out because an empty tile looks the same after a turn, which would break the
    // check that something moves.
    for (int mask = 1; mask < 64; ++mask) {
        char c[] = "......";
        // Neighbouring places get different colours. Mask 63 turns into itself, so only its
        // colours can show the move: RGBWRG becomes GRGBWR clockwise.
        for (int k = 0; k < 6; ++k)
            if ((mask >> k) & 1) c[k] = "RGBW"[k % 4];
        const JSHexData start = Tile(c, Movable);
        for (bool cw : {true, false}) {
            JSHexData h = start;
            for (int i = 0; i < 6; ++i) RotateTile(h, cw);
            EXPECT_EQ(h.HID, start.HID) << mask;
            RotateTile(h, cw);
            EXPECT_NE(h.HID, start.HID) << "a turn of " << mask << " must move something";
            RotateTile(h, !cw);
            EXPECT_EQ(h.HID, start.HID) << mask;
        }
    }
}

TEST(ToolRulesTest, PaintingGivesEverySliceTheColourAndKeepsTheRest) {
    struct Case {
        const char* slices;
        int number;
        std::uint8_t bit;
    };
    const Case cases[] = {
        {"RW..R.", 2, 2},  // a tile of {1, 8} painted with number 2
        {"RGB...", 4, 8},  // number 4 is the wildcard
        {"G.....", 1, 1},
        {"WW....", 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        JSHexData h = Tile(c.slices, 0);
        // Taken before painting, since the paint may change the colours but not which places are
        // filled. For "RW..R." it is 1 + 2 + 16 = 19.
        const std::uint8_t mask = h.HID[LH::IdxHISliceMask];
        ASSERT_TRUE(PaintTile(h, c.number));
        EXPECT_EQ(h.HID[LH::IdxHISliceClrs], c.bit);
        EXPECT_EQ(h.HID[LH::IdxHISliceMask], mask);
        EXPECT_EQ(h.HID[LH::IdxHIProperties], 0);
        for (std::size_t k = 0; k < 6; ++k)
            EXPECT_EQ(Colours(h)[k], c.slices[k] != '.' ? c.bit : 0) << k;
    }
    // Numbers just outside 1 to 4, and a negative one, must be refused before anything is written.
    for (int bad : {0, 5, -1}) {
        JSHexData h = Tile("R.....");
        const JSHexData before = h;
        EXPECT_FALSE(PaintTile(h, bad));
        EXPECT_EQ(h.HID, before.HID);
    }
    // Two bytes cannot hold six slice colours. Both rules have to notice this and return false
    // without writing or growing the record.
    JSHexData shortBytes;
    shortBytes.HID = {1, 1};
    EXPECT_FALSE(PaintTile(shortBytes, 1));
    EXPECT_FALSE(RotateTile(shortBytes, true));
    EXPECT_EQ(shortBytes.HID, (std::vector<std::uint8_t>{1, 1}));
}

TEST(ToolRulesTest, PaintColourNumbersAreThePowersOfTwoUpToTheWildcard) {
    EXPECT_EQ(PaintColorBit(1), 1);
    EXPECT_EQ(PaintColorBit(2), 2);
    EXPECT_EQ(PaintColorBit(3), 4);
    EXPECT_EQ(PaintColorBit(4), 8);
    // Valid numbers give a non-zero bit, so 0 can serve as the answer for a number out of range.
    for (int bad : {0, 5, -1, 31}) EXPECT_EQ(PaintColorBit(bad), 0) << bad;
}

TEST(ToolRulesTest, EachToolIsOfferedOnlyTheTilesItCanActOn) {
    struct Case {
        const char* what;
        JSHexData tile;
        bool reveal, rotate;
        // Number n is looked up at index n - 1, and an empty {} in the table means that no colour
        // is offered.
        std::array<bool, 4> paint;  // numbers 1 to 4
    };
    // The slices stay in place and only the fill flag is cleared, so a refusal can come from
    // nothing but the cell being off the board.
    JSHexData offBoard = Tile("R.....");
    offBoard.HOD[LH::IdxHOFill] = 0;
    // A paint is refused when its bit is already among the tile's colours: "RW" holds 1 | 8, so
    // numbers 1 and 4 are refused while 2 and 3 are offered.
    const Case cases[] = {
        {"uncovered single colour", Tile("RR...."), false, true, {false, true, true, true}},
        {"uncovered 1 and 8", Tile("RW...."), false, true, {false, true, true, false}},
        {"fixed tile", Tile("B.....", 0), false, true, {true, true, false, true}},
        {"covered", Tile("G.....", Movable | Cover), true, false, {}},
        {"covered and fixed", Tile("G.....", Cover), true, false, {}},
        {"empty place", Tile("......"), false, false, {}},
        {"empty covered place", Tile("......", Cover), false, false, {}},
        {"off the board", offBoard, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsToolTarget(c.tile, EnumToolType::Reveal, 0), c.reveal);
        EXPECT_EQ(IsToolTarget(c.tile, EnumToolType::Rotate, 0), c.rotate);
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(IsToolTarget(c.tile, EnumToolType::Paint, n), c.paint[n - 1]) << n;
        EXPECT_FALSE(IsToolTarget(c.tile, EnumToolType::Paint, 0));
        EXPECT_FALSE(IsToolTarget(c.tile, EnumToolType::None, 1));
    }
}

TEST(ToolRulesTest, TheBoardsTargetsAreListedByFlatIndex) {
    // Three rows of two columns, so the flat index is row x 2 + column: cell (2, 0) is 4.
    JSLvlData b = EmptyBoard(3, 2);
    Fill(b, 0, 0, "R.....", Movable);          // 0
    Fill(b, 0, 1, "G.....", Movable | Cover);  // 1
    Fill(b, 1, 1, "......", Movable);          // 3: empty
    Fill(b, 2, 0, "BW....", 0);                // 4
    EXPECT_EQ(ToolTargets(b, EnumToolType::Reveal, 0), (std::vector<int>{1}));
    EXPECT_EQ(ToolTargets(b, EnumToolType::Rotate, 0), (std::vector<int>{0, 4}));
    // Cell 0 already holds colour 1, cell 1 is covered and cell 3 is empty, which leaves only cell
    // 4.
    EXPECT_EQ(ToolTargets(b, EnumToolType::Paint, 1), (std::vector<int>{4}));
    EXPECT_EQ(ToolTargets(b, EnumToolType::Paint, 4), (std::vector<int>{0}));
    EXPECT_TRUE(ToolTargets(b, EnumToolType::None, 0).empty());
}

TEST(ToolActionTest, ClearForgetsTheToolAndItsStateWhileSetLeavesTheState) {
    // Set to something other than None beforehand, so that a Set which touched the state would be
    // noticed.
    ToolAction::State = EnumToolState::Showing;
    ToolAction::Set(EnumToolType::Paint, true, 3);
    EXPECT_EQ(ToolAction::Type, EnumToolType::Paint);
    EXPECT_TRUE(ToolAction::IsCW);
    EXPECT_EQ(ToolAction::PaintClrIdx, 3);
    EXPECT_EQ(ToolAction::State, EnumToolState::Showing);
    ToolAction::Clear();
    EXPECT_EQ(ToolAction::Type, EnumToolType::None);
    EXPECT_FALSE(ToolAction::IsCW);
    EXPECT_EQ(ToolAction::PaintClrIdx, -1);
    EXPECT_EQ(ToolAction::State, EnumToolState::None);
    // The enumerations' numbers are part of the record's contract.
    EXPECT_EQ(static_cast<int>(EnumToolType::None), 3);
    EXPECT_EQ(static_cast<int>(EnumToolState::Shown), 4);
}

TEST(ToolActionTest, ThePaintNumberIsTheDigitAfterThePaintButtonsName) {
    struct Case {
        const char* tag;
        int want;
    };
    // The name matches in either case and must be followed by exactly one digit from 1 to 4;
    // anything else gives -1, including a second digit.
    const Case cases[] = {{"BTNTOOLPAINT1", 1},   {"BTNTOOLPAINT4", 4},  {"BtnToolPaint2", 2},
                          {"BTNTOOLPAINT", -1},   {"BTNTOOLPAINT5", -1}, {"BTNTOOLPAINT0", -1},
                          {"BTNTOOLPAINT12", -1}, {"BTNTOOLROTATE", -1}, {"", -1}};
    for (const Case& c : cases) EXPECT_EQ(ToolAction::PaintClrIdxOfTag(c.tag), c.want) << c.tag;
}

// The angle does not grow evenly with time, so apart from the ends only the middle and a steady
// increase are checked.
TEST(ToolAnimationTest, TheTurnRunsFromStartToEndTheShortWay) {
    EXPECT_FLOAT_EQ(NlerpTurnDegrees(0, -60, 0), 0);
    EXPECT_NEAR(NlerpTurnDegrees(0, -60, 1), -60, 1e-4f);
    EXPECT_NEAR(NlerpTurnDegrees(0, 60, 0.5f), 30, 1e-4f);  // symmetric about the middle
    float last = 0;
    for (int i = 1; i <= 10; ++i) {
        const float a = NlerpTurnDegrees(0, 60, static_cast<float>(i) / 10);
        EXPECT_GT(a, last);
        last = a;
    }
    // From 170 to -170 the short way is 20 degrees. Its middle may come out as 180 or -180, the
    // same direction, hence the absolute value.
    EXPECT_NEAR(std::abs(NlerpTurnDegrees(170, -170, 0.5f)), 180,
                1e-3f);  // across 180, not through 0
}

}  // namespace
}  // namespace qv
