#pragma once
// The game-state record in "gamestate.dat" of the storage folder, as an MS-NRBF stream.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Storage.h"
#include "engine/nrbf/ByteBuffer.h"
#include "state/GameStateStore.h"

namespace qv {

class GameStateFile final : public GameStateStore {
  public:
    static constexpr std::string_view FileName = "gamestate";
    /// An unreadable file is kept under its name with this suffix (then ".1", ".2", ...).
    static constexpr std::string_view UnreadableSuffix = ".unreadable";
    /// Longer files are not saves of this game: 501 boards of the largest shipped level make
    /// about 1.4 MB. Reading a stream costs about twelve times its length, so this keeps a
    /// start with any file, next to a board of the largest size drawn, within the memory bar.
    static constexpr std::size_t MaxBytes = std::size_t{2} << 20;

    explicit GameStateFile(std::filesystem::path folder) : storage_(std::move(folder)) {}

    /// folder + "/" + FileName + ".dat"
    std::string GetFilePath(std::string_view FileName) const;

    bool Exists() const override;
    /// Atomic: a failed save leaves the previous file as it was. Throws StorageError.
    void Save(const GameStateData& Data) override;
    /// Throws SaveAccessError when the file cannot be read and SaveReadError when it does not
    /// decode.
    GameStateData Load() override;
    /// The copy the atomic replace left in the temporary file: the save before the last one.
    GameStateData LoadPrevious() override;
    /// Renames an unreadable file aside, never over an earlier aside copy. Throws StorageError.
    void KeepUnreadable() override;

  private:
    Storage storage_;
    nrbf::ByteBuffer buffer_;               // reused: a save allocates nothing once it has grown
    std::vector<std::uint8_t> readBuffer_;  // reused: a load maps no fresh pages for the file
};

}  // namespace qv
