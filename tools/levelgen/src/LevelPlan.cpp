/*
 * Turns a level number into a LevelPlan. PlanElements fills in everything but the shape, from a
 * hand-set table up to level 15 and from formulas on one rising value after that. PlanLevel then
 * adds the shape from a table that Shapes builds once by running PlanElements over all planned
 * levels. PlanElements must therefore never call PlanLevel or Shapes, or the table's initialiser
 * would re-enter itself.
 */
#include "LevelPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace qv::levelgen {
namespace {

// Board cells for `targets` with room around them for givers and slides.
int CellsFor(int targets, double room) {
    // Rounded up, so a fraction of a cell still counts: 3 targets at 2.4 cells each give 7.2,
    // hence 8 + 3 = 11 cells.
    return static_cast<int>(std::ceil(targets * room)) + 3;
}

// One new element per teaching level, on small boards with room to spare.
LevelPlan TeachingLevel(int level) {
    // A case sets only what differs from the defaults in LevelPlan, so a changed default there
    // reaches these levels too.
    LevelPlan p;
    p.Level = level;
    p.Slack = 2;
    switch (level) {
        case 1:
            p.MinCells = 5;
            p.Targets = 1;
            p.MaxGivers = 1;
            p.Teaches = "tap";
            break;
        case 2:
            p.MinCells = 8;
            p.Targets = 1;
            p.MinGivers = 2;
            p.MaxGivers = 3;
            p.Teaches = "complete";
            break;
        case 3:
            p.MinCells = 8;
            p.Targets = 2;
            p.Teaches = "slide";
            // Chance 1 with equal minimum and maximum asks for a board won with exactly one slide.
            p.MaxSlidesPerGap = 1;
            p.SlideChance = 1;
            p.MinSlides = 1;
            p.MaxSlides = 1;
            break;
        case 4:
            p.MinCells = 13;
            p.Targets = 3;
            p.Colours = 2;
            p.Teaches = "colours";
            break;
        case 5:
            p.MinCells = 13;
            p.Targets = 2;
            p.Colours = 2;
            p.MixChance = 1;
            p.Teaches = "multi";
            break;
        case 6:
            p.MinCells = 13;
            p.Targets = 2;
            p.Colours = 2;
            p.Covered = 1;
            p.Teaches = "cover";
            break;
        case 7:
            p.MinCells = 13;
            p.Targets = 2;
            p.Colours = 2;
            p.Fixed = 1;
            p.MaxSlidesPerGap = 1;
            p.SlideChance = 1;
            p.MinSlides = 1;
            p.MaxSlides = 2;
            p.Teaches = "fixed";
            break;
        case 8:
            p.MinCells = 13;
            p.Targets = 2;
            p.Colours = 2;
            p.WildSlice = 0.5;
            p.Teaches = "wild";
            break;
        case 9:
            p.MinCells = 13;
            p.Targets = 3;
            p.Colours = 2;
            p.MaxSlidesPerGap = 1;
            p.SlideChance = 0.6;
            p.MinSlides = 1;
            p.MaxSlides = 2;
            break;
        case 10:
            p.MinCells = 13;
            p.Targets = 2;
            p.Colours = 2;
            p.Breather = true;
            break;
        case 11:
            p.MinCells = 15;
            p.Targets = 3;
            p.Colours = 2;
            p.WhiteTargets = 1;
            p.Teaches = "white";
            break;
        case 12:
            p.MinCells = 15;
            p.Targets = 3;
            p.Colours = 2;
            p.MixChance = 0.5;
            p.MaxSlidesPerGap = 1;
            p.SlideChance = 0.7;
            p.MinSlides = 2;
            p.MaxSlides = 3;
            break;
        case 13:
            p.MinCells = 15;
            p.Targets = 3;
            p.Colours = 2;
            p.Covered = 2;
            p.Fixed = 1;
            p.MaxSlidesPerGap = 1;
            p.SlideChance = 0.6;
            p.MinSlides = 1;
            p.MaxSlides = 3;
            break;
        case 14:
            p.MinCells = 18;
            p.Targets = 4;
            p.Colours = 2;
            p.MixChance = 0.5;
            p.WildSlice = 0.15;
            p.Covered = 1;
            p.MaxSlidesPerGap = 1;
            p.SlideChance = 0.7;
            p.MinSlides = 2;
            p.MaxSlides = 4;
            break;
        default:  // 15, the third pack's end
            // Numbers below 1 also end up here, as PlanElements sends everything up to 15 to this
            // switch.
            p.MinCells = 13;
            p.Targets = 2;
            p.Colours = 2;
            p.Breather = true;
            break;
    }
    return p;
}

// Everything but the board's shape.
LevelPlan PlanElements(int level) {
    if (level <= 15) return TeachingLevel(level);

    LevelPlan p;
    p.Level = level;
    // t runs from 0 at level 16 to 1 at level 500. Every fifth level is a breather, every
    // pack's last level among them, and so is the level after each tool's first level.
    const double t = std::clamp((level - 16) / 484.0, 0.0, 1.0);
    p.Breather = level % 5 == 0 || level == 27 || level == 37 || level == 47;
    // Breathers run a quarter of the curve behind and stay at its start until t passes 0.25. At
    // level 200 t is 0.38 and e 0.13, which gives 3 targets; level 201 is no breather and gets 5.
    const double e = p.Breather ? std::max(0.0, t - 0.25) : t;

    // The integer term level % 3 / 2 adds one target when the remainder is 2 and nothing
    // otherwise.
    p.Targets = p.Breather ? 2 + static_cast<int>(std::lround(5 * e))
                           : 3 + static_cast<int>(std::lround(5 * e)) + level % 3 / 2;
    p.Colours = level < 20 ? 2 : 3;
    p.MaxGivers = level < 60 ? 2 : 3;
    p.MixChance = 0.3 + 0.5 * e;
    p.WildSlice = 0.04 + 0.12 * e;
    // The cast cuts off, so the second white target comes only once e reaches two thirds.
    p.WhiteTargets = level % 7 == 0 ? 1 + static_cast<int>(e * 1.5) : 0;
    // One level in four takes the larger share, from 1 covered tile at e = 0 to 6 at e = 1; the
    // others go from 0 to 2.
    p.Covered = static_cast<int>(std::lround((level % 4 == 1 ? 1.0 : 0.4) * (1 + 5 * e)));
    p.Fixed = level % 3 == 0 ? 1 + static_cast<int>(2 * e) : 0;
    p.MaxSlidesPerGap = level < 100 ? 1 : 2;
    p.SlideChance = (0.5 + 0.4 * e) * (p.Breather ? 0.5 : 1.0);
    p.MinSlides = static_cast<int>(std::lround(1 + 3 * e));
    // Set before the halving below, so a breather accepts easier wins without losing the upper
    // end: level 20 allows 0 to 4 slides.
    p.MaxSlides = p.MinSlides + 3;
    if (p.Breather) p.MinSlides /= 2;
    // Past level 150 the allowance is the solver's fewest merges exactly, except on breathers and
    // levels ending in 3, which keep one spare.
    p.Slack = level <= 45 ? 2 : level <= 150 ? 1 : (p.Breather || level % 10 == 3 ? 1 : 0);

    // Room shrinks from 2.4 to 1.8 cells a target as e grows, so late boards are tighter: 11 cells
    // for 3 targets at level 16, 18 for 8 at level 499.
    p.MinCells = CellsFor(p.Targets, 2.4 - 0.6 * e);

    // The first level of each tool gives a reason for it: covers at 26, nothing idle at 36 and 46.
    if (level == 26) {
        // The formula alone gives level 26 no covered tile, which would leave the reveal tool
        // without a use.
        p.Covered = std::max(p.Covered, 3);
        p.Reveal = 2;
        p.Teaches = "reveal";
    }
    if (level == 36) {
        p.Rotate = 2;
        p.Teaches = "rotate";
    }
    if (level == 46) {
        p.Paint = 2;
        p.Teaches = "paint";
    }
    if (level == 52 || level == 100) {
        p.Reveal = 1;
        p.Rotate = 1;
        p.Paint = 1;
    }
    if (level == 132 || level == 264) {
        p.Reveal = 1;
        p.Rotate = 1;
    }
    return p;
}

// Shapes are drawn for all levels in order, so that a footprint serves at most ten levels (2 %)
// and never two in a row; their own seed keeps them apart from the boards' random choices.
constexpr int LevelsPerFootprint = 10;
constexpr std::uint64_t ShapeSeed = 0x51A9E5;

const std::vector<BoardShape>& Shapes() {
    // A function-local static is initialised once even when several threads arrive together, so
    // callers of PlanLevel share one table.
    static const std::vector<BoardShape> shapes = [] {
        std::vector<ShapeNeed> needs;
        for (int level = 1; level <= PlannedLevels; ++level) {
            const LevelPlan p = PlanElements(level);
            // Pushed in level order, because PlanLevel looks the shape up at level - 1.
            needs.push_back({p.MinCells, level <= 15});
        }
        return DrawShapes(needs, LevelsPerFootprint, ShapeSeed);
    }();
    return shapes;
}

}  // namespace

LevelPlan PlanLevel(int level) {
    LevelPlan p = PlanElements(level);
    // The clamp affects only the shape: level 501 takes the entry of level 500 but keeps its own
    // number and amounts.
    p.Shape = Shapes()[static_cast<std::size_t>(std::clamp(level, 1, PlannedLevels) - 1)];
    return p;
}

}  // namespace qv::levelgen
