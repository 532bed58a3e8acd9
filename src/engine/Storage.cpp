#include "engine/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qv {
namespace {

[[noreturn]] void Fail(std::string_view what, const std::string& path, int error) {
    throw StorageError(std::string(what) + " " + path + ": " + std::strerror(error), error);
}

/// Closes a descriptor on every path out of a function.
class FileHandle {
  public:
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }
    /// Closes now and reports whether the close succeeded (a late write error shows here).
    bool Close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

/// Puts `temp` in the place of `target`.
void Replace(const std::string& temp, const std::string& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) {
        // Never swap a directory or a link into the temporary name.
        if (!S_ISREG(st.st_mode))
            throw StorageError("cannot replace " + target + ": it is not a regular file", EISDIR);
#if defined(__linux__) && defined(__GLIBC__) && defined(RENAME_EXCHANGE)
        // Exchanging keeps the old file's blocks as the next save's temporary file: rewriting
        // allocated blocks in place costs about half the fsync time of a fresh file on ext4.
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0)
            return;
        if (errno != EINVAL && errno != ENOSYS) Fail("cannot rename over", target, errno);
#endif
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) Fail("cannot rename over", target, errno);
}

}  // namespace

std::string Storage::PathOf(std::string_view name) const {
    return folder_.string() + "/" + std::string(name);
}

bool Storage::Exists(std::string_view name) const {
    struct stat st {};
    return ::lstat(PathOf(name).c_str(), &st) == 0;
}

std::string Storage::TargetOf(std::string_view name) const {
    std::string path = PathOf(name);
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    // A player may keep the saves on another disk through a link; a dangling link names the
    // file that the first save creates.
    std::error_code error;
    std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    if (error) Fail("cannot follow the link", path, error.value());
    return target.string();
}

std::vector<std::uint8_t> Storage::Read(std::string_view name, std::size_t maxBytes) const {
    std::vector<std::uint8_t> bytes;
    Read(name, maxBytes, bytes);
    return bytes;
}

std::vector<std::uint8_t> Storage::ReadPrevious(std::string_view name, std::size_t maxBytes) const {
    std::vector<std::uint8_t> bytes;
    ReadPrevious(name, maxBytes, bytes);
    return bytes;
}

void Storage::Read(std::string_view name, std::size_t maxBytes,
                   std::vector<std::uint8_t>& bytes) const {
    ReadPath(PathOf(name), maxBytes, bytes);
}

void Storage::ReadPrevious(std::string_view name, std::size_t maxBytes,
                           std::vector<std::uint8_t>& bytes) const {
    ReadPath(TargetOf(name) + std::string(TempSuffix), maxBytes, bytes);
}

void Storage::ReadPath(const std::string& path, std::size_t maxBytes,
                       std::vector<std::uint8_t>& bytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) Fail("cannot open", path, errno);
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0) Fail("cannot read", path, errno);
    if (!S_ISREG(st.st_mode))
        throw StorageError("cannot read " + path + ": not a regular file", EINVAL);
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        throw StorageError("cannot read " + path + ": " + std::to_string(st.st_size) +
                               " bytes, more than the " + std::to_string(maxBytes) + " allowed",
                           EFBIG);
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("cannot read", path, errno);
        if (n == 0) break;  // the file shrank while we read it
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
}

void Storage::WriteAtomic(std::string_view name, std::span<const std::uint8_t> bytes) {
    std::string target = TargetOf(name);
    std::string temp = target + std::string(TempSuffix);
    // No O_TRUNC: the bytes go over the temporary file's old blocks, and ftruncate trims the rest.
    FileHandle file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (file.Get() < 0) Fail("cannot create", temp, errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pwrite(file.Get(), bytes.data() + done, bytes.size() - done,
                             static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("cannot write", temp, errno);
        done += static_cast<std::size_t>(n);
    }
    if (::ftruncate(file.Get(), static_cast<off_t>(bytes.size())) != 0)
        Fail("cannot write", temp, errno);
        // The data must be on the device before the rename makes it the save. fdatasync is fsync
        // without flushing the modification time, which a reader never needs.
#if defined(__linux__)
    if (::fdatasync(file.Get()) != 0) Fail("cannot flush", temp, errno);
#else
    if (::fsync(file.Get()) != 0) Fail("cannot flush", temp, errno);
#endif
    if (!file.Close()) Fail("cannot write", temp, errno);
    Replace(temp, target);
}

std::string Storage::MoveAside(std::string_view name, std::string_view suffix) {
    std::string from = PathOf(name);
    // Only the game writes in its folder, so checking a name before taking it is enough.
    for (int copy = 0; copy < 1000; ++copy) {
        std::string aside = std::string(name) + std::string(suffix);
        if (copy > 0) {
            aside += '.';
            aside += std::to_string(copy);
        }
        if (Exists(aside)) continue;
        if (::rename(from.c_str(), PathOf(aside).c_str()) != 0)
            Fail("cannot move aside", from, errno);
        return aside;
    }
    throw StorageError("cannot move aside " + from + ": every spare name is taken");
}

}  // namespace qv
