#pragma once
// The game's sound: background music with one-second fades, and the twelve effects, each played
// only while the player has sound on.

#include <string>

#include "engine/Audio.h"
#include "engine/core/Controller.h"
#include "services/SoundEnum.h"
#include "shell/SoundSynth.h"

namespace qv {

class GamePrefs;

class AudioHelper final : public Controller, public SoundPlayer {
  public:
    std::string_view Name() const override { return "AudioHelper"; }
    /// The sources and the preferences must outlive the helper.
    AudioHelper(MusicSource& audioMusic, EffectsSource& audioSound, const GamePrefs& prefs)
        : audioMusic_(audioMusic), audioSound_(audioSound), prefs_(prefs) {}

    // Clips by resource path; the synthesised ones unless the scene sets others.
    std::string bgmusic1{MusicClipPath};
    std::string btnTap{EffectClipPath(EnumSoundEnum::BtnTap)};
    std::string tool{EffectClipPath(EnumSoundEnum::Tool)};
    std::string gameover{EffectClipPath(EnumSoundEnum::GameOver)};
    std::string dailyGift{EffectClipPath(EnumSoundEnum::DailyGift)};
    std::string giftOpen{EffectClipPath(EnumSoundEnum::GiftOpen)};
    std::string slide{EffectClipPath(EnumSoundEnum::Slide)};
    std::string score{EffectClipPath(EnumSoundEnum::Score)};
    std::string noMerge{EffectClipPath(EnumSoundEnum::NoMerge)};
    std::string giftClaim{EffectClipPath(EnumSoundEnum::GiftClaim)};
    std::string negative{EffectClipPath(EnumSoundEnum::Negative)};
    std::string nextLevel{EffectClipPath(EnumSoundEnum::NextLevel)};
    std::string mergeCoinGift{EffectClipPath(EnumSoundEnum::MergeCoinGift)};

    static constexpr float MaxMusicVolume = 0.5f;  ///< music volume when fully faded in
    static constexpr float Duration = 1.0f;        ///< seconds a fade takes

    /// Gives the music source the background clip and, when music is on, starts it.
    void Initialize() override;
    /// Volume 0, the music from its beginning, then a fade in.
    void StartMusic();
    /// A fade out from full volume, then the music stops. Replaces a fade in under way.
    void StopMusic();
    /// Plays the effect's clip once over whatever plays, when sound is on now; nothing for an
    /// identifier outside 0..11.
    void PlaySound(EnumSoundEnum SoundName) override;

    /// Runs only while a fade is under way; dt in seconds.
    void Update(float dt) override;

    /// "STARTMUSIC", "STOPMUSIC" or empty when no fade runs.
    const std::string& Action() const { return action_; }

  private:
    const std::string* ClipOf(EnumSoundEnum SoundName) const;
    void StartFade(const char* action);

    MusicSource& audioMusic_;
    EffectsSource& audioSound_;
    const GamePrefs& prefs_;
    std::string action_;
    float playTime_ = 0;
};

}  // namespace qv
