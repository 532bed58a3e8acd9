#pragma once
// What the player is told when their progress cannot be kept, from the error that stopped it.

#include <exception>
#include <string>
#include <string_view>

namespace qv {

/// When the saved game is there but cannot be read, so nothing may be written over it.
inline constexpr std::string_view SaveProblemUnreadable =
    "Progress can't be saved: the saved game can't be read";

/// The one-line notice for a save that failed with `error`.
std::string SaveProblemText(const std::exception& error);

}  // namespace qv
