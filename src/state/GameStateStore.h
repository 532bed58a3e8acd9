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

/// A stored record that is there but cannot be opened or read (permission denied, not a regular
/// file, an I/O error). Its bytes may be sound, so it is not damage and must not be replaced.
class SaveAccessError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class GameStateStore {
  public:
    virtual ~GameStateStore() = default;
    virtual bool Exists() const = 0;
    /// Writes the whole record; throws std::exception on failure, leaving the old copy intact.
    virtual void Save(const GameStateData& Data) = 0;
    /// Reads the record; throws SaveAccessError when it cannot be read and SaveReadError when
    /// what was read does not decode.
    virtual GameStateData Load() = 0;
    /// The record as it was one save earlier; throws SaveReadError when there is none that reads.
    virtual GameStateData LoadPrevious() { throw SaveReadError("no previous copy is kept"); }
    /// Moves an unreadable copy aside so that the next save cannot destroy it.
    virtual void KeepUnreadable() = 0;
};

}  // namespace qv
