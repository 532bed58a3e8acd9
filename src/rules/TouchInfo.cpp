/*
 * Returns the shared finger and lane record to its idle values; emptying the lane list drops the
 * pointers without destroying the nodes.
 */
#include "rules/TouchInfo.h"

namespace qv {

void TouchInfo::Clear() {
    FingerID = -999;
    PXBegin = PYBegin = 0;
    PXSlideBegin = PYSlideBegin = 0;
    WXSlideOff = WYSlideOff = 0;
    Movable = false;
    TapRow = TapCol = 0;
    SlideSide = -1;
    Moved = false;
    UpRowOff = UpColOff = 0;
    DownRowOff = DownColOff = 0;
    FlatIdxOff = 0;
    FlatIdxS = FlatIdxE = -999;
    WWrapTX = WWrapTY = 0;
    WWrapBX = WWrapBY = 0;
    SlideLaneList.clear();
}

}  // namespace qv
