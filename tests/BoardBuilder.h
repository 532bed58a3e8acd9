#pragma once
// Boards for tests, one readable line a tile.

#include <array>
#include <cstdint>

#include "levels/LevelHelper.h"

namespace qv::test {

/// A board of rows x cols cells, every cell off the board, with `merges` allowed.
inline JSLvlData EmptyBoard(int rows, int cols, int merges = 9) {
    JSLvlData b;
    b.LvlHdr = {1, static_cast<std::uint8_t>(rows), static_cast<std::uint8_t>(cols), 1,
                static_cast<std::uint8_t>(merges)};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            b.LvlDtl.push_back(
                {{static_cast<std::uint8_t>(r + 1), static_cast<std::uint8_t>(c + 1), 0, 0}, {}});
    return b;
}

/// Puts a tile of six colour codes (0 = no slice) into cell (r, c) and marks the cell filled.
inline void Fill(JSLvlData& b, int r, int c, std::array<std::uint8_t, 6> colours,
                 std::uint8_t props) {
    JSHexData& cell =
        b.LvlDtl[static_cast<std::size_t>(r * b.LvlHdr[LevelHelper::IdxLDLvlCols] + c)];
    cell.HOD[LevelHelper::IdxHOFill] = 1;
    std::uint8_t mask = 0, set = 0;
    for (int k = 0; k < 6; ++k) {
        if (colours[static_cast<std::size_t>(k)]) mask |= static_cast<std::uint8_t>(1 << k);
        set |= colours[static_cast<std::size_t>(k)];
    }
    cell.HID = {set, mask};
    cell.HID.insert(cell.HID.end(), colours.begin(), colours.end());
    cell.HID.push_back(props);
}

}  // namespace qv::test
