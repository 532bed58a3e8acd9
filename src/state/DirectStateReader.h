#pragma once
// Reads a game-state stream straight into GameStateData, with no object model in between, when
// the stream is laid out as the game's writers lay it out (ours, and .NET's and Mono's
// BinaryFormatter): the classes of SaveLayouts member for member, each object after the first
// reference to it, byte arrays as ArraySinglePrimitive. Loading a long undo stack is mostly this.
//
// It answers only where the general reader (nrbf::ReadDocument, then the record decoder) would
// read the same record. For anything else (another layout, a fault, a limit reached) it answers
// nothing, and the caller reads the stream the general way, which takes every valid layout and
// names every fault.

#include <cstdint>
#include <optional>
#include <span>

#include "state/GameStateData.h"

namespace qv {

/// The record of a stream in the writers' layout; nothing for any other input.
std::optional<GameStateData> ReadGameStateDirectly(std::span<const std::uint8_t> bytes);

}  // namespace qv
