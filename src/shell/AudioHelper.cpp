/*
 * Plays the background music with fades and the effects as one-shots. Starting or stopping music
 * only records an action and switches processing on; Update then moves the volume each frame and
 * switches processing off when the fade ends. The music preference is read once in Initialize, the
 * sound preference at each effect.
 */
#include "shell/AudioHelper.h"

#include <algorithm>

#include "state/GamePrefs.h"

namespace qv {

void AudioHelper::Initialize() {
    // Set even when music is off, so that a later StartMusic has a clip to play.
    audioMusic_.clip = bgmusic1;
    if (prefs_.MusicON()) StartMusic();
}

void AudioHelper::StartFade(const char* action) {
    action_ = action;
    playTime_ = 0;
    SetProcessing(true);
}

void AudioHelper::StartMusic() {
    // Silenced before Play, so the music does not begin at the volume left from before.
    audioMusic_.SetVolume(0);
    audioMusic_.Play();
    StartFade("STARTMUSIC");
}

void AudioHelper::StopMusic() {
    StartFade("STOPMUSIC");
}

void AudioHelper::Update(float dt) {
    if (action_.empty()) return;
    playTime_ += dt;
    const float t = std::clamp(playTime_ / Duration, 0.0f, 1.0f);
    const bool fadingIn = action_ == "STARTMUSIC";
    // With Duration 1 and MaxMusicVolume 0.5, a quarter second in gives 0.125 fading in and 0.375
    // fading out.
    audioMusic_.SetVolume(MaxMusicVolume * (fadingIn ? t : 1 - t));
    if (t < 1) return;
    SetProcessing(false);
    playTime_ = 0;
    action_.clear();
    // `fadingIn` was taken before action_ was cleared, so it still tells which fade has ended.
    if (!fadingIn) audioMusic_.Stop();
}

const std::string* AudioHelper::ClipOf(EnumSoundEnum SoundName) const {
    switch (SoundName) {
        case EnumSoundEnum::BtnTap:
            return &btnTap;
        case EnumSoundEnum::Tool:
            return &tool;
        case EnumSoundEnum::GameOver:
            return &gameover;
        case EnumSoundEnum::DailyGift:
            return &dailyGift;
        case EnumSoundEnum::GiftOpen:
            return &giftOpen;
        case EnumSoundEnum::Slide:
            return &slide;
        case EnumSoundEnum::Score:
            return &score;
        case EnumSoundEnum::NoMerge:
            return &noMerge;
        case EnumSoundEnum::GiftClaim:
            return &giftClaim;
        case EnumSoundEnum::Negative:
            return &negative;
        case EnumSoundEnum::NextLevel:
            return &nextLevel;
        case EnumSoundEnum::MergeCoinGift:
            return &mergeCoinGift;
    }
    // Reached by a number cast to the enum from outside its values; PlaySound then plays nothing.
    return nullptr;
}

void AudioHelper::PlaySound(EnumSoundEnum SoundName) {
    if (!prefs_.SoundON()) return;
    if (const std::string* clip = ClipOf(SoundName)) audioSound_.PlayOneShot(*clip);
}

}  // namespace qv
