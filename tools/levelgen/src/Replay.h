#pragma once
// Plays one certificate move on a board through the game's rules.

#include "Move.h"
#include "levels/LevelData.h"

namespace qv::levelgen {

/// Applies `move`; false (board unchanged) when it is no legal move: a tap the rules turn down,
/// or a slide of a cell that is not in a lane or of an axis other than 1, 2 and 6.
bool ApplyMove(JSLvlData& board, const Move& move);

/// Flat index of the cell where the tile at the slide's named cell lands, or -1.
int SlideLanding(const JSLvlData& board, const Move& slide);

}  // namespace qv::levelgen
