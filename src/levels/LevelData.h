#pragma once
// The level record: one pack of levels, one level (header bytes and cell list), one cell.
// The same record is the live board, every undo snapshot and the saved board.

#include <cstdint>
#include <vector>

#include "engine/core/InlineBytes.h"

namespace qv {

class Node;  // a scene object of the board; owned by the board renderer, never saved

/// A cell's and a header's bytes: short runs, kept in place.
using ByteArray = InlineBytes;

struct JSHexData {
    ByteArray HOD;  ///< outer bytes: the cell (row, column, edge mask, fill)
    ByteArray HID;  ///< inner bytes: the tile in the cell (colours, mask, six slices, properties)
    Node* HOGO =
        nullptr;  ///< the cell's drawn hexagon while the level is on screen; not serialised
    Node* HIGO = nullptr;  ///< the tile's drawn object while the level is on screen; not serialised

    /// Byte at `idx` of the inner array, 0 when the array is shorter.
    std::uint8_t Inner(std::size_t idx) const { return idx < HID.size() ? HID[idx] : 0; }
    /// Byte at `idx` of the outer array, 0 when the array is shorter.
    std::uint8_t Outer(std::size_t idx) const { return idx < HOD.size() ? HOD[idx] : 0; }
};

struct JSLvlData {
    ByteArray LvlHdr;               ///< level header, indices in LevelHelper
    std::vector<JSHexData> LvlDtl;  ///< Rows × Cols cells, row-major

    /// Header byte at `idx`, 0 when the header is shorter (tool gift bytes are optional).
    std::uint8_t Header(std::size_t idx) const { return idx < LvlHdr.size() ? LvlHdr[idx] : 0; }
};

struct JSPackData {
    std::vector<JSLvlData> Levels;  ///< the pack's levels in playing order
};

/// A cell of the board: filled in the level's grid (the grid's other places are holes).
bool IsBoardCell(const JSHexData& cell);
/// A board cell whose tile still has slices to merge away.
bool HasSlices(const JSHexData& cell);
/// The tile is under a cover (its slices hidden until a merge next to it lifts the cover).
bool IsCovered(const JSHexData& cell);
/// The tile may slide with its lane; a fixed tile stays put.
bool IsMovable(const JSHexData& cell);

/// Byte-for-byte equality of two boards; the scene handles are not compared.
bool SameBytes(const JSHexData& a, const JSHexData& b);
bool SameBytes(const JSLvlData& a, const JSLvlData& b);

}  // namespace qv
