#pragma once
// Text assets by resource path ("Levels/levelsp7s1", "Helpers/helpers").

#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qv {

/// An asset that is not there; the message names its resource path.
class MissingAssetError : public std::runtime_error {
  public:
    explicit MissingAssetError(std::string_view path)
        : std::runtime_error("missing asset \"" + std::string(path) + "\""), path_(path) {}
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

class ResourceStore {
  public:
    virtual ~ResourceStore() = default;
    /// The text of the asset at `path`, or nothing when there is no such asset.
    virtual std::optional<std::string> LoadText(std::string_view path) const = 0;
    /// The text of the asset at `path`; MissingAssetError naming the path when it is missing.
    std::string RequireText(std::string_view path) const {
        if (auto text = LoadText(path)) return *std::move(text);
        throw MissingAssetError(path);
    }
};

/// Assets as files under a root folder: resource path "Levels/levelsp1s1" is
/// root/Levels/levelsp1s1.
class DirectoryResources final : public ResourceStore {
  public:
    explicit DirectoryResources(std::filesystem::path root) : root_(std::move(root)) {}
    std::optional<std::string> LoadText(std::string_view path) const override;
    const std::filesystem::path& Root() const { return root_; }
    /// The file of a picture asset ("Themes/bg0" finds Themes/bg0.png, .jpg or the bare name);
    /// MissingAssetError naming the path when none exists.
    std::filesystem::path PictureFile(std::string_view path) const;
    /// The file of an asset tried with each extension in turn ("" = the bare name);
    /// MissingAssetError naming the path when none exists.
    std::filesystem::path FindFile(std::string_view path,
                                   std::initializer_list<const char*> extensions) const;

  private:
    std::filesystem::path root_;
};

/// Assets held in memory; tests and tools build packs this way.
class MemoryResources final : public ResourceStore {
  public:
    void Put(std::string path, std::string text) { texts_[std::move(path)] = std::move(text); }
    void Remove(std::string_view path) {
        if (auto it = texts_.find(path); it != texts_.end()) texts_.erase(it);
    }
    std::optional<std::string> LoadText(std::string_view path) const override;

  private:
    std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace qv
