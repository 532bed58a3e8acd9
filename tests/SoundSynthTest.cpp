#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "shell/SoundSynth.h"

namespace qv {
namespace {

constexpr double Rate = PcmClip::SampleRate;

std::vector<double> Floats(const PcmClip& clip) {
    std::vector<double> v;
    for (std::int16_t s : clip.samples) v.push_back(s / 32768.0);
    return v;
}

double Rms(const std::vector<double>& v, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += v[i] * v[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

/// Power spectrum of the whole clip (zero-padded to a power of two), by an in-place FFT.
std::vector<double> PowerSpectrum(const std::vector<double>& v, std::size_t& n) {
    n = 1;
    while (n < v.size()) n <<= 1;
    std::vector<std::complex<double>> a(n);
    for (std::size_t i = 0; i < v.size(); ++i) a[i] = v[i];
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w =
            std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
                const auto u = a[i + k], t = wk * a[i + k + len / 2];
                a[i + k] = u + t;
                a[i + k + len / 2] = u - t;
            }
        }
    }
    std::vector<double> p(n / 2);
    for (std::size_t i = 0; i < n / 2; ++i) p[i] = std::norm(a[i]);
    return p;
}

/// Share of the energy in each third-octave band from 63 Hz to 16 kHz.
std::vector<double> BandShares(const std::vector<double>& v) {
    std::size_t n = 0;
    const std::vector<double> p = PowerSpectrum(v, n);
    std::vector<double> bands(25, 0.0);
    for (std::size_t i = 1; i < p.size(); ++i) {
        const double hz = static_cast<double>(i) * Rate / static_cast<double>(n);
        const int b = static_cast<int>(std::floor(3 * std::log2(hz / 63.0)));
        bands[static_cast<std::size_t>(std::clamp(b, 0, 24))] += p[i];
    }
    double total = 0;
    for (double e : bands) total += e;
    for (double& e : bands) e /= total;
    return bands;
}

/// Share of the loudness in each 10 ms frame of the first second.
std::vector<double> EnvelopeShares(const std::vector<double>& v) {
    std::vector<double> frames(100, 0.0);
    double total = 0;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const std::size_t from = f * 441;
        if (from >= v.size()) break;
        frames[f] = Rms(v, from, std::min(v.size(), from + 441));
        total += frames[f];
    }
    for (double& e : frames) e /= total;
    return frames;
}

/// Half the L1 distance between two shares: 0 = the same, 1 = nothing in common.
double Apart(const std::vector<double>& a, const std::vector<double>& b) {
    double d = 0;
    for (std::size_t i = 0; i < a.size(); ++i) d += std::abs(a[i] - b[i]);
    return d / 2;
}

const char* const Names[SoundCount] = {"BtnTap",    "Tool",     "GameOver",  "DailyGift",
                                       "GiftOpen",  "Slide",    "Score",     "NoMerge",
                                       "GiftClaim", "Negative", "NextLevel", "MergeCoinGift"};

EnumSoundEnum Id(int i) {
    return static_cast<EnumSoundEnum>(i);
}

/// The music, rendered once for the whole suite.
const PcmClip& Music() {
    static const PcmClip music = SynthMusic();
    return music;
}

TEST(SoundSynth, EffectsHaveTheirLengthsAndAreLoudWithQuietEdges) {
    const double seconds[SoundCount] = {0.08, 0.45, 1.0, 0.6,  0.55, 0.16,
                                        0.07, 0.3,  0.5, 0.45, 0.4,  0.25};
    for (int i = 0; i < SoundCount; ++i) {
        SCOPED_TRACE(Names[i]);
        const PcmClip clip = SynthEffect(Id(i));
        EXPECT_NEAR(clip.Seconds(), seconds[i], 0.5 / Rate);
        const std::vector<double> v = Floats(clip);
        double peak = 0;
        for (double s : v) peak = std::max(peak, std::abs(s));
        EXPECT_NEAR(peak, 0.8, 0.001);
        EXPECT_GT(Rms(v, 0, v.size()), 0.05);
        // No click where the clip starts or stops.
        EXPECT_LT(std::abs(v.front()), 0.02);
        EXPECT_LT(std::abs(v.back()), 0.02);
    }
}

