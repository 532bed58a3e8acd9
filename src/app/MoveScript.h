#pragma once
// Turns a move of a level's solution certificate (["tap", row, col] or
// ["slide", row, col, axis, steps]) into the headless script line that plays it on the board
// of a dump: a tap on the cell's centre, or a drag from it along the axis.

#include <string>

#include <nlohmann/json.hpp>

namespace qv {

/// `dump` is the game's part of a headless dump; throws std::out_of_range for a cell that is
/// not drawn.
std::string MoveScriptLine(const nlohmann::json& dump, const nlohmann::json& move,
                           float dragSeconds = 0.3f);

}  // namespace qv
