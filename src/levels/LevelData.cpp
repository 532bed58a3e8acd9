/*
 * Answers yes-or-no questions about a level's cells from their stored fields and compares cells
 * and whole levels by content.
 */
#include "levels/LevelData.h"

#include <algorithm>

#include "levels/LevelHelper.h"

namespace qv {

using LH = LevelHelper;

bool IsBoardCell(const JSHexData& cell) {
    return cell.Outer(LH::IdxHOFill) == 1;
}

// A slice mask on a cell outside the board does not count.
bool HasSlices(const JSHexData& cell) {
    return IsBoardCell(cell) && cell.Inner(LH::IdxHISliceMask) != 0;
}

bool IsCovered(const JSHexData& cell) {
    return (cell.Inner(LH::IdxHIProperties) & LH::BitHIPropCover) != 0;
}

bool IsMovable(const JSHexData& cell) {
    return (cell.Inner(LH::IdxHIProperties) & LH::BitHIPropMovable) != 0;
}

bool SameBytes(const JSHexData& a, const JSHexData& b) {
    return a.HOD == b.HOD && a.HID == b.HID;
}

bool SameBytes(const JSLvlData& a, const JSLvlData& b) {
    // Given both end iterators, std::equal also returns false when the cell counts differ; cells
    // are compared in order.
    return a.LvlHdr == b.LvlHdr &&
           std::equal(a.LvlDtl.begin(), a.LvlDtl.end(), b.LvlDtl.begin(), b.LvlDtl.end(),
                      [](const JSHexData& x, const JSHexData& y) { return SameBytes(x, y); });
}

}  // namespace qv
