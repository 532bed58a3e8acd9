#pragma once
// One move of a certificate: a tap on a cell, or a slide of the lane through a cell.

#include <string>

namespace qv::levelgen {

enum class MoveKind { Tap, Slide };

struct Move {
    MoveKind Kind = MoveKind::Tap;
    int Row = 0;  ///< counted from 0: the tapped cell, or a cell of the sliding lane
    int Col = 0;
    int Axis = 0;  ///< slides only: 1, 2 or 6
    int K = 0;     ///< slides only: whole steps towards the lane's Up end, negative towards Down

    bool operator==(const Move&) const = default;
};

}  // namespace qv::levelgen
