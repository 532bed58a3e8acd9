#include "shell/SoundVoices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv {

namespace {

constexpr double Rate = PcmClip::SampleRate;
constexpr double TwoPi = 2 * std::numbers::pi;

constexpr std::size_t SineSize = 4096;

std::vector<double> MakeSineTable() {
    std::vector<double> t(SineSize + 1);
    for (std::size_t i = 0; i <= SineSize; ++i)
        t[i] = std::sin(TwoPi * static_cast<double>(i) / static_cast<double>(SineSize));
    return t;
}

const std::vector<double> SineTable = MakeSineTable();

/// Drops the whole cycles of a phase; x >= 0.
double Fraction(double x) {
    return x - static_cast<double>(static_cast<std::uint64_t>(x));
}

/// sin(2 pi x) for x >= 0 in cycles, from a table read with linear interpolation: off by less
/// than 3e-7, far below what 16-bit samples can hold, and much cheaper than std::sin.
double SinCycles(double x) {
    const double pos = Fraction(x) * static_cast<double>(SineSize);
    const auto i = std::min(static_cast<std::size_t>(pos), SineSize - 1);
    const double frac = pos - static_cast<double>(i);
    return SineTable[i] + (SineTable[i + 1] - SineTable[i]) * frac;
}

/// One voice's waveform, its phases kept in cycles. Harmonic waves read their overtones off the
/// one phase; the bell's partials are not whole multiples, so each keeps a phase of its own.
class Oscillator {
  public:
    explicit Oscillator(Wave wave) : wave_(wave) {}

    /// The value at the current phase, then a step of one sample at `hz`.
    double Next(double hz) {
        const double p = phase_[0];
        double v = 0;
        switch (wave_) {
            case Wave::Sine:
                v = SinCycles(p);
                break;
            case Wave::Triangle:
                v = SinCycles(p) - SinCycles(3 * p) / 9 + SinCycles(5 * p) / 25;
                break;
            case Wave::Square:
                v = SinCycles(p) + SinCycles(3 * p) / 3 + SinCycles(5 * p) / 5 +
                    SinCycles(7 * p) / 7;
                break;
            case Wave::Bell:
                v = SinCycles(p) + 0.4 * SinCycles(phase_[1]) + 0.2 * SinCycles(phase_[2]);
                break;
            case Wave::Organ:
                v = SinCycles(p) + 0.3 * SinCycles(2 * p) + 0.1 * SinCycles(3 * p);
                break;
        }
        const double step = hz / Rate;
        phase_[0] = Fraction(phase_[0] + step);
        phase_[1] = Fraction(phase_[1] + 2.76 * step);
        phase_[2] = Fraction(phase_[2] + 5.40 * step);
        return v;
    }

  private:
    Wave wave_;
    double phase_[3]{};
};

/// Exponential glide from `from` to `to` (0 = stay) at fraction `u` of the way.
double Glide(double from, double to, double u) {
    return to > 0 ? from * std::pow(to / from, u) : from;
}

std::size_t Samples(double seconds) {
    return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * Rate));
}

/// xorshift32: the same seed always gives the same noise, on every platform.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : s_(seed ? seed : 1) {}
    double Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<double>(s_) / 2147483648.0 - 1.0;
    }

  private:
    std::uint32_t s_;
};

/// A state-variable band-pass in trapezoidal form: stable at any centre below Nyquist.
class BandPass {
  public:
    double Step(double in, double centre, double q) {
        const double g = std::tan(std::numbers::pi * std::min(centre, Rate * 0.45) / Rate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = in - ic2_;
        const double v1 = a1 * ic1_ + a2 * v3;
        const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        return v1 * k;  // unit gain at the centre
    }

  private:
    double ic1_ = 0, ic2_ = 0;
};

}  // namespace

double Envelope::At(double t, double length) const {
    if (t < 0 || t >= length) return 0;
    double level = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    if (decay > 0 && t > attack) level *= std::exp(-(t - attack) / decay);
    if (release > 0) level *= std::min(1.0, (length - t) / release);
    return level;
}

Mix::Mix(double seconds, bool wrap) : s_(Samples(seconds)), wrap_(wrap) {}

void Mix::Put(std::size_t index, double value) {
    if (wrap_ && !s_.empty()) index %= s_.size();
    if (index < s_.size()) s_[index] += value;
}

Mix& Mix::Add(const Tone& tone) {
    const std::size_t first = Samples(tone.start);
    const std::size_t count = Samples(tone.length);
    Oscillator osc(tone.wave);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / Rate;
        double hz = Glide(tone.freq, tone.freqEnd, t / tone.length);
        if (tone.vibratoDepth > 0) hz *= 1 + tone.vibratoDepth * SinCycles(tone.vibratoHz * t);
        Put(first + i, tone.gain * tone.env.At(t, tone.length) * osc.Next(hz));
    }
    return *this;
}

Mix& Mix::Add(const NoiseBurst& burst) {
    const std::size_t first = Samples(burst.start);
    const std::size_t count = Samples(burst.length);
    Noise noise(burst.seed);
    BandPass filter;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double centre = Glide(burst.band, burst.bandEnd, t / burst.length);
        const double v = filter.Step(noise.Next(), centre, burst.q);
        Put(first + i, burst.gain * burst.env.At(t, burst.length) * v);
    }
    return *this;
}

PcmClip Mix::ToPcm(double peak) const {
    double largest = 0;
    for (double v : s_) largest = std::max(largest, std::abs(v));
    const double scale = largest > 0 ? peak * 32767.0 / largest : 0;
    PcmClip clip;
    clip.samples.reserve(s_.size());
    for (double v : s_)
        clip.samples.push_back(
            static_cast<std::int16_t>(std::lround(std::clamp(v * scale, -32767.0, 32767.0))));
    return clip;
}

}  // namespace qv
