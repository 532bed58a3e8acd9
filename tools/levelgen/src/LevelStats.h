#pragma once
// What a finished level is made of, measured from its board and its certificate, and how hard
// the solver found it: the figures behind the difficulty curve and the plot.

#include <cstdint>

#include "LevelGenerator.h"

namespace qv::levelgen {

struct LevelStats {
    int Level = 0;
    int Rows = 0, Cols = 0;
    int Tiles = 0;       ///< cells holding slices
    int Colours = 0;     ///< ordinary colours on the board
    int MultiTiles = 0;  ///< tiles of more than one colour
    int Covered = 0, Fixed = 0;
    int WildSlices = 0;          ///< wildcard slices, white tiles' included
    int Merges = 0;              ///< the certificate's
    int Slides = 0;              ///< the certificate's
    int Slack = 0;               ///< allowance minus merges: the spare merges
    int MostGivers = 0;          ///< the most givers of one of the certificate's merges
    int WhiteTaps = 0;           ///< the certificate's taps on a white tile (wildcard slices only)
    std::int64_t Positions = 0;  ///< positions the solver expanded before its shortest win
    double Difficulty = 0;
    bool Breather = false;  ///< planned as a rest after harder levels
};

/// How hard a level is, as the solver met it: the positions it expanded before its shortest
/// win (on a log scale, each doubling one point), two points a slide the win needs, and three
/// points for each of the first two spare merges the allowance lacks.
double DifficultyOf(std::int64_t positions, int slides, int spareMerges);

LevelStats MeasureLevel(const JSLvlData& level, const SolverResult& solution);
LevelStats MeasureLevel(const GeneratedLevel& level);

}  // namespace qv::levelgen
