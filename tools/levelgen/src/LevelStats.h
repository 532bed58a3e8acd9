#pragma once
// What a finished level is made of, measured from its board and its certificate: the figures
// behind the difficulty curve and the plot.

#include "LevelGenerator.h"

namespace qv::levelgen {

struct LevelStats {
    int Level = 0;
    int Rows = 0, Cols = 0;
    int Tiles = 0;       ///< cells holding slices
    int Colours = 0;     ///< ordinary colours on the board
    int MultiTiles = 0;  ///< tiles of more than one colour
    int Covered = 0, Fixed = 0;
    int WildSlices = 0;  ///< wildcard slices, white tiles' included
    int Merges = 0;      ///< the certificate's
    int Slides = 0;      ///< the certificate's
    int Slack = 0;       ///< allowance minus merges
    double Difficulty = 0;
};

LevelStats MeasureLevel(const JSLvlData& level, const SolverResult& solution);
LevelStats MeasureLevel(const GeneratedLevel& level);

}  // namespace qv::levelgen
