#pragma once
// The one record of the finger being followed on the board and the lane it slides. Written
// only by the board's play controller; the board builder clears it when a level goes away.

#include <vector>

namespace qv {

class Node;

struct TouchInfo {
    static inline int FingerID = -999;             ///< -999: no finger followed
    static inline float PXBegin = 0, PYBegin = 0;  ///< pixels, y up, where the finger went down
    static inline float PXSlideBegin = 0, PYSlideBegin = 0;  ///< pixels where the axis was chosen
    static inline float WXSlideOff = 0, WYSlideOff = 0;  ///< world slide offset in the wrap band
    static inline bool Movable = false;
    static inline int TapRow = 0, TapCol = 0;  ///< touched cell, from 0
    static inline int SlideSide = -1;          ///< lane axis 1, 2 or 6; -1: none chosen
    static inline bool Moved = false;          ///< beyond the move threshold
    static inline int UpRowOff = 0, UpColOff = 0;
    static inline int DownRowOff = 0, DownColOff = 0;
    static inline int FlatIdxOff = 0;
    static inline int FlatIdxS = -999, FlatIdxE = -999;   ///< -999: no lane
    static inline float WWrapTX = 0, WWrapTY = 0;         ///< upper wrap point (world)
    static inline float WWrapBX = 0, WWrapBY = 0;         ///< lower wrap point (world)
    static inline float WWrapWidth = 0, WWrapHeight = 0;  ///< kept by Clear()
    static inline std::vector<Node*> SlideLaneList;       ///< highlight nodes on the lane's cells

    static void Clear();
};

}  // namespace qv
