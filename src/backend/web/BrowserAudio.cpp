/*
 * Plays clips through the page's Web Audio context, handing samples from C++ to JavaScript once
 * per clip and naming them afterwards. Until Unlocked is called nothing reaches the page: music
 * requests are remembered and started then, while effects are dropped. The C++ side tracks which
 * clips were handed over or found missing; the page side holds the buffers, the playing source and
 * the music gain.
 */
#include "backend/web/BrowserAudio.h"

#include <emscripten/emscripten.h>

// The page keeps one AudioContext (made in the first touch's handler) and a buffer per clip.
EM_JS(void, qv_audio_load, (const char* name, const std::int16_t* samples, int count, int rate), {
    const audio = Module.quorvelAudio;
    if (!audio || !audio.context) return;
    const buffer = audio.context.createBuffer(1, count, rate);
    const channel = buffer.getChannelData(0);
    const start = samples >> 1;
    for (let i = 0; i < count; ++i) channel[i] = HEAP16[start + i] / 32768;
    audio.buffers[UTF8ToString(name)] = buffer;
});

// Makes a new source and gain for each call, so effects overlap and keep their own volumes.
EM_JS(void, qv_audio_effect, (const char* name, float volume), {
    const audio = Module.quorvelAudio;
    const buffer = audio && audio.buffers[UTF8ToString(name)];
    if (!buffer) return;
    const source = audio.context.createBufferSource();
    const gain = audio.context.createGain();
    gain.gain.value = volume;
    source.buffer = buffer;
    source.connect(gain).connect(audio.context.destination);
    source.start();
});

// Stops the current track before looking up the next; a null name therefore just stops the music.
EM_JS(void, qv_audio_music, (const char* name, int loop, float volume), {
    const audio = Module.quorvelAudio;
    if (!audio || !audio.context) return;
    if (audio.music) audio.music.stop();
    audio.music = null;
    const buffer = name ? audio.buffers[UTF8ToString(name)] : null;
    if (!buffer) return;
    if (!audio.musicGain) {
        // One gain node serves all tracks, which lets the volume change while a source plays.
        audio.musicGain = audio.context.createGain();
        audio.musicGain.connect(audio.context.destination);
    }
    audio.musicGain.gain.value = volume;
    const source = audio.context.createBufferSource();
    source.buffer = buffer;
    source.loop = !!loop;
    source.connect(audio.musicGain);
    source.start();
    audio.music = source;
});

EM_JS(void, qv_audio_music_volume, (float volume), {
    const audio = Module.quorvelAudio;
    if (audio && audio.musicGain) audio.musicGain.gain.value = volume;
});

namespace qv {

BrowserAudio::BrowserAudio(ClipSamples clips, int sampleRate, ErrorSink errors)
    : clips_(std::move(clips)), sampleRate_(sampleRate), errors_(std::move(errors)) {}

// Remembers both outcomes, so samples are fetched once and a missing clip is reported once. Call
// it only after unlocking: without a context qv_audio_load returns early, yet the clip would still
// be marked as loaded.
bool BrowserAudio::Load(const std::string& clip) {
    if (loaded_.contains(clip)) return true;
    if (missing_.contains(clip)) return false;
    const std::optional<std::vector<std::int16_t>> samples = clips_(clip);
    if (!samples || samples->empty()) {
        missing_.insert(clip);
        if (errors_) errors_("no sound clip \"" + clip + "\"");
        return false;
    }
    qv_audio_load(clip.c_str(), samples->data(), static_cast<int>(samples->size()), sampleRate_);
    loaded_.insert(clip);
    return true;
}

void BrowserAudio::PlayMusic(std::string_view clip, bool loop, float volume) {
    // Stored even while locked, because Unlocked starts the music from these fields.
    music_ = clip;
    loop_ = loop;
    volume_ = volume;
    if (unlocked_ && Load(music_)) qv_audio_music(music_.c_str(), loop_, volume_);
}

void BrowserAudio::StopMusic() {
    // An empty name also keeps Unlocked from starting music that was stopped beforehand.
    music_.clear();
    if (unlocked_) qv_audio_music(nullptr, 0, 0);
}

void BrowserAudio::SetMusicVolume(float volume) {
    volume_ = volume;
    if (unlocked_) qv_audio_music_volume(volume);
}

void BrowserAudio::PlayEffect(std::string_view clip, float volume) {
    // A late effect would be out of step with the game, so it is not queued.
    if (!unlocked_) return;
    const std::string name(clip);
    if (Load(name)) qv_audio_effect(name.c_str(), volume);
}

// Expects the page's AudioContext to exist already. Repeated calls do nothing, so the music is not
// restarted by later touches.
void BrowserAudio::Unlocked() {
    if (unlocked_) return;
    unlocked_ = true;
    if (!music_.empty() && Load(music_)) qv_audio_music(music_.c_str(), loop_, volume_);
}

}  // namespace qv