TEST(SoundSynth, EveryEffectDiffersFromEveryOtherInSpectrumOrShape) {
    std::vector<std::vector<double>> bands, shapes;
    for (int i = 0; i < SoundCount; ++i) {
        const std::vector<double> v = Floats(SynthEffect(Id(i)));
        bands.push_back(BandShares(v));
        shapes.push_back(EnvelopeShares(v));
    }
    for (int a = 0; a < SoundCount; ++a)
        for (int b = a + 1; b < SoundCount; ++b) {
            const double spectrum = Apart(bands[a], bands[b]);
            const double shape = Apart(shapes[a], shapes[b]);
            EXPECT_GT((spectrum + shape) / 2, 0.35)
                << Names[a] << " vs " << Names[b] << ": spectrum " << spectrum << ", shape "
                << shape;
        }
}

TEST(SoundSynth, TheSameCallGivesTheSameSamples) {
    for (int i = 0; i < SoundCount; ++i)
        EXPECT_EQ(SynthEffect(Id(i)).samples, SynthEffect(Id(i)).samples) << Names[i];
    EXPECT_EQ(SynthMusic().samples, Music().samples);
}

TEST(SoundSynth, ClipsAreFoundByResourcePath) {
    for (int i = 0; i < SoundCount; ++i) {
        const std::string path = "Sounds/" + std::string(Names[i]);
        EXPECT_EQ(EffectClipPath(Id(i)), path);
        const auto clip = SynthClip(path);
        ASSERT_TRUE(clip) << path;
        EXPECT_EQ(clip->samples, SynthEffect(Id(i)).samples) << path;
    }
    EXPECT_EQ(SynthClip(MusicClipPath)->samples, Music().samples);
    EXPECT_FALSE(SynthClip("Sounds/Nothing"));
    EXPECT_EQ(EffectClipPath(Id(12)), "");
    EXPECT_TRUE(SynthEffect(Id(-1)).samples.empty());
}

TEST(SoundSynth, MusicIsFourBarsThatRunOnAcrossTheSeam) {
    const std::vector<double> v = Floats(Music());
    // 16 beats at 72 a minute.
    EXPECT_EQ(v.size(), 16u * 36750u);
    // Across the seam the wave moves as it does inside the loop: the step from the last sample
    // to the first is no bigger than 99 in 100 steps inside, its bends no sharper than any.
    std::vector<double> steps;
    double bend = 0;
    for (std::size_t i = 2; i < v.size(); ++i) {
        steps.push_back(std::abs(v[i] - v[i - 1]));
        bend = std::max(bend, std::abs(v[i] - 2 * v[i - 1] + v[i - 2]));
    }
    std::sort(steps.begin(), steps.end());
    const double step = steps[steps.size() * 99 / 100];
    const std::size_t n = v.size();
    EXPECT_LE(std::abs(v[0] - v[n - 1]), step);
    EXPECT_LE(std::abs(v[0] - 2 * v[n - 1] + v[n - 2]), bend);
    EXPECT_LE(std::abs(v[1] - 2 * v[0] + v[n - 1]), bend);
    // Calm: nearly all of its energy lies below 2 kHz.
    const std::vector<double> bands = BandShares(v);
    double high = 0;
    for (std::size_t b = 15; b < bands.size(); ++b) high += bands[b];
    EXPECT_LT(high, 0.02);
    // And it sounds through the seam rather than hiding it in silence.
    const double whole = Rms(v, 0, n);
    EXPECT_GT(Rms(v, n - 4410, n), whole / 4);
    EXPECT_GT(Rms(v, 0, 4410), whole / 4);
}

}  // namespace
}  // namespace qv
