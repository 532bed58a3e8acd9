#pragma once
// Where a player's files live on a desktop, and a throw-away folder for headless runs that are
// given none (each such run is a new player and leaves nothing behind).

#include <filesystem>

namespace qv {

/// $XDG_DATA_HOME/quorvel, else ~/.local/share/quorvel; created when missing.
std::filesystem::path PlayerDataFolder();
/// $XDG_CACHE_HOME/quorvel, else ~/.cache/quorvel: files the game can make again (sounds).
std::filesystem::path CacheFolder();

/// A new empty folder under the system's temporary folder, removed with its contents.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace qv
