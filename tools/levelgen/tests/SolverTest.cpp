/*
 * Checks the solver and the board builder by one measure: replay the moves with ApplyMove, and the
 * board is won when CountSlices gives 0. The solver tests lay tiles by hand on the grid from
 * EmptyBoard, then ask SolveLevel for a win or tighten one bound until there is none. The builder
 * test runs no solver; it replays the moves that BuildBoard returns along with the board.
 */
#include <gtest/gtest.h>

#include "BoardBuilder.h"
#include "Solver.h"
#include "levels/LevelHelper.h"
#include "rules/Move.h"

namespace qv::levelgen {
namespace {

using LH = LevelHelper;

// A 5 x 3 grid (board cells where row + column is even), all empty movable places, with
// the allowance `merges`.
JSLvlData EmptyBoard(int merges) {
    JSLvlData level;
    level.LvlHdr = {1, 5, 3, 1, static_cast<std::uint8_t>(merges)};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c) {
            const bool on = (r + c) % 2 == 0;
            JSHexData hex;
            hex.HOD = {static_cast<std::uint8_t>(r + 1), static_cast<std::uint8_t>(c + 1), 0,
                       static_cast<std::uint8_t>(on ? 1 : 0)};
            if (on) {
                hex.HID.assign(LH::InnerLength, 0);
                hex.HID[LH::IdxHIProperties] = LH::BitHIPropMovable;
            }
            level.LvlDtl.push_back(hex);
        }
    return level;
}

// EmptyBoard pushes cells row by row, so r * 3 + c finds one: row 4, column 0 is index 12. r + c
// must be even, because the other cells keep an empty HID. Bit place - 1 of the mask stands for a
// place, so 0b000111 colours places 1 to 3 and sets 4 to 6 to 0.
void PutTile(JSLvlData& level, int r, int c, std::uint8_t mask, std::uint8_t clr) {
    JSHexData& hex = level.LvlDtl[static_cast<std::size_t>(r * 3 + c)];
    hex.HID[LH::IdxHISliceMask] = mask;
    hex.HID[LH::IdxHISliceClrs] = clr;
    for (int place = 1; place <= 6; ++place)
        hex.HID[LH::IdxHISlice1Clr + static_cast<std::size_t>(place - 1)] =
            (mask >> (place - 1)) & 1 ? clr : 0;
}

// The board is taken by value, so the replay leaves the caller's level as it was.
bool Wins(JSLvlData board, const SolverResult& result) {
    for (const Move& m : result.Moves)
        if (!ApplyMove(board, m)) return false;
    return CountSlices(board) == 0;
}

// A red half tile in the middle and its other half in a corner: one slide of the corner's
// column (or of the middle tile's) brings them together.
JSLvlData OneSlideBoard(int merges) {
    JSLvlData level = EmptyBoard(merges);
    PutTile(level, 1, 1, 0b000111, 1);
    PutTile(level, 4, 0, 0b111000, 1);
    return level;
}

TEST(SolverTest, FindsTheShortestWinAndItReplays) {
    JSLvlData ready = EmptyBoard(1);
    // The two masks share no place and fill six between them, so a single tap wins without a
    // slide.
    PutTile(ready, 1, 1, 0b000111, 1);
    PutTile(ready, 3, 1, 0b111000, 1);
    const SolverResult tap = SolveLevel(ready, {});
    ASSERT_TRUE(tap.Won);
    EXPECT_EQ(tap.Moves, (std::vector<Move>{{MoveKind::Tap, 1, 1}}));

    const JSLvlData level = OneSlideBoard(3);
    const SolverResult slide = SolveLevel(level, {});
    ASSERT_TRUE(slide.Won);
    EXPECT_EQ(slide.Merges, 1);
    EXPECT_EQ(slide.Slides, 1);
    EXPECT_EQ(slide.Moves.front().Kind, MoveKind::Slide);
    EXPECT_TRUE(Wins(level, slide));
    EXPECT_GT(slide.Nodes, 1);
}

TEST(SolverTest, KeepsToItsBounds) {
    SolverLimits noSlides;
    noSlides.MaxSlides = 0;
    EXPECT_FALSE(SolveLevel(OneSlideBoard(3), noSlides).Won);

    EXPECT_FALSE(SolveLevel(OneSlideBoard(0), {}).Won) << "no merge allowed";

    SolverLimits tiny;
    tiny.MaxNodes = 1;
    // The test above expects this board to take more than one node, so the search is cut short
    // here; NodeLimitHit tells that apart from a search that ran out of moves.
    const SolverResult cut = SolveLevel(OneSlideBoard(3), tiny);
    EXPECT_FALSE(cut.Won);
    EXPECT_TRUE(cut.NodeLimitHit);

    JSLvlData odd = OneSlideBoard(3);
    PutTile(odd, 4, 2, 0b000001, 2);  // a slice that no completion can take
    EXPECT_FALSE(SolveLevel(odd, {}).Won);
}

TEST(BoardBuilderTest, IntendedMovesWinTheBuiltBoard) {
    for (const int levelNo : {1, 3, 7, 11, 60, 250, 480}) {
        const LevelPlan plan = PlanLevel(levelNo);
        // Made once, outside the loop: a new Rng for each try would start from the same seed
        // again.
        Rng rng(LevelSeed(7, levelNo, 0));
        std::optional<BuiltBoard> built;
        for (int tries = 0; tries < 10 && !built; ++tries) built = BuildBoard(plan, rng);
        ASSERT_TRUE(built) << "level " << levelNo;
        EXPECT_FALSE(LH::BoardFault(built->Level)) << "level " << levelNo;
        JSLvlData board = built->Level;
        int taps = 0;
        for (const Move& m : built->Intended) {
            ASSERT_TRUE(ApplyMove(board, m)) << "level " << levelNo;
            // Adds 1 for a tap and 0 for a slide, to compare with the plan's Targets.
            taps += m.Kind == MoveKind::Tap;
        }
        EXPECT_EQ(CountSlices(board), 0) << "level " << levelNo;
        EXPECT_EQ(taps, plan.Targets) << "level " << levelNo;
    }
}

}  // namespace
}  // namespace qv::levelgen
