#include "engine/Resources.h"

#include <fstream>
#include <sstream>

namespace qv {

std::optional<std::string> DirectoryResources::LoadText(std::string_view path) const {
    std::ifstream in(root_ / std::filesystem::path(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<std::string> MemoryResources::LoadText(std::string_view path) const {
    auto it = texts_.find(path);
    if (it == texts_.end()) return std::nullopt;
    return it->second;
}

}  // namespace qv
