#pragma once
// The game-state record in "gamestate.dat" of the storage folder, as an MS-NRBF stream.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Storage.h"
#include "engine/nrbf/ByteBuffer.h"
#include "state/GameStateStore.h"

namespace qv {

class GameStateFile final : public GameStateStore {
  public:
    static constexpr std::string_view FileName = "gamestate";
    /// An unreadable file is kept under its name with this suffix (then ".1", ".2", ...).
    static constexpr std::string_view UnreadableSuffix = ".unreadable";

    explicit GameStateFile(std::filesystem::path folder) : storage_(std::move(folder)) {}

    /// folder + "/" + FileName + ".dat"
    std::string GetFilePath(std::string_view FileName) const;

    bool Exists() const override;
    /// Atomic: a failed save leaves the previous file as it was. Throws StorageError.
    void Save(const GameStateData& Data) override;
    /// Throws SaveReadError when the file cannot be read or decoded.
    GameStateData Load() override;
    /// Renames an unreadable file aside, never over an earlier aside copy. Throws StorageError.
    void KeepUnreadable() override;

  private:
    Storage storage_;
    nrbf::ByteBuffer buffer_;  // reused: a save allocates nothing once it has grown
};

}  // namespace qv
