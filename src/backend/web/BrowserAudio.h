#pragma once
// Sound through the page's Web Audio: music on one looping source, effects as one-shot sources
// over it. Browsers allow sound only after the player's first touch; until the page reports it
// (Unlocked), effects are dropped and the music waits to start.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Audio.h"

namespace qv {

class BrowserAudio final : public AudioOutput {
  public:
    /// The 16-bit mono samples of a clip's resource path, or nothing for an unknown clip.
    using ClipSamples = std::function<std::optional<std::vector<std::int16_t>>(std::string_view)>;
    using ErrorSink = std::function<void(const std::string& message)>;

    BrowserAudio(ClipSamples clips, int sampleRate, ErrorSink errors);

    void PlayMusic(std::string_view clip, bool loop, float volume) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    bool MusicPlaying() const override { return !music_.empty(); }
    void PlayEffect(std::string_view clip, float volume) override;

    /// The page's audio context runs (after the first touch): the waiting music starts.
    void Unlocked();

  private:
    /// Hands the clip's samples to the page once; false when the clip has none.
    bool Load(const std::string& clip);

    ClipSamples clips_;
    int sampleRate_;
    ErrorSink errors_;
    bool unlocked_ = false;
    std::set<std::string, std::less<>> loaded_, missing_;
    std::string music_;  // the clip asked for; empty when stopped
    bool loop_ = true;
    float volume_ = 1;
};

}  // namespace qv
