#include "shell/SoundFiles.h"

#include <cstdint>
#include <fstream>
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

std::string SoundFiles::Locate(const std::string& resourcePath) {
    const std::filesystem::path file = folder_ / (resourcePath + ".wav");
    if (written_.contains(resourcePath)) return file.string();
    const std::optional<PcmClip> clip = SynthClip(resourcePath);
    if (!clip) throw MissingAssetError(resourcePath);
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        const std::string bytes = EncodeWav(*clip);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            throw std::filesystem::filesystem_error("cannot write the clip", part,
                                                    std::make_error_code(std::errc::io_error));
    }
    std::filesystem::rename(part, file);
    written_.insert(resourcePath);
    return file.string();
}

}  // namespace qv
