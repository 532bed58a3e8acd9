#pragma once
// A move of the player as a value: a tap on a cell, or a slide of the lane through a cell. The
// certificates are written in moves, and one function applies a move through the rules, so the
// level tools, the tests and the game agree on what a move does and when a board is won.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "levels/LevelData.h"

namespace qv {

enum class MoveKind { Tap, Slide };

struct Move {
    MoveKind Kind = MoveKind::Tap;
    int Row = 0;  ///< counted from 0: the tapped cell, or a cell of the sliding lane
    int Col = 0;
    int Axis = 0;  ///< slides only: 1, 2 or 6
    int K = 0;     ///< slides only: whole steps towards the lane's Up end, negative towards Down

    bool operator==(const Move&) const = default;
};

/// Applies `move`; false (board unchanged) when it is no legal move: a tap the rules turn down,
/// or a slide of a cell that is not in a lane or of an axis other than 1, 2 and 6.
bool ApplyMove(JSLvlData& board, const Move& move);

/// Flat index of the cell where the tile at the slide's named cell lands, or -1.
int SlideLanding(const JSLvlData& board, const Move& slide);

/// True when no board cell holds a slice: the level is won.
bool IsBoardWon(const JSLvlData& board);

/// The move as the certificates write it: ["tap", r, c] or ["slide", r, c, axis, k].
std::string MoveText(const Move& move);
/// Reads that form; throws std::runtime_error on an unknown kind, nlohmann's errors on a
/// malformed entry.
Move ReadMove(const nlohmann::json& entry);

}  // namespace qv
