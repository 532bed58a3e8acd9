#include "shell/SoundSynth.h"

#include <array>
#include <cmath>

#include "shell/SoundVoices.h"

namespace qv {

namespace {

constexpr double EffectPeak = 0.8;
constexpr double MusicPeak = 0.6;

/// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
double Note(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Envelope Pluck(double decay, double attack = 0.002) {
    return {attack, decay, 0.005};
}

// A click with a falling pitch: quick and dry, under the finger.
PcmClip BtnTap() {
    return Mix(0.08)
        .Add(Tone{0, 0.08, 1800, 1200, Wave::Sine, Pluck(0.018, 0.001), 0.8})
        .Add(Tone{0, 0.08, 3600, 2400, Wave::Sine, Pluck(0.008, 0.001), 0.25})
        .Add(NoiseBurst{0, 0.02, 4000, 0, 1.5, Pluck(0.004, 0.0005), 0.5, 11})
        .ToPcm(EffectPeak);
}

// A rising, wobbling sweep with sparkles on top: something magic touched the tile.
PcmClip Tool() {
    return Mix(0.45)
        .Add(Tone{0, 0.45, 500, 2000, Wave::Triangle, {0.02, 0.25, 0.05}, 0.6, 9, 0.03})
        .Add(Tone{0.10, 0.20, Note(100), 0, Wave::Bell, Pluck(0.06), 0.25})
        .Add(Tone{0.18, 0.20, Note(103), 0, Wave::Bell, Pluck(0.06), 0.25})
        .Add(Tone{0.26, 0.19, Note(107), 0, Wave::Bell, Pluck(0.06), 0.25})
        .ToPcm(EffectPeak);
}

// A bright major arpeggio that rings out: the level is done.
PcmClip GameOver() {
    Mix mix(1.0);
    const std::array<int, 4> notes{72, 76, 79, 84};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double at = 0.12 * static_cast<double>(i);
        mix.Add(Tone{
            at, 1.0 - at, Note(notes[i]), 0, Wave::Bell, {0.003, i == 3 ? 0.4 : 0.25, 0.05}, 0.45});
    }
    mix.Add(Tone{0.36, 0.64, Note(60), 0, Wave::Organ, {0.05, 0.3, 0.1}, 0.3});
    return mix.ToPcm(EffectPeak);
}

// Quick high twinkles over a soft held note: a present is waiting.
PcmClip DailyGift() {
    Mix mix(0.6);
    const std::array<int, 7> notes{91, 96, 93, 98, 95, 100, 96};
    for (std::size_t i = 0; i < notes.size(); ++i)
        mix.Add(Tone{0.07 * static_cast<double>(i), 0.12, Note(notes[i]), 0, Wave::Sine,
                     Pluck(0.035), 0.4});
    mix.Add(Tone{0, 0.6, Note(79), 0, Wave::Triangle, {0.05, 0.3, 0.1}, 0.2});
    return mix.ToPcm(EffectPeak);
}

// A swelling whoosh that ends in a pop and a ring: the box opens.
PcmClip GiftOpen() {
    return Mix(0.55)
        .Add(NoiseBurst{0, 0.36, 300, 3000, 1.2, {0.25, 0, 0.08}, 0.7, 23})
        .Add(Tone{0.33, 0.08, 300, 900, Wave::Sine, Pluck(0.03), 0.6})
        .Add(Tone{0.36, 0.19, Note(88), 0, Wave::Bell, Pluck(0.08), 0.35})
        .ToPcm(EffectPeak);
}

// A short airy swish: one slice flies.
PcmClip Slide() {
    return Mix(0.16)
        .Add(NoiseBurst{0, 0.16, 800, 2400, 2.5, {0.03, 0.05, 0.02}, 0.8, 37})
        .Add(Tone{0, 0.16, 600, 900, Wave::Sine, {0.02, 0.05, 0.02}, 0.15})
        .ToPcm(EffectPeak);
}

// A hollow blip, made to be played over and over while a counter runs.
PcmClip Score() {
    return Mix(0.07)
        .Add(Tone{0, 0.07, Note(91), 0, Wave::Square, Pluck(0.025), 0.5})
        .ToPcm(EffectPeak);
}

// Two low dull knocks, the second lower: nothing to take.
PcmClip NoMerge() {
    return Mix(0.3)
        .Add(Tone{0, 0.13, 180, 150, Wave::Square, Pluck(0.06, 0.004), 0.6})
        .Add(Tone{0.14, 0.16, 150, 120, Wave::Square, Pluck(0.07, 0.004), 0.6})
        .ToPcm(EffectPeak);
}

// "Ka-ching": two bell strokes and a shimmer of coins.
PcmClip GiftClaim() {
    return Mix(0.5)
        .Add(Tone{0, 0.1, Note(95), 0, Wave::Bell, Pluck(0.04), 0.4})
        .Add(Tone{0.08, 0.42, Note(100), 0, Wave::Bell, Pluck(0.15), 0.5})
        .Add(NoiseBurst{0.08, 0.3, 7000, 0, 3, {0.01, 0.1, 0.05}, 0.4, 53})
        .ToPcm(EffectPeak);
}

// A falling minor third, slow and soft: not enough left.
PcmClip Negative() {
    return Mix(0.45)
        .Add(Tone{0, 0.2, Note(67), 0, Wave::Triangle, {0.01, 0.2, 0.03}, 0.6})
        .Add(Tone{0.2, 0.25, Note(63), 0, Wave::Triangle, {0.01, 0.2, 0.08}, 0.6, 5, 0.01})
        .ToPcm(EffectPeak);
}

// A rising whoosh with two notes climbing after it: on to the next one.
PcmClip NextLevel() {
    return Mix(0.4)
        .Add(NoiseBurst{0, 0.3, 500, 4000, 1.5, {0.15, 0, 0.1}, 0.6, 71})
        .Add(Tone{0.12, 0.14, Note(76), 0, Wave::Sine, Pluck(0.06), 0.45})
        .Add(Tone{0.22, 0.18, Note(83), 0, Wave::Sine, Pluck(0.08), 0.45})
        .ToPcm(EffectPeak);
}

// A tiny high double ding: a coin leaves the tile.
PcmClip MergeCoinGift() {
    return Mix(0.25)
        .Add(Tone{0, 0.07, Note(98), 0, Wave::Sine, Pluck(0.03), 0.5})
        .Add(Tone{0.05, 0.2, Note(103), 0, Wave::Sine, Pluck(0.06), 0.5})
        .ToPcm(EffectPeak);
}

struct EffectEntry {
    std::string_view path;
    PcmClip (*make)();
};

// In identifier order.
constexpr std::array<EffectEntry, SoundCount> Effects{{
    {"Sounds/BtnTap", BtnTap},
    {"Sounds/Tool", Tool},
    {"Sounds/GameOver", GameOver},
    {"Sounds/DailyGift", DailyGift},
    {"Sounds/GiftOpen", GiftOpen},
    {"Sounds/Slide", Slide},
    {"Sounds/Score", Score},
    {"Sounds/NoMerge", NoMerge},
    {"Sounds/GiftClaim", GiftClaim},
    {"Sounds/Negative", Negative},
    {"Sounds/NextLevel", NextLevel},
    {"Sounds/MergeCoinGift", MergeCoinGift},
}};

const EffectEntry* Entry(EnumSoundEnum id) {
    const int i = static_cast<int>(id);
    return i >= 0 && i < SoundCount ? &Effects[static_cast<std::size_t>(i)] : nullptr;
}

/// One bar of the music: the chord's root, four tones to hold and the arpeggio's five.
struct Bar {
    int root;
    std::array<int, 4> pad;
    std::array<int, 5> arp;
    std::array<int, 8> pattern;  ///< arpeggio tone per eighth note
};

// Cmaj7, Am7, Fmaj7, G6: a slow, open turn that comes home to its start.
constexpr std::array<Bar, MusicBars> Bars{{
    {48, {60, 64, 67, 71}, {72, 76, 79, 83, 84}, {0, 1, 2, 3, 4, 3, 2, 1}},
    {45, {57, 60, 64, 67}, {69, 72, 76, 79, 81}, {0, 1, 2, 3, 4, 3, 2, 1}},
    {41, {53, 57, 60, 64}, {65, 69, 72, 76, 77}, {0, 1, 2, 3, 4, 3, 2, 1}},
    {43, {55, 59, 62, 64}, {67, 71, 74, 76, 79}, {0, 2, 4, 2, 3, 1, 2, 0}},
}};

}  // namespace

std::string_view EffectClipPath(EnumSoundEnum id) {
    const EffectEntry* e = Entry(id);
    return e ? e->path : std::string_view{};
}

PcmClip SynthEffect(EnumSoundEnum id) {
    const EffectEntry* e = Entry(id);
    return e ? e->make() : PcmClip{};
}

PcmClip SynthMusic() {
    const double beat = 60.0 / MusicBeatsPerMinute;
    const double bar = 4 * beat;
    // Every voice wraps past the end into the start, so the loop's seam is like any other
    // moment: the held chord of the last bar fades out under the first.
    Mix mix(bar * MusicBars, true);
    for (std::size_t b = 0; b < Bars.size(); ++b) {
        const Bar& chord = Bars[b];
        const double at = bar * static_cast<double>(b);
        for (int tone : chord.pad)
            mix.Add(
                Tone{at, bar + 1.0, Note(tone), 0, Wave::Organ, {0.8, 0, 1.2}, 0.07, 4.5, 0.002});
        for (int half = 0; half < 2; ++half)
            mix.Add(Tone{
                at + 2 * beat * half, 1.6, Note(chord.root), 0, Wave::Sine, {0.03, 0.7, 0.3}, 0.3});
        for (std::size_t e = 0; e < chord.pattern.size(); ++e) {
            const int tone = chord.arp[static_cast<std::size_t>(chord.pattern[e])];
            mix.Add(Tone{at + beat / 2 * static_cast<double>(e),
                         0.9,
                         Note(tone),
                         0,
                         Wave::Triangle,
                         {0.004, 0.35, 0.1},
                         0.12});
        }
    }
    return mix.ToPcm(MusicPeak);
}

std::optional<PcmClip> SynthClip(std::string_view resourcePath) {
    if (resourcePath == MusicClipPath) return SynthMusic();
    for (const EffectEntry& e : Effects)
        if (e.path == resourcePath) return e.make();
    return std::nullopt;
}

}  // namespace qv
