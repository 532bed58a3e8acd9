#pragma once
// The game's sound effects by number; callers everywhere name an effect with these.

namespace qv {

enum class EnumSoundEnum : int {
    BtnTap = 0,
    Tool = 1,
    GameOver = 2,
    DailyGift = 3,
    GiftOpen = 4,
    Slide = 5,
    Score = 6,
    NoMerge = 7,
    GiftClaim = 8,
    Negative = 9,
    NextLevel = 10,
    MergeCoinGift = 11,
};

/// How many effects there are; identifiers run from 0 to SoundCount - 1.
inline constexpr int SoundCount = 12;

/// Whatever plays the effects for a controller; the default plays nothing.
class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    virtual void PlaySound(EnumSoundEnum /*SoundName*/) {}
};

}  // namespace qv
