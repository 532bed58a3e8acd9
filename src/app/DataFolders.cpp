/*
 * Derives folders from environment variables and makes just those that are needed at once. The
 * data folder is created before it is returned, the cache folder is only a path, and the scratch
 * folder exists as long as its object does.
 */
#include "app/DataFolders.h"

#include <unistd.h>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace qv {

namespace {

/// $xdgVariable/quorvel, else $HOME/homeRelative/quorvel; nothing when neither is set.
std::optional<std::filesystem::path> UnderHome(const char* xdgVariable, const char* homeRelative) {
    // A variable that is set but empty counts as unset; otherwise the result would be the relative
    // path "quorvel".
    if (const char* xdg = std::getenv(xdgVariable); xdg && *xdg)
        return std::filesystem::path(xdg) / "quorvel";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / homeRelative / "quorvel";
    return std::nullopt;
}

}  // namespace

std::filesystem::path PlayerDataFolder() {
    std::optional<std::filesystem::path> folder = UnderHome("XDG_DATA_HOME", ".local/share");
    if (!folder) throw std::runtime_error("neither XDG_DATA_HOME nor HOME is set; pass --data-dir");
    std::filesystem::create_directories(*folder);
    return *folder;
}

std::filesystem::path CacheFolder(const std::filesystem::path& fallback) {
    return UnderHome("XDG_CACHE_HOME", ".cache").value_or(fallback / "cache");
}

ScratchFolder::ScratchFolder() {
    // mkdtemp overwrites the X's in place, so it needs a writable string, and path_ can only be
    // taken after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    // With an error_code the removal reports failure without throwing, as an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace qv
