#pragma once
// The level solver: plays a board by the game's own merge and lane rules and finds a win within
// the merge allowance, fewest merges first and then fewest slides.
//
// Slides cost nothing in the game, so the search bounds them: at most MaxSlidesBetweenMerges
// slides between two merges and MaxSlides in all. A slide must be followed by another slide or
// by a tap whose target or givers lie in the lane just slid (a tap elsewhere could have been
// made first). Within those bounds the shortest win is found by iterative deepening on slides.
// The search may miss wins outside its bounds, but a win it reports is real.

#include <cstdint>
#include <vector>

#include "levels/LevelData.h"
#include "rules/Move.h"

namespace qv::levelgen {

struct SolverLimits {
    int MaxSlidesBetweenMerges = 2;
    int MaxSlides = 12;
    std::int64_t MaxNodes = 4'000'000;  ///< search positions visited before giving up
};

struct SolverResult {
    bool Won = false;
    std::vector<Move> Moves;  ///< the winning moves in order, empty when not won
    int Merges = 0;
    int Slides = 0;
    std::int64_t Nodes = 0;     ///< search positions visited: the effort
    bool NodeLimitHit = false;  ///< gave up on MaxNodes rather than exhausting the bounds
};

/// Searches a win of `level` (a freshly read record; its header byte 4 is the allowance).
SolverResult SolveLevel(const JSLvlData& level, const SolverLimits& limits);

/// Slices on board cells; a win needs exactly a sixth of them as completed tiles.
int CountSlices(const JSLvlData& level);

}  // namespace qv::levelgen
