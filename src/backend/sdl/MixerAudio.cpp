/*
 * Plays one music track and overlapping effects through the mixer. Effects are looked up by name
 * in a map that loads each on first use and holds it until destruction, while music is loaded
 * afresh for each play and freed on stop. Both kinds go through the same locator step, which turns
 * an exception into a reported message and an empty path, so playback calls just stay silent.
 */
#include "backend/sdl/MixerAudio.h"

#include <SDL.h>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace qv {

namespace {
// Scales 0..1 to the mixer's 0..128, rounded to nearest: 0.7 gives 89.6 + 0.5, cut to 90; 1.5 is
// clamped to 128.
int MixVolume(float v) {
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

MixerAudio::MixerAudio(ClipLocator clips, ErrorSink errors)
    : clips_(std::move(clips)), errors_(std::move(errors)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw std::runtime_error(std::string("SDL audio: ") + SDL_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The destructor does not run when a constructor throws, so the subsystem is released
        // here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error(std::string("Mix_OpenAudio: ") + Mix_GetError());
    }
    Mix_AllocateChannels(16);
}

MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    // Chunks and music must be freed before the device closes.
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string MixerAudio::Locate(std::string_view clip) {
    try {
        return clips_ ? clips_(std::string(clip)) : std::string(clip);
    } catch (const std::exception& e) {
        if (errors_) errors_(e.what());
        return {};
    }
}

void MixerAudio::PlayMusic(std::string_view clip, bool loop, float volume) {
    StopMusic();
    const std::string file = Locate(clip);
    if (file.empty()) return;
    music_ = Mix_LoadMUS(file.c_str());
    if (!music_) {
        if (errors_) errors_("cannot load music \"" + std::string(clip) + "\": " + Mix_GetError());
        return;
    }
    Mix_VolumeMusic(MixVolume(volume));
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void MixerAudio::StopMusic() {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
}

void MixerAudio::SetMusicVolume(float volume) {
    Mix_VolumeMusic(MixVolume(volume));
}

void MixerAudio::PlayEffect(std::string_view clip, float volume) {
    auto it = chunks_.find(clip);
    if (it == chunks_.end()) {
        const std::string file = Locate(clip);
        Mix_Chunk* chunk = file.empty() ? nullptr : Mix_LoadWAV(file.c_str());
        if (!chunk && !file.empty() && errors_)
            errors_("cannot load clip \"" + std::string(clip) + "\": " + Mix_GetError());
        // A clip that failed is remembered as null so it is reported once.
        it = chunks_.emplace(std::string(clip), chunk).first;
    }
    if (!it->second) return;
    // With all 16 channels busy this returns -1 and the effect is dropped.
    const int channel = Mix_PlayChannel(-1, it->second, 0);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

}  // namespace qv
