#pragma once
// Where the game state's record is kept between runs (the "gamestate.dat" file).

#include <stdexcept>

#include "state/GameStateData.h"

namespace qv {

/// A stored record that cannot be read (truncated, not MS-NRBF, a root of another class).
class SaveReadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class GameStateStore {
  public:
    virtual ~GameStateStore() = default;
    virtual bool Exists() const = 0;
    /// Writes the whole record; throws std::exception on failure, leaving the old copy intact.
    virtual void Save(const GameStateData& Data) = 0;
    /// Reads the record; throws SaveReadError when it does not read.
    virtual GameStateData Load() = 0;
    /// Moves an unreadable copy aside so that the next save cannot destroy it.
    virtual void KeepUnreadable() = 0;
};

}  // namespace qv
