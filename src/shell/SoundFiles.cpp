#include "shell/SoundFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include "engine/Resources.h"

namespace qv {

namespace {

void PutLE(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string EncodeWav(const PcmClip& clip) {
    constexpr std::uint32_t Channels = 1, Bits = 16;
    constexpr std::uint32_t BlockAlign = Channels * Bits / 8;
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * BlockAlign);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    PutLE(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLE(out, 16, 4);  // size of the format chunk
    PutLE(out, 1, 2);   // PCM
    PutLE(out, Channels, 2);
    PutLE(out, PcmClip::SampleRate, 4);
    PutLE(out, PcmClip::SampleRate * BlockAlign, 4);
    PutLE(out, BlockAlign, 2);
    PutLE(out, Bits, 2);
    out += "data";
    PutLE(out, dataBytes, 4);
    for (std::int16_t s : clip.samples) PutLE(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

namespace {

[[noreturn]] void Fail(const char* what, const std::filesystem::path& path) {
    throw std::filesystem::filesystem_error(what, path,
                                            std::error_code(errno, std::generic_category()));
}

/// Writes `bytes` to a file made anew at `path`. A link or file left there is removed first and
/// the new one is opened without following links, so whatever stood at the name, nothing
/// outside the cache is written.
void WriteNew(const std::filesystem::path& path, const std::string& bytes) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) Fail("cannot replace the clip", path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) Fail("cannot create the clip", path);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            Fail("cannot write the clip", path);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) Fail("cannot write the clip", path);
}

}  // namespace

std::string SoundFiles::Locate(const std::string& resourcePath) {
    const std::filesystem::path file = folder_ / (resourcePath + ".wav");
    if (written_.contains(resourcePath)) return file.string();
    const std::optional<PcmClip> clip = SynthClip(resourcePath);
    if (!clip) throw MissingAssetError(resourcePath);
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::path part = file;
    part += ".part";
    WriteNew(part, EncodeWav(*clip));
    std::filesystem::rename(part, file);  // replaces a link at the clip's name, never its target
    written_.insert(resourcePath);
    return file.string();
}

}  // namespace qv
