#pragma once
// The synthesised clips as WAV files, for an audio backend that plays files: hand Locate to it
// as its clip locator and each clip is written the first time it is asked for.

#include <filesystem>
#include <set>
#include <string>

#include "shell/SoundSynth.h"

namespace qv {

/// The bytes of a RIFF WAVE file holding the clip: PCM, 16-bit, mono.
std::string EncodeWav(const PcmClip& clip);

class SoundFiles {
  public:
    /// Files go under `folder` (folder/Sounds/BtnTap.wav for "Sounds/BtnTap").
    explicit SoundFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

    /// The file of the clip at `resourcePath`, written on the first request of this run (through
    /// a temporary file, so a reader never sees half of one). Throws MissingAssetError for a
    /// path no sound has, and std::filesystem::filesystem_error when the folder cannot be written.
    std::string Locate(const std::string& resourcePath);

  private:
    std::filesystem::path folder_;
    std::set<std::string, std::less<>> written_;
};

}  // namespace qv
