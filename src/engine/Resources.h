#pragma once
// Text assets by resource path ("Levels/levelsp7s1", "Helpers/helpers").

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

class ResourceStore {
public:
    virtual ~ResourceStore() = default;
    /// The text of the asset at `path`, or nothing when there is no such asset.
    virtual std::optional<std::string> LoadText(std::string_view path) const = 0;
};

/// Assets as files under a root folder: resource path "Levels/levelsp1s1" is root/Levels/levelsp1s1.
class DirectoryResources final : public ResourceStore {
public:
    explicit DirectoryResources(std::filesystem::path root) : root_(std::move(root)) {}
    std::optional<std::string> LoadText(std::string_view path) const override;
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

/// Assets held in memory; tests and tools build packs this way.
class MemoryResources final : public ResourceStore {
public:
    void Put(std::string path, std::string text) { texts_[std::move(path)] = std::move(text); }
    std::optional<std::string> LoadText(std::string_view path) const override;

private:
    std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace qv
