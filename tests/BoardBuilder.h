#pragma once
// Boards for tests in one notation: a tile is a line of six places, '.' for no slice, 'R' 'G'
// 'B' for the colours 1 2 4 and 'W' for the wildcard, as in "RG...W".

#include <cstdint>
#include <string_view>
#include <vector>

#include "levels/LevelHelper.h"
#include "rules/BoardSides.h"

namespace qv::test {

/// One cell of a test board; nullptr slices leave the inner array empty, as unfilled cells may.
struct Cell {
    int r = 0;
    int c = 0;
    const char* slices = "......";
    std::uint8_t props = LevelHelper::BitHIPropMovable;
    std::uint8_t fill = 1;
};

inline std::uint8_t ClrOf(char ch) {
    switch (ch) {
        case 'R':
            return 1;
        case 'G':
            return 2;
        case 'B':
            return 4;
        case 'W':
            return 8;
        default:
            return 0;
    }
}

inline JSHexData MakeHex(const Cell& cell) {
    using LH = LevelHelper;
    JSHexData hex;
    hex.HOD = {static_cast<std::uint8_t>(cell.r + 1), static_cast<std::uint8_t>(cell.c + 1), 0,
               cell.fill};
    if (cell.slices == nullptr) return hex;
    hex.HID.assign(LH::InnerLength, 0);
    const std::string_view slices(cell.slices);
    for (int place = 1; place <= HexSides; ++place) {
        const std::uint8_t clr = ClrOf(slices[static_cast<std::size_t>(place - 1)]);
        hex.HID[LH::IdxHISlice1Clr + static_cast<std::size_t>(place - 1)] = clr;
        hex.HID[LH::IdxHISliceClrs] |= clr;
        if (clr != 0) hex.HID[LH::IdxHISliceMask] |= SliceBit(place);
    }
    hex.HID[LH::IdxHIProperties] = cell.props;
    return hex;
}

/// A board where every cell not listed is a board cell without a tile.
inline JSLvlData MakeBoard(int rows, int cols, const std::vector<Cell>& cells, int merges = 10) {
    JSLvlData board;
    board.LvlHdr = {1, static_cast<std::uint8_t>(rows), static_cast<std::uint8_t>(cols), 1,
                    static_cast<std::uint8_t>(merges)};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) board.LvlDtl.push_back(MakeHex({r, c}));
    for (const Cell& cell : cells)
        board.LvlDtl[static_cast<std::size_t>(cell.r * cols + cell.c)] = MakeHex(cell);
    return board;
}

/// A board of rows x cols cells, every cell off the board, with `merges` allowed.
inline JSLvlData EmptyBoard(int rows, int cols, int merges = 9) {
    JSLvlData b;
    b.LvlHdr = {1, static_cast<std::uint8_t>(rows), static_cast<std::uint8_t>(cols), 1,
                static_cast<std::uint8_t>(merges)};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) b.LvlDtl.push_back(MakeHex({r, c, nullptr, 0, 0}));
    return b;
}

/// Puts a tile (six places in the notation above) into cell (r, c) and marks the cell filled.
inline void Fill(JSLvlData& b, int r, int c, const char* slices, std::uint8_t props) {
    b.LvlDtl[static_cast<std::size_t>(r * b.LvlHdr[LevelHelper::IdxLDLvlCols] + c)] =
        MakeHex({r, c, slices, props, 1});
}

}  // namespace qv::test
