/*
 * Tests the merge rules from the whole decision down to its parts. The table of taps builds a
 * small board from slice strings, lets DecideMerge pick the givers, applies the result with
 * ApplyMerge and compares the board byte for byte with the expected one. The later tests take the
 * pieces separately: the ordered table of side sets, the neighbour lookup, the check of the
 * target, the matching of slices and the final choice of a set.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

#include "BoardBuilder.h"
#include "levels/LevelHelper.h"
#include "rules/MergeRules.h"

namespace qv {
namespace {

using LH = LevelHelper;
using test::Cell;
using test::MakeBoard;
using test::MakeHex;

constexpr std::uint8_t kMovable = LH::BitHIPropMovable;
constexpr std::uint8_t kFixed = 0;
constexpr std::uint8_t kCovered = LH::BitHIPropMovable | LH::BitHIPropCover;
constexpr std::uint8_t kCoveredFixed = LH::BitHIPropCover;

// Turns digits from 1 to 6 into a slice mask, so "34" becomes 0b001100, which is 12. An empty
// string gives 0.
std::uint8_t Places(std::string_view places) {
    std::uint8_t mask = 0;
    for (const char p : places) mask |= SliceBit(p - '0');
    return mask;
}

// The merge cases play on a 7 x 5 board tapped at (3, 2), whose six neighbours are all inside.
constexpr int kRows = 7;
constexpr int kCols = 5;
constexpr int kTapRow = 3;
constexpr int kTapCol = 2;

// The tapped tile, one character for each place from 1 to 6; a dot leaves the place empty. By
// default it is movable and still on the board.
Cell T(const char* slices, std::uint8_t props = kMovable, std::uint8_t fill = 1) {
    return {kTapRow, kTapCol, slices, props, fill};
}
// Places a neighbour by its side of the tapped tile. Sides count from 1 and the offset table from
// 0, hence the - 1; side 4 lands on (5, 2), two rows below the tap.
Cell N(int side, const char* slices, std::uint8_t props = kMovable, std::uint8_t fill = 1) {
    const SideOffset step = SideOffsets[static_cast<std::size_t>(side - 1)];
    return {kTapRow + step.Row, kTapCol + step.Col, slices, props, fill};
}
// The tapped tile once a merge has completed it.
Cell Gone(std::uint8_t props = kMovable) {
    // Completion also clears the fill mark, which tells this tile from a giver that was merely
    // emptied. The caller passes the properties the tile should end with, since a cover is lost on
    // completion.
    return T("......", props, 0);
}

// One expected giver: its side, and the places it hands over as digits for Places.
struct Give {
    int side;
    const char* places;
};

// The gives must be listed in the order DecideMerge reports them, because the test compares the
// two lists element by element.
struct MergeCase {
    const char* name;
    std::vector<Cell> board;
    std::vector<Give> gives;  ///< empty: the tap is turned down
    std::vector<Cell> after;  ///< the cells the merge changes, as they end up
    int tapRow = kTapRow;
    int tapCol = kTapCol;
};

// GoogleTest finds this overload by argument lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const MergeCase& mc, std::ostream* os) {
    *os << mc.name;
}

class MergeDecisionTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeDecisionTest, ChoosesGiversAndAppliesOutcome) {
    const MergeCase& mc = GetParam();
    JSLvlData board = MakeBoard(kRows, kCols, mc.board);
    const JSLvlData before = board;

    const MergeDecision decision = DecideMerge(board, mc.tapRow, mc.tapCol);
    EXPECT_TRUE(SameBytes(board, before)) << "deciding must not touch the board";
    // The target is the flat index of the tapped cell, and it is set even when the tap is turned
    // down.
    EXPECT_EQ(decision.Target, mc.tapRow * kCols + mc.tapCol);

    std::vector<std::pair<int, std::uint8_t>> expected, chosen;
    for (const Give& g : mc.gives) expected.emplace_back(g.side, Places(g.places));
    // GiverCnt bounds the part of Sides, Masks and Cells that is compared. For a tap turned down
    // it must be 0, so that both lists are empty.
    for (int i = 0; i < decision.GiverCnt; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        chosen.emplace_back(decision.Sides[at], decision.Masks[at]);
        // The cell index is checked against a separate neighbour lookup, so a right side paired
        // with a wrong cell is caught.
        EXPECT_EQ(decision.Cells[at],
                  SideTileIndex(board, mc.tapRow, mc.tapCol, decision.Sides[at]));
    }
    EXPECT_EQ(chosen, expected);

    // The board as it should end: as before, with the listed cells replaced.
    JSLvlData expectedAfter = before;
    // Stays false unless the tapped cell is listed in `after` with fill 0. A tap turned down lists
    // nothing, so ApplyMerge must then return false and leave the board as it was.
    bool expectComplete = false;
    for (const Cell& cell : mc.after) {
        expectedAfter.LvlDtl[static_cast<std::size_t>(cell.r * kCols + cell.c)] = MakeHex(cell);
        if (cell.r == mc.tapRow && cell.c == mc.tapCol) expectComplete = cell.fill == 0;
    }

    EXPECT_EQ(ApplyMerge(board, decision), expectComplete);
    // Goes over the whole board, so a change to a cell that the case does not list fails as well.
    for (std::size_t i = 0; i < board.LvlDtl.size(); ++i)
        EXPECT_TRUE(SameBytes(board.LvlDtl[i], expectedAfter.LvlDtl[i]))
            << "cell (" << i / kCols << ", " << i % kCols << ")";
}

// The tie cases show how sets are ranked. With sides 2 and 5 offering "34" and "45", the two clash
// on place 4 and each fills two places, so the earlier set {2} wins. With sides 1, 6 and 3
// offering "3", "4" and "345", the pair {1, 6} fills two places but {3} fills three. When {3} and
// {1, 2} both complete the tile, the single side wins because it comes first.
INSTANTIATE_TEST_SUITE_P(
    MergeTaps, MergeDecisionTest,
    ::testing::Values(
        MergeCase{"Side4GivesOnlyItsMatchingColour",
                  {T("RR...."), N(4, "..RRB.")},
                  {{4, "34"}},
                  {T("RRRR.."), N(4, "....B.")}},
        MergeCase{"MatchOnAHeldPlaceGivesNothingAtAll",
                  {T("RR...."), N(1, ".R..R."), N(3, "...R..")},
                  {{3, "4"}},
                  {T("RR.R.."), N(3, "......")}},
        MergeCase{"OverlappingEqualGiversLowerSideWins",
                  {T("R....."), N(5, "...RR."), N(2, "..RR..")},
                  {{2, "34"}},
                  {T("R.RR.."), N(2, "......")}},
        MergeCase{"SingleFillingThreeBeatsPairFillingTwo",
                  {T("R....."), N(1, "..R..."), N(6, "...R.."), N(3, "..RRR.")},
                  {{3, "345"}},
                  {T("R.RRR."), N(3, "......")}},
        MergeCase{"DisjointPairBeatsEitherSingle",
                  {T("R....."), N(1, ".R...."), N(4, "..RR..")},
                  {{1, "2"}, {4, "34"}},
                  {T("RRRR.."), N(1, "......"), N(4, "......")}},
        MergeCase{"SingleFillingAllStopsBeforeLowerPair",
                  {T("RRRR.."), N(1, "....R."), N(2, ".....R"), N(3, "....RR")},
                  {{3, "56"}},
                  {Gone(), N(3, "......")}},
        MergeCase{"WildcardTargetTakesAnyColourAndWhitensIt",
                  {T("W....."), N(2, ".GB...")},
                  {{2, "23"}},
                  {T("WWW..."), N(2, "......")}},
        MergeCase{"WildcardSlicesTakeTheTargetColour",
                  {T("G....."), N(3, ".WW...")},
                  {{3, "23"}},
                  {T("GGG..."), N(3, "......")}},
        MergeCase{"WildcardBesideTargetColourPassesPreCheck",
                  {T("R....."), N(1, ".WRB..")},
                  {{1, "23"}},
                  {T("RRR..."), N(1, "...B..")}},
        MergeCase{
            "WildcardMixedWithOtherColourFailsPreCheck", {T("R....."), N(1, ".WB...")}, {}, {}},
        MergeCase{"MultiColouredTargetIsTurnedDown", {T("RG...."), N(1, "..R...")}, {}, {}},
        MergeCase{"EmptyTargetIsTurnedDown", {T("......"), N(1, "..R...")}, {}, {}},
        MergeCase{"CellOffTheBoardIsTurnedDown", {T(nullptr, 0, 0), N(1, "..R...")}, {}, {}},
        MergeCase{"FullTileIsTurnedDown", {T("RRRRRR"), N(1, "R.....")}, {}, {}},
        MergeCase{
            "UnfilledNeighbourIsNoSource", {T("R....."), N(1, ".R....", kMovable, 0)}, {}, {}},
        MergeCase{"CompletionZeroesTargetAndItsCell",
                  {T("RRR..."), N(4, "...RRR")},
                  {{4, "456"}},
                  {Gone(), N(4, "......")}},
        MergeCase{"EmptiedCoveredGiverLosesCover",
                  {T("R....."), N(2, ".RR...", kCovered)},
                  {{2, "23"}},
                  {T("RRR..."), N(2, "......", kMovable)}},
        MergeCase{"CoveredGiverKeepingASliceKeepsCover",
                  {T("R....."), N(2, ".RRB..", kCovered)},
                  {{2, "23"}},
                  {T("RRR..."), N(2, "...B..", kCovered)}},
        MergeCase{"CoveredFixedTargetCompletesUncovered",
                  {T("RRRRR.", kCoveredFixed), N(6, ".....R", kFixed)},
                  {{6, "6"}},
                  {Gone(kFixed), N(6, "......", kFixed)}},
        // From column 0, sides 5 and 6 would wrap to the last column of another row as flat
        // indices; those tiles must not give.
        MergeCase{"LeftEdgeDoesNotWrap",
                  {{2, 0, "R....."}, {2, 4, ".R...."}, {0, 4, "..R..."}, {4, 0, "...R.."}},
                  {{4, "4"}},
                  {{2, 0, "R..R.."}, {4, 0, "......"}},
                  2,
                  0}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

// The positions sit at the borders between set sizes. The 6 single sides take 0 to 5, the 15 pairs
// 6 to 20, the 20 triples 21 to 40, the 15 sets of four 41 to 55, the 6 sets of five 56 to 61, and
// the full set 62. ChooseFusion returns such positions, so a change of order changes which givers
// win a tie.
TEST(MergeFusionsTest, KnownPositions) {
    const std::vector<std::pair<int, std::vector<int>>> known = {{0, {1}},
                                                                 {5, {6}},
                                                                 {6, {1, 2}},
                                                                 {20, {5, 6}},
                                                                 {21, {1, 2, 3}},
                                                                 {40, {4, 5, 6}},
                                                                 {41, {1, 2, 3, 4}},
                                                                 {55, {3, 4, 5, 6}},
                                                                 {56, {1, 2, 3, 4, 5}},
                                                                 {61, {2, 3, 4, 5, 6}},
                                                                 {62, {1, 2, 3, 4, 5, 6}}};
    ASSERT_EQ(fusions.size(), 63u);
    for (const auto& [at, sides] : known) {
        const auto list = fusions[static_cast<std::size_t>(at)].List();
        EXPECT_EQ(std::vector<int>(list.begin(), list.end()), sides) << "position " << at;
    }
}

// Strictly increasing by (size, sides) over 63 increasing subsets of 1..6 means every
// non-empty set appears exactly once.
TEST(MergeFusionsTest, EverySetOnceBySizeThenLexicographically) {
    for (std::size_t i = 0; i < fusions.size(); ++i) {
        const auto list = fusions[i].List();
        ASSERT_FALSE(list.empty());
        EXPECT_GE(list.front(), 1);
        EXPECT_LE(list.back(), HexSides);
        // Rising sides rule out a repeated side and leave one way to write each set, which the
        // count of 63 relies on.
        for (std::size_t k = 1; k < list.size(); ++k) EXPECT_LT(list[k - 1], list[k]);
        // The first set has no predecessor to compare with.
        if (i == 0) continue;
        const auto prev = fusions[i - 1].List();
        // Size is compared before content, so {5, 6} at position 20 comes before {1, 2, 3} at 21,
        // although plain lexicographic order would put it after.
        const bool ordered =
            prev.size() < list.size() ||
            (prev.size() == list.size() &&
             std::lexicographical_compare(prev.begin(), prev.end(), list.begin(), list.end()));
        EXPECT_TRUE(ordered) << "position " << i;
    }
}

struct SideCase {
    int row, col, side;
    int toRow, toCol;  ///< -1: no neighbour
};

void PrintTo(const SideCase& sc, std::ostream* os) {
    *os << "(" << sc.row << ", " << sc.col << ") side " << sc.side;
}

class MergeSideTileTest : public ::testing::TestWithParam<SideCase> {};

// Uses a 5 x 4 board, whose width differs from the merge cases, and compares addresses so that the
// result must be the board's own record. Side 3 of (2, 1) is (3, 2), index 3 * 4 + 2 = 14.
TEST_P(MergeSideTileTest, NeighbourOrNothingAtTheEdges) {
    const SideCase& sc = GetParam();
    const JSLvlData board = MakeBoard(5, 4, {});
    const JSHexData* got = GetSideTile(board, sc.row, sc.col, sc.side);
    if (sc.toRow < 0) {
        EXPECT_EQ(got, nullptr);
    } else {
        EXPECT_EQ(got, &board.LvlDtl[static_cast<std::size_t>(sc.toRow * 4 + sc.toCol)]);
    }
}

// The first six cases go round (2, 1): sides 1 and 4 move two rows within the column, the others
// one row and one column. The next ones leave the grid at each edge or stay just inside it. The
// last two pass sides 0 and 7, outside the range 1 to 6, which must give no neighbour.
INSTANTIATE_TEST_SUITE_P(MergeFiveByFour, MergeSideTileTest,
                         ::testing::Values(SideCase{2, 1, 1, 0, 1}, SideCase{2, 1, 2, 1, 2},
                                           SideCase{2, 1, 3, 3, 2}, SideCase{2, 1, 4, 4, 1},
                                           SideCase{2, 1, 5, 3, 0}, SideCase{2, 1, 6, 1, 0},
                                           SideCase{0, 0, 1, -1, -1}, SideCase{0, 0, 2, -1, -1},
                                           SideCase{0, 0, 3, 1, 1}, SideCase{0, 0, 4, 2, 0},
                                           SideCase{0, 0, 5, -1, -1}, SideCase{0, 0, 6, -1, -1},
                                           SideCase{1, 0, 1, -1, -1}, SideCase{2, 0, 5, -1, -1},
                                           SideCase{1, 3, 2, -1, -1}, SideCase{2, 3, 3, -1, -1},
                                           SideCase{3, 1, 4, -1, -1}, SideCase{4, 3, 1, 2, 3},
                                           SideCase{4, 3, 6, 3, 2}, SideCase{4, 3, 5, -1, -1},
                                           SideCase{2, 1, 0, -1, -1}, SideCase{2, 1, 7, -1, -1}));

TEST(MergeSideTileTest, UnfilledCellIsReturnedForTheCallerToReject) {
    JSLvlData board = MakeBoard(5, 4, {{0, 1, nullptr, 0, 0}});
    // Side 1 of (2, 1) is (0, 1), index 1. The lookup checks position alone; ValidateMergeSource
    // is what turns an unfilled tile away.
    EXPECT_EQ(GetSideTile(board, 2, 1, 1), &board.LvlDtl[1]);
}

struct TargetCase {
    const char* name;
    Cell cell;
    bool invalid;
};

void PrintTo(const TargetCase& tc, std::ostream* os) {
    *os << tc.name;
}

class MergeTargetTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(MergeTargetTest, ValidOnlyWhenFilledAndSingleColoured) {
    EXPECT_EQ(IsInvalidMergeTarget(MakeHex(GetParam().cell)), GetParam().invalid);
}

// Replaces the mask alone and leaves the colours of one red slice, so the result of the target
// check depends on the mask.
JSHexData WithMask(std::uint8_t mask) {
    JSHexData hex = MakeHex({0, 0, "R....."});
    hex.HID[LH::IdxHISliceMask] = mask;
    return hex;
}

TEST(MergeTargetTest, MaskAboveFullIsInvalid) {
    // A full tile passes this check. In the merge cases its tap is still turned down, as it has no
    // free place to fill.
    EXPECT_FALSE(IsInvalidMergeTarget(WithMask(FullSliceMask)));
    EXPECT_TRUE(IsInvalidMergeTarget(WithMask(64)));
}

TEST(MergeTargetTest, ColourlessSlicesAreInvalid) {
    JSHexData hex = MakeHex({0, 0, "R....."});
    // The mask still claims a slice while the colour byte is 0, so the check cannot rely on the
    // mask alone.
    hex.HID[LH::IdxHISliceClrs] = 0;
    EXPECT_TRUE(IsInvalidMergeTarget(hex));
}

// The wildcard counts as a colour of its own here: white alone is a valid target, but red with
// white has two colour bits (1 | 8 = 9) and is not.
INSTANTIATE_TEST_SUITE_P(
    MergeTiles, MergeTargetTest,
    ::testing::Values(TargetCase{"SingleColour", {0, 0, "RR...."}, false},
                      TargetCase{"Wildcard", {0, 0, "W....."}, false},
                      TargetCase{"Full", {0, 0, "GGGGGG"}, false},
                      TargetCase{"CoveredFixed", {0, 0, "B.....", kCoveredFixed}, false},
                      TargetCase{"Empty", {0, 0, "......"}, true},
                      TargetCase{"TwoColours", {0, 0, "RG...."}, true},
                      TargetCase{"ColourAndWildcard", {0, 0, "RW...."}, true},
                      TargetCase{"LeftTheBoard", {0, 0, "R.....", kMovable, 0}, true},
                      TargetCase{"UnfilledShortArrays", {0, 0, nullptr, 0, 0}, true}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return info.param.name; });

TEST(MergeSliceMatchTest, WildcardOnEitherSideMatches) {
    struct Match {
        int tar;
        std::uint8_t slice;
        bool matches;
    };
    // The wildcard 8 matches a real colour from either side. A slice of 0 is an empty place and
    // matches nothing, not even a wildcard target, and a target without colour is not matched by a
    // wildcard slice.
    for (const Match& m :
         {Match{1, 1, true}, Match{1, 2, false}, Match{2, 0, false}, Match{8, 4, true},
          Match{8, 0, false}, Match{4, 8, true}, Match{8, 8, true}, Match{0, 8, false}})
        EXPECT_EQ(IsSliceMatch(m.tar, m.slice), m.matches) << m.tar << " <- " << int(m.slice);
}

TEST(MergeSliceMaskMatchingTest, AllMatchingSlicesOrNothing) {
    EXPECT_EQ(GetSliceMaskMatching(0, 1, MakeHex({0, 0, "......"})), 0);
    // A full source gives nothing, even to a mask of 0 where all six places are free.
    EXPECT_EQ(GetSliceMaskMatching(0, 1, MakeHex({0, 0, "RRRRRR"})), 0);
    // Red sits in places 1, 2 and 5. The held place 3 faces a green slice that would not move, so
    // it does not block the others.
    EXPECT_EQ(GetSliceMaskMatching(Places("3"), 1, MakeHex({0, 0, "RRG.R."})), Places("125"));
    // Now the target holds place 5, which one of the red slices needs, so the source gives nothing
    // at all; it does not fall back to places 1 and 2.
    EXPECT_EQ(GetSliceMaskMatching(Places("5"), 1, MakeHex({0, 0, "RRG.R."})), 0);
}

// A rejected source still appends a null tile and a mask of 0. That keeps list index i tied to
// side i + 1, which would be lost if rejected sides were skipped.
TEST(MergeValidateSourceTest, AppendsOneEntryPerSideAndCountsOnlySources) {
    const JSHexData target = MakeHex({0, 0, "R....."});
    const JSHexData unfilled = MakeHex({0, 0, ".R....", kMovable, 0});
    const JSHexData otherColour = MakeHex({0, 0, ".G...."});
    const JSHexData giver = MakeHex({0, 0, ".RG..."});
    SideList<const JSHexData*> hexes;
    SideList<std::uint8_t> masks;
    int mergeCnt = 0;
    // The cast gives all the elements of the braced list one type; a bare nullptr would stop the
    // compiler from deducing it.
    for (const JSHexData* src :
         {static_cast<const JSHexData*>(nullptr), &unfilled, &otherColour, &giver})
        ValidateMergeSource(target, src, hexes, masks, mergeCnt);
    EXPECT_EQ(mergeCnt, 1);
    ASSERT_EQ(hexes.size(), 4u);
    ASSERT_EQ(masks.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(hexes[i], nullptr);
        EXPECT_EQ(masks[i], 0);
    }
    EXPECT_EQ(hexes[3], &giver);
    // Just the red slice in place 2 is offered; the green one in place 3 stays out of the mask.
    EXPECT_EQ(masks[3], Places("2"));
}

// A solver may call the choice with masks of its own; overlaps with the target still reject.
TEST(MergeChooseFusionTest, RejectsOverlapsAndPrefersMorePlaces) {
    const std::array<std::uint8_t, HexSides> none{};
    // With no places on offer no set can fill anything, and -1 reports that there is no choice.
    EXPECT_EQ(ChooseFusion(Places("1"), none), -1);
    const std::array<std::uint8_t, HexSides> pair{Places("2"), Places("3"), 0, 0, 0, 0};
    EXPECT_EQ(ChooseFusion(Places("1"), pair), 6);  // {1, 2}
    const std::array<std::uint8_t, HexSides> blocked{Places("12"), Places("3"), 0, 0, 0, 0};
    // Side 1 offers place 1, which the target already holds, so each set containing side 1 is
    // rejected, and {2} at position 1 is what remains.
    EXPECT_EQ(ChooseFusion(Places("1"), blocked), 1);  // {2}
    // The span may be shorter than six sides. With side 1 alone the answer is {1} at position 0,
    // and the absent sides count as giving nothing.
    EXPECT_EQ(ChooseFusion(Places("1"), std::span<const std::uint8_t>(pair).first(1)), 0);
}

}  // namespace
}  // namespace qv
