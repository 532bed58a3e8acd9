#pragma once
// Where a player's files live on a desktop, and a throw-away folder for headless runs that are
// given none (each such run is a new player and leaves nothing behind).

#include <filesystem>

namespace qv {

/// $XDG_DATA_HOME/quorvel, else ~/.local/share/quorvel; created when missing.
std::filesystem::path PlayerDataFolder();
/// $XDG_CACHE_HOME/quorvel, else ~/.cache/quorvel, else `fallback`/cache when neither variable
/// is set: files the game can make again (sounds). Not created here: a cache that cannot be
/// made costs the game its sound, never its start.
std::filesystem::path CacheFolder(const std::filesystem::path& fallback);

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
