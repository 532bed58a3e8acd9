#pragma once
// The rules of the three tools over the level record: which tiles a tool may act on, and what
// rotating or painting does to a tile's bytes. No scene: the game marks and applies through
// here, and the level generator can ask the same questions of a board it builds.

#include <cstdint>
#include <vector>

#include "levels/LevelData.h"
#include "rules/ToolAction.h"

namespace qv {

/// The colour code of a paint colour number: 1, 2, 3, 4 give 1, 2, 4, 8 (the wildcard);
/// any other number gives 0.
std::uint8_t PaintColorBit(int PaintClrIdx);

/// Whether the tool may act on the cell: a board cell (fill byte 1) holding at least one slice,
/// and then for reveal a covered tile, for rotate an uncovered one, for paint an uncovered one
/// whose colour set lacks the paint colour. Tool None, or paint without a valid colour: never.
bool IsToolTarget(const JSHexData& HexData, EnumToolType TType, int PaintClrIdx);

/// Flat indices, in increasing order, of the board's cells the tool may act on.
std::vector<int> ToolTargets(const JSLvlData& LvlData, EnumToolType TType, int PaintClrIdx);

/// The slice mask after one place of turn: clockwise moves place k to k + 1 and place 6 to 1,
/// counter-clockwise the reverse. Bits above the sixth are dropped.
std::uint8_t RotateSliceMask(std::uint8_t SliceMask, bool IsCW);

/// Turns the tile's slices one place, colours with their places; colour set, cover and
/// movability stay. False, with nothing changed, when the inner bytes are too short.
bool RotateTile(JSHexData& HexData, bool IsCW);

/// Gives every slice of the tile the paint colour and makes it the colour set; the mask, cover
/// and movability stay. False, with nothing changed, for a colour number outside 1 to 4 or
/// inner bytes that are too short.
bool PaintTile(JSHexData& HexData, int PaintClrIdx);

}  // namespace qv
