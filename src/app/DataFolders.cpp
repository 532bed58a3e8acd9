#include "app/DataFolders.h"

#include <unistd.h>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace qv {

namespace {

std::filesystem::path UnderHome(const char* xdgVariable, const char* homeRelative) {
    std::filesystem::path base;
    if (const char* xdg = std::getenv(xdgVariable); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / homeRelative;
    else
        throw std::runtime_error(std::string("neither ") + xdgVariable +
                                 " nor HOME is set; pass --data-dir");
    std::filesystem::path folder = base / "quorvel";
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

std::filesystem::path PlayerDataFolder() {
    return UnderHome("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path CacheFolder() {
    return UnderHome("XDG_CACHE_HOME", ".cache");
}

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace qv
