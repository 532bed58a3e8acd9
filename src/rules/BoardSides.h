#pragma once
// The six sides of a flat-topped hexagon on the doubled-row grid, numbered 1 to 6 clockwise from
// the top. Slice place k is the wedge against side k, so side and place share one numbering.

#include <array>
#include <cstdint>

namespace qv {

inline constexpr int HexSides = 6;

/// Every slice place filled: a full tile.
inline constexpr std::uint8_t FullSliceMask = 63;

struct SideOffset {
    int Row = 0;  ///< rows to step; one row is half a hexagon height
    int Col = 0;  ///< columns to step
};

/// The step to the neighbour on side s is at index s - 1: up, up-right, down-right, down,
/// down-left, up-left.
inline constexpr std::array<SideOffset, HexSides> SideOffsets{
    {{-2, 0}, {-1, +1}, {+1, +1}, {+2, 0}, {+1, -1}, {-1, -1}}};

/// The slice-mask bit of place k (1 to 6).
constexpr std::uint8_t SliceBit(int place) {
    return static_cast<std::uint8_t>(1u << (place - 1));
}

/// Flat index of the neighbour on `side` of (row, col) on a rows x cols grid, or -1 when that
/// side leaves the grid or `side` is not 1 to 6. Checking row and column separately (not the
/// flat index) keeps a step off the left or right edge from wrapping into another row.
constexpr int SideNeighbourIndex(int rows, int cols, int row, int col, int side) {
    if (side < 1 || side > HexSides) return -1;
    const SideOffset step = SideOffsets[side - 1];
    const int r = row + step.Row;
    const int c = col + step.Col;
    if (r < 0 || r >= rows || c < 0 || c >= cols) return -1;
    return r * cols + c;
}

}  // namespace qv
