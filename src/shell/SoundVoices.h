#pragma once
// The building blocks of the game's sounds: a mixing buffer and the voices added into it, tones
// with pitch glides and envelopes, and band-passed noise bursts.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "shell/SoundSynth.h"

namespace qv {

enum class Wave {
    Sine,
    Triangle,  ///< soft, odd harmonics falling fast
    Square,    ///< hollow, odd harmonics up to the seventh
    Bell,      ///< inharmonic partials at 2.76 and 5.40 times the pitch
    Organ,     ///< warm, second and third harmonics
};

/// Loudness over a voice's life: a linear rise, an exponential fall, a linear fade at the end.
struct Envelope {
    double attack = 0.002;   ///< seconds from 0 to full
    double decay = 0;        ///< seconds, time constant of the fall after the attack; 0 = hold
    double release = 0.005;  ///< seconds of fading to 0 before the voice ends
    /// The level at `t` seconds into a voice `length` seconds long; 0 outside it.
    double At(double t, double length) const;
};

struct Tone {
    double start = 0;     ///< seconds into the mix
    double length = 0.1;  ///< seconds
    double freq = 440;    ///< Hz at the start
    double freqEnd = 0;   ///< Hz at the end, reached along an exponential glide; 0 = no glide
    Wave wave = Wave::Sine;
    Envelope env;
    double gain = 0.5;
    double vibratoHz = 0;     ///< rate of the pitch wobble
    double vibratoDepth = 0;  ///< size of the wobble as a fraction of the pitch
};

struct NoiseBurst {
    double start = 0;     ///< seconds into the mix
    double length = 0.1;  ///< seconds
    double band = 1000;   ///< Hz, centre of the band-pass at the start
    double bandEnd = 0;   ///< Hz at the end (exponential glide); 0 = fixed
    double q = 2;         ///< higher = narrower band
    Envelope env;
    double gain = 0.5;
    std::uint32_t seed = 1;  ///< each seed gives its own, repeatable noise
};

class Mix {
  public:
    /// `seconds` long. With `wrap`, a voice that runs past the end goes on from the start, so
    /// the mix repeats without a seam.
    explicit Mix(double seconds, bool wrap = false);
    Mix& Add(const Tone& tone);
    Mix& Add(const NoiseBurst& burst);
    /// Scales the whole so its largest sample is `peak` (0..1 of full scale) and rounds to PCM.
    PcmClip ToPcm(double peak) const;

  private:
    void Put(std::size_t index, double value);
    std::vector<double> s_;
    bool wrap_;
};

}  // namespace qv
