#include "LevelStats.h"

#include <algorithm>
#include <bit>

#include "levels/LevelHelper.h"
#include "rules/MergeRules.h"

namespace qv::levelgen {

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
    s.Colours = std::popcount(static_cast<unsigned>(clrs & 7));
    s.Merges = solution.Merges;
    s.Slides = solution.Slides;
    s.Slack = level.Header(LH::IdxLDLvlMerges) - solution.Merges;
    // One figure for the curve: every element the plan raises, weighted by how much it asked
    // of us when we played the levels; a slide the solution needs counts most.
    s.Difficulty = s.Tiles + 2.0 * s.Slides + 1.5 * (s.Colours - 1) + s.MultiTiles + s.Covered +
                   1.5 * s.Fixed + 0.5 * s.WildSlices + 3.0 * std::max(0, 2 - s.Slack);
    return s;
}

LevelStats MeasureLevel(const GeneratedLevel& level) {
    LevelStats s = MeasureLevel(level.Level, level.Solution);
    s.Level = level.Plan.Level;
    return s;
}

}  // namespace qv::levelgen
