#pragma once
// A folder of whole files: the player's save files live in one. A write either replaces the old
// file completely or leaves it as it was, even across a crash or a power cut.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

/// A file operation that failed; the message names the path and the system's reason.
class StorageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Storage {
  public:
    explicit Storage(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& Folder() const { return folder_; }
    /// folder + "/" + name
    std::string PathOf(std::string_view name) const;

    bool Exists(std::string_view name) const;
    /// The whole file; throws StorageError.
    std::vector<std::uint8_t> Read(std::string_view name) const;
    /// Replaces the file with `bytes`: they are written to name + ".tmp" in the same folder,
    /// flushed to the device (fsync) and then renamed over the old file. Throws StorageError,
    /// and the old file is then untouched.
    void WriteAtomic(std::string_view name, std::span<const std::uint8_t> bytes);
    /// Renames the file to name + suffix, or name + suffix + ".1", ".2", ... when that is taken,
    /// so an earlier copy is never replaced. Returns the new name; throws StorageError.
    std::string MoveAside(std::string_view name, std::string_view suffix);

    static constexpr std::string_view TempSuffix = ".tmp";

  private:
    std::filesystem::path folder_;
};

}  // namespace qv
