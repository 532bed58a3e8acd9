#pragma once
// A folder of whole files: the player's save files live in one. A write either replaces the old
// file completely or leaves it as it was, even across a crash or a power cut.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

/// A file operation that failed; the message names the path and the system's reason.
class StorageError : public std::runtime_error {
  public:
    explicit StorageError(const std::string& what, int code = 0)
        : std::runtime_error(what), code_(code) {}
    /// The system's error number (ENOSPC, EROFS, ...), or 0 when the fault is not the system's.
    int Code() const { return code_; }

  private:
    int code_;
};

class Storage {
  public:
    explicit Storage(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& Folder() const { return folder_; }
    /// folder + "/" + name
    std::string PathOf(std::string_view name) const;

    bool Exists(std::string_view name) const;
    /// The whole file; throws StorageError. Never waits: a FIFO or a device is refused at once.
    /// A file longer than `maxBytes` is refused before it is read, with the code EFBIG.
    std::vector<std::uint8_t> Read(
        std::string_view name,
        std::size_t maxBytes = std::numeric_limits<std::size_t>::max()) const;
    /// Replaces the file with `bytes`: they are written to name + ".tmp" beside it, flushed to
    /// the device (fsync) and then renamed over the old file. A name that is a symbolic link is
    /// followed, so the file it points to is replaced and the link stays. Throws StorageError,
    /// and the old file is then untouched. Where the system can exchange two names, the
    /// previous contents stay in the temporary file until the next write.
    void WriteAtomic(std::string_view name, std::span<const std::uint8_t> bytes);
    /// The temporary file of `name` as the last WriteAtomic left it: the previous contents.
    /// Throws StorageError when there is none.
    std::vector<std::uint8_t> ReadPrevious(
        std::string_view name,
        std::size_t maxBytes = std::numeric_limits<std::size_t>::max()) const;
    /// Read and ReadPrevious into `bytes`, whose room is kept: a caller that reads the same
    /// large file again and again maps no fresh memory for it each time.
    void Read(std::string_view name, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) const;
    void ReadPrevious(std::string_view name, std::size_t maxBytes,
                      std::vector<std::uint8_t>& bytes) const;
    /// Renames the file to name + suffix, or name + suffix + ".1", ".2", ... when that is taken,
    /// so an earlier copy is never replaced. Returns the new name; throws StorageError.
    std::string MoveAside(std::string_view name, std::string_view suffix);

    static constexpr std::string_view TempSuffix = ".tmp";

  private:
    /// Where the bytes of `name` really live: the target of a link, else the name's own path.
    std::string TargetOf(std::string_view name) const;
    static void ReadPath(const std::string& path, std::size_t maxBytes,
                         std::vector<std::uint8_t>& bytes);

    std::filesystem::path folder_;
};

}  // namespace qv
