#include "rules/LaneRules.h"

#include <utility>

#include "levels/LevelHelper.h"
#include "rules/BoardSides.h"

namespace qv {
namespace {

using LH = LevelHelper;

int Rows(const JSLvlData& LvlData) {
    return LvlData.Header(LH::IdxLDLvlRows);
}
int Cols(const JSLvlData& LvlData) {
    return LvlData.Header(LH::IdxLDLvlCols);
}

// An axis shares its number with the side its Up end lies towards, so the side table gives
// the Up step and the Down step is its negation.
SideOffset UpStep(int axis) {
    return SideOffsets[static_cast<std::size_t>(axis - 1)];
}

// Swaps whole inner arrays (no copying) to reverse lane positions [from, to).
void ReverseTiles(JSLvlData& LvlData, const Lane& lane, int from, int to) {
    for (--to; from < to; ++from, --to)
        std::swap(LvlData.LvlDtl[static_cast<std::size_t>(lane.Cell(from))].HID,
                  LvlData.LvlDtl[static_cast<std::size_t>(lane.Cell(to))].HID);
}

}  // namespace

int Lane::PositionOf(int flatIdx) const {
    if (Count == 0 || FlatIdxOff == 0) return -1;
    const int d = flatIdx - FlatIdxS;
    if (d < 0 || d % FlatIdxOff != 0 || d / FlatIdxOff >= Count) return -1;
    return d / FlatIdxOff;
}

int LaneFlatIdxOff(int cols, int axis) {
    const SideOffset up = UpStep(axis);
    return -(up.Row * cols + up.Col);
}

bool IsLaneCell(const JSLvlData& LvlData, int row, int col) {
    const int rows = Rows(LvlData);
    const int cols = Cols(LvlData);
    if (row < 0 || row >= rows || col < 0 || col >= cols) return false;
    const std::size_t idx = static_cast<std::size_t>(row * cols + col);
    if (idx >= LvlData.LvlDtl.size()) return false;
    const JSHexData& hex = LvlData.LvlDtl[idx];
    return IsBoardCell(hex) && IsMovable(hex);
}

Lane WalkLane(const JSLvlData& LvlData, int row, int col, int axis) {
    Lane lane;
    if (!IsLaneAxis(axis) || !IsLaneCell(LvlData, row, col)) return lane;
    const int cols = Cols(LvlData);
    const SideOffset up = UpStep(axis);
    int upRow = row, upCol = col;
    lane.Count = 1;
    while (IsLaneCell(LvlData, upRow + up.Row, upCol + up.Col)) {
        upRow += up.Row;
        upCol += up.Col;
        ++lane.Count;
    }
    int downRow = row, downCol = col;
    while (IsLaneCell(LvlData, downRow - up.Row, downCol - up.Col)) {
        downRow -= up.Row;
        downCol -= up.Col;
        ++lane.Count;
    }
    lane.Axis = axis;
    lane.FlatIdxS = upRow * cols + upCol;
    lane.FlatIdxE = downRow * cols + downCol;
    lane.FlatIdxOff = LaneFlatIdxOff(cols, axis);
    return lane;
}

void SlideLane(JSLvlData& LvlData, const Lane& lane, int k) {
    const int n = lane.Count;
    if (n < 2) return;
    const int shift = ((k % n) + n) % n;
    if (shift == 0) return;
    // Rotating left by `shift` with three reversals: cell j ends up with the tiles of j + shift.
    ReverseTiles(LvlData, lane, 0, shift);
    ReverseTiles(LvlData, lane, shift, n);
    ReverseTiles(LvlData, lane, 0, n);
}

}  // namespace qv
