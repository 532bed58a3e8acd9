#pragma once
// The plan of difficulty: for each level number, the board shape and the elements the generator
// may use. The first levels bring one new element each; later levels raise the amounts along a
// curve with a breather every few levels.

#include <string>

#include "BoardShape.h"

namespace qv::levelgen {

struct LevelPlan {
    int Level = 1;
    int MinCells = 5;         ///< board cells the shape must hold at least
    BoardShape Shape;         ///< the grid and which of its cells are on the board
    int Targets = 1;          ///< tiles the intended solution completes
    int Colours = 1;          ///< ordinary colours used, 1 to 3
    int MinGivers = 1;        ///< neighbours that give to one target, at least
    int MaxGivers = 2;        ///< and at most
    double MixChance = 0;     ///< chance of a giver that already holds another colour
    int Covered = 0;          ///< covered tiles
    int Fixed = 0;            ///< fixed tiles
    double WildSlice = 0;     ///< chance that a given slice is a wildcard
    int WhiteTargets = 0;     ///< targets in the wildcard colour
    int MaxSlidesPerGap = 0;  ///< scramble slides between two intended merges
    double SlideChance = 0;   ///< chance that a gap is scrambled at all
    int MinSlides = 0;        ///< boards the solver wins with fewer slides are rejected
    int MaxSlides = 0;        ///< and those that need more
    int Slack = 0;            ///< allowance = the solver's fewest merges + slack
    int Reveal = 0, Rotate = 0, Paint = 0;  ///< tools given with the level (header bytes 5 to 7)
    bool Breather = false;
    std::string Teaches;  ///< the element a teaching level introduces, empty otherwise
};

/// Levels 1 to PlannedLevels have shapes of their own; a higher number reuses the last one.
inline constexpr int PlannedLevels = 500;

LevelPlan PlanLevel(int level);

}  // namespace qv::levelgen
