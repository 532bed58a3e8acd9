#pragma once
// The game's sounds, made in code: twelve short effects and a calm music loop, rendered as
// 16-bit mono PCM. The same call always gives the same samples.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "services/SoundEnum.h"

namespace qv {

struct PcmClip {
    static constexpr int SampleRate = 44100;  ///< samples per second
    std::vector<std::int16_t> samples;        ///< mono

    double Seconds() const { return static_cast<double>(samples.size()) / SampleRate; }
};

/// The music: four bars of 4/4 at 72 beats a minute, 13.33 s, made to repeat without a seam.
inline constexpr int MusicBeatsPerMinute = 72;
inline constexpr int MusicBars = 4;
inline constexpr std::string_view MusicClipPath = "Sounds/BgMusic1";

/// The resource path of an effect's clip ("Sounds/BtnTap"); empty outside 0..11.
std::string_view EffectClipPath(EnumSoundEnum id);

/// The effect's clip: a short sound between 0.07 and 1 s. An identifier outside 0..11 gives an
/// empty clip.
PcmClip SynthEffect(EnumSoundEnum id);
/// The music loop; its last sample runs on into its first.
PcmClip SynthMusic();
/// The clip at a resource path (an effect's or the music's); nothing for any other path.
std::optional<PcmClip> SynthClip(std::string_view resourcePath);

}  // namespace qv
