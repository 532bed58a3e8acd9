#pragma once
// Lanes and slides over the level record: which cells a drag along one of the three hex axes
// carries, and what committing a slide of whole steps does to the board bytes. No scene: the
// touch controller commits its drags through here, and the level solver plays through here.

#include "levels/LevelData.h"

namespace qv {

/// The three lane axes, each named by the side its Up end lies towards: 1 vertical,
/// 2 rising to the right, 6 rising to the left.
inline constexpr int LaneAxisVertical = 1;
inline constexpr int LaneAxisRisingRight = 2;
inline constexpr int LaneAxisRisingLeft = 6;
inline constexpr int LaneAxes[] = {LaneAxisVertical, LaneAxisRisingRight, LaneAxisRisingLeft};

constexpr bool IsLaneAxis(int axis) {
    return axis == LaneAxisVertical || axis == LaneAxisRisingRight || axis == LaneAxisRisingLeft;
}

/// One lane: the unbroken run of board cells with movable tiles through a cell, along one axis.
struct Lane {
    int Axis = -1;
    int FlatIdxS = -999;  ///< flat index of the Up end (the lane's smallest flat index)
    int FlatIdxE = -999;  ///< flat index of the Down end
    int FlatIdxOff = 0;   ///< flat index step from the Up end towards the Down end
    int Count = 0;        ///< number of cells; 0 when there is no lane

    /// Flat index of lane cell `j`, counted from the Up end.
    int Cell(int j) const { return FlatIdxS + j * FlatIdxOff; }
    /// Position of `flatIdx` in the lane from the Up end, or -1 when it is not a lane cell.
    int PositionOf(int flatIdx) const;
};

/// Flat index step from a lane's Up end towards its Down end: 2 x Cols, Cols - 1 or Cols + 1.
int LaneFlatIdxOff(int cols, int axis);

/// True when (row, col) lies inside the grid, is a board cell (fill byte 1) and its tile is
/// movable.
bool IsLaneCell(const JSLvlData& LvlData, int row, int col);

/// The lane through (row, col) along `axis`; Count 0 when that cell is no lane cell or the axis
/// is not 1, 2 or 6. A lane of one cell is a lane: sliding it changes nothing.
Lane WalkLane(const JSLvlData& LvlData, int row, int col, int axis);

/// Slides the lane `k` whole steps towards its Up end (negative: towards the Down end), modulo
/// its length: lane cell j takes the tile bytes that were at cell j + k. Only the HID arrays
/// move; every cell keeps its own HOD bytes. The touch controller's commit offset f is k = f - 1.
void SlideLane(JSLvlData& LvlData, const Lane& lane, int k);

}  // namespace qv
