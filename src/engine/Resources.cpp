/*
 * Finds assets by resource path, as files under a root folder or as strings in a map; absent text
 * comes back as nullopt, while a failed file search throws.
 */
#include "engine/Resources.h"

#include <fstream>
#include <sstream>

namespace qv {

std::optional<std::string> DirectoryResources::LoadText(std::string_view path) const {
    // Binary mode keeps line endings as stored.
    std::ifstream in(root_ / std::filesystem::path(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path DirectoryResources::PictureFile(std::string_view path) const {
    return FindFile(path, {".png", ".jpg", ""});
}

std::filesystem::path DirectoryResources::FindFile(
    std::string_view path, std::initializer_list<const char*> extensions) const {
    const std::filesystem::path base = root_ / std::filesystem::path(path);
    for (const char* ext : extensions) {
        std::filesystem::path candidate = base;
        // Appends rather than replaces, so a dot in the name survives: "a.b" becomes "a.b.png".
        candidate += ext;
        std::error_code ec;
        // With an error_code a failed check returns false instead of throwing, and the next
        // extension is tried.
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    throw MissingAssetError(path);
}

std::optional<std::string> MemoryResources::LoadText(std::string_view path) const {
    auto it = texts_.find(path);
    if (it == texts_.end()) return std::nullopt;
    return it->second;
}

}  // namespace qv
