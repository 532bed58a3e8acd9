#pragma once
// Sound as the game uses it: one music source (volume, loop, play, stop) and one effects source
// (one-shot clips that overlap). Clips are named by resource path ("Sounds/BtnTap").

#include <string>
#include <string_view>
#include <vector>

namespace qv {

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    /// Starts the music clip, replacing any music playing.
    virtual void PlayMusic(std::string_view clip, bool loop, float volume) = 0;
    virtual void StopMusic() = 0;
    /// 0..1; applies to the music playing now and later.
    virtual void SetMusicVolume(float volume) = 0;
    virtual bool MusicPlaying() const = 0;
    /// Plays a clip once over whatever else plays; volume 0..1.
    virtual void PlayEffect(std::string_view clip, float volume) = 0;
};

/// The music source the game holds.
class MusicSource {
  public:
    explicit MusicSource(AudioOutput& out) : out_(&out) {}
    std::string clip;  ///< resource path of the music
    bool loop = true;
    float Volume() const { return volume_; }
    void SetVolume(float v) {
        volume_ = v;
        out_->SetMusicVolume(v);
    }
    void Play() { out_->PlayMusic(clip, loop, volume_); }
    void Stop() { out_->StopMusic(); }
    bool IsPlaying() const { return out_->MusicPlaying(); }

  private:
    AudioOutput* out_;
    float volume_ = 1;
};

/// The effects source the game holds.
class EffectsSource {
  public:
    explicit EffectsSource(AudioOutput& out) : out_(&out) {}
    float volume = 1;  ///< 0..1
    void PlayOneShot(std::string_view clip, float scale = 1) {
        out_->PlayEffect(clip, volume * scale);
    }

  private:
    AudioOutput* out_;
};

/// Silent output that records what was asked of it (headless runs and tests).
class RecordingAudio final : public AudioOutput {
  public:
    struct Event {
        std::string what;  ///< "music", "stop", "volume", "effect"
        std::string clip;
        float volume = 0;
        bool loop = false;
    };
    void PlayMusic(std::string_view clip, bool loop, float volume) override {
        events.push_back({"music", std::string(clip), volume, loop});
        playing_ = true;
    }
    void StopMusic() override {
        events.push_back({"stop", {}, 0, false});
        playing_ = false;
    }
    void SetMusicVolume(float volume) override { events.push_back({"volume", {}, volume, false}); }
    bool MusicPlaying() const override { return playing_; }
    void PlayEffect(std::string_view clip, float volume) override {
        events.push_back({"effect", std::string(clip), volume, false});
    }
    std::vector<Event> events;

  private:
    bool playing_ = false;
};

}  // namespace qv
