#pragma once
// What the headless runner's dump says of the game: the level, merges left, coins and score,
// and every cell of the live board with its bytes and its centre on screen, so that a script
// can aim taps and drags at cells.

#include <nlohmann/json.hpp>

namespace qv {

class Manager;

/// Cell centres and axis steps are in pixels with the origin at the bottom left, y up: the
/// coordinates the script's tap, drag, down, move and up commands take.
nlohmann::json DumpGame(const Manager& manager);

}  // namespace qv
