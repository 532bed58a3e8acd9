/*
 * Counts what a board holds, then replays its certificate to measure the merges, and sums both up
 * as one difficulty figure. The moves must fit the board they were solved on, since each is judged
 * on the position the earlier ones left.
 */
#include "LevelStats.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "levels/LevelHelper.h"
#include "rules/MergeRules.h"
#include "rules/Move.h"

namespace qv::levelgen {

// For example, 1024 positions, 3 slides and 1 spare merge give 10 + 6 + 3 = 19. Raising positions
// to at least 1 keeps the logarithm finite.
double DifficultyOf(std::int64_t positions, int slides, int spareMerges) {
    return std::log2(static_cast<double>(std::max<std::int64_t>(1, positions))) + 2.0 * slides +
           3.0 * std::max(0, 2 - spareMerges);
}

LevelStats MeasureLevel(const JSLvlData& level, const SolverResult& solution) {
    using LH = LevelHelper;
    LevelStats s;
    s.Level = level.Header(LH::IdxLDLvlNo);
    s.Rows = level.Header(LH::IdxLDLvlRows);
    s.Cols = level.Header(LH::IdxLDLvlCols);
    std::uint8_t clrs = 0;
    for (const JSHexData& hex : level.LvlDtl) {
        if (!HasSlices(hex)) continue;
        ++s.Tiles;
        const std::uint8_t held = hex.Inner(LH::IdxHISliceClrs);
        clrs |= held;
        if (std::popcount(static_cast<unsigned>(held)) > 1) ++s.MultiTiles;
        if (IsCovered(hex)) ++s.Covered;
        if (!IsMovable(hex)) ++s.Fixed;
        for (std::size_t i = LH::IdxHISlice1Clr; i <= LH::IdxHISlice6Clr; ++i)
            if (hex.Inner(i) == WhiteClr) ++s.WildSlices;
    }
    // Each colour is a bit, and the mask keeps the three ordinary ones.
    s.Colours = std::popcount(static_cast<unsigned>(clrs & 7));
    s.Merges = solution.Merges;
    s.Slides = solution.Slides;
    s.Slack = level.Header(LH::IdxLDLvlMerges) - solution.Merges;
    s.Positions = solution.Nodes;
    // Replayed on a copy, as ApplyMove changes the board. Givers and the tapped tile's colour are
    // read before the move, while the tile still stands as the player sees it.
    JSLvlData board = level;
    for (const Move& m : solution.Moves) {
        if (m.Kind == MoveKind::Tap) {
            s.MostGivers = std::max(s.MostGivers, DecideMerge(board, m.Row, m.Col).GiverCnt);
            const JSHexData& tapped =
                board.LvlDtl[static_cast<std::size_t>(m.Row * s.Cols + m.Col)];
            s.WhiteTaps += tapped.Inner(LH::IdxHISliceClrs) == WhiteClr;
        }
        ApplyMove(board, m);
    }
    s.Difficulty = DifficultyOf(s.Positions, s.Slides, s.Slack);
    return s;
}

LevelStats MeasureLevel(const GeneratedLevel& level) {
    LevelStats s = MeasureLevel(level.Level, level.Solution);
    // The plan's number replaces the one read from the header.
    s.Level = level.Plan.Level;
    s.Breather = level.Plan.Breather;
    return s;
}

}  // namespace qv::levelgen
