#pragma once
// Builds a board to a plan by working backwards from the won board: each step un-merges one
// completed tile (the tile comes back and its neighbours get back the slices they gave), checked
// forwards through the game's merge rules, then scrambles with slides, which the same slides
// backwards undo. The result is winnable by construction; its intended moves prove it.

#include <optional>
#include <vector>

#include "LevelPlan.h"
#include "Rng.h"
#include "levels/LevelData.h"
#include "rules/Move.h"

namespace qv::levelgen {

struct BuiltBoard {
    JSLvlData Level;             ///< header bytes 0 to 7 set; the allowance is still 0
    std::vector<Move> Intended;  ///< a winning sequence, one merge per target
};

/// One attempt; nothing when the random choices led nowhere (the caller tries another seed).
std::optional<BuiltBoard> BuildBoard(const LevelPlan& plan, Rng& rng);

}  // namespace qv::levelgen
