#pragma once
// The level record: one pack of levels, one level (header bytes and cell list), one cell.
// The same record is the live board, every undo snapshot and the saved board.

#include <cstdint>
#include <vector>

namespace qv {

class Node;  // a scene object of the board; owned by the board renderer, never saved

using ByteArray = std::vector<std::uint8_t>;

struct JSHexData {
    ByteArray HOD;  ///< outer bytes: the cell (row, column, edge mask, fill)
    ByteArray HID;  ///< inner bytes: the tile in the cell (colours, mask, six slices, properties)
    Node* HOGO = nullptr;  ///< the cell's drawn hexagon while the level is on screen; not serialised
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

/// Byte-for-byte equality of two boards; the scene handles are not compared.
bool SameBytes(const JSHexData& a, const JSHexData& b);
bool SameBytes(const JSLvlData& a, const JSLvlData& b);

}  // namespace qv
