#pragma once
// Audio through SDL2_mixer: music on the music stream, effects on mixing channels so one-shots
// overlap. Clips are files found from their resource path; a missing one is reported once.

#include <SDL_mixer.h>

#include <functional>
#include <map>
#include <string>

#include "engine/Audio.h"

namespace qv {

class MixerAudio final : public AudioOutput {
  public:
    /// Finds the file of a clip's resource path; throws when there is none.
    using ClipLocator = std::function<std::string(const std::string& resourcePath)>;
    using ErrorSink = std::function<void(const std::string& message)>;

    /// Opens the audio device; throws std::runtime_error when there is none (tests set
    /// SDL_AUDIODRIVER=dummy).
    MixerAudio(ClipLocator clips, ErrorSink errors);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void PlayMusic(std::string_view clip, bool loop, float volume) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    bool MusicPlaying() const override { return Mix_PlayingMusic() != 0; }
    void PlayEffect(std::string_view clip, float volume) override;

  private:
    std::string Locate(std::string_view clip);

    ClipLocator clips_;
    ErrorSink errors_;
    Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
};

}  // namespace qv
