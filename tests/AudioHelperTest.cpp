/*
 * Runs the audio helper through a real frame loop against a recording audio backend and checks the
 * music, volume, stop and effect events it produces. Music goes through MusicSource and fades
 * between 0 and 0.5 over one second; effects go through EffectsSource as separate plays. The
 * preferences decide both: music is looked up when the loop starts the helper, sound at each play.
 * Tests note the size of audio.events and then look only at what was added after it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/core/FrameLoop.h"
#include "services/Analytics.h"
#include "shell/AudioHelper.h"
#include "state/GamePrefs.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

fs::path MakeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "qv-audio-XXXXXX").string();
    // mkdtemp writes the unique name over the six X characters in place, so it needs a writable
    // buffer and not a literal.
    return ::mkdtemp(pattern.data());
}

class AudioHelperTest : public ::testing::Test {
  protected:
    AudioHelperTest() { prefs.Initialize(); }
    ~AudioHelperTest() override { fs::remove_all(folder); }

    /// Starts the helper through the frame loop, as the game does, with music on or off.
    void Start(bool musicOn) {
        // Set before the loop starts the helper, since that is when the helper decides whether to
        // begin the fade in.
        prefs.MusicON(musicOn);
        loop.Add(helper);
        loop.Start();
    }
    /// Runs frames of dt seconds; the music volumes set during them, in order.
    std::vector<float> Frames(int count, float dt) {
        const std::size_t from = audio.events.size();
        for (int i = 0; i < count; ++i) loop.UpdateControllers(dt);
        std::vector<float> volumes;
        for (std::size_t i = from; i < audio.events.size(); ++i)
            if (audio.events[i].what == "volume") volumes.push_back(audio.events[i].volume);
        return volumes;
    }
    std::vector<std::string> Since(std::size_t from, const char* what) const {
        std::vector<std::string> out;
        for (std::size_t i = from; i < audio.events.size(); ++i)
            if (audio.events[i].what == what) out.push_back(audio.events[i].clip);
        return out;
    }

    // Members are built in this order: prefs is given the folder, so the folder has to exist
    // first, and the helper is built from the two sources and prefs.
    fs::path folder = MakeTempFolder();
    NullAnalytics analytics;
    GamePrefs prefs{folder, analytics};
    RecordingAudio audio;
    MusicSource music{audio};
    EffectsSource effects{audio};
    AudioHelper helper{music, effects, prefs};
    FrameLoop loop;
};

TEST_F(AudioHelperTest, MusicOnStartsTheBackgroundClipSilentAndFadesItInOverOneSecond) {
    Start(true);
    EXPECT_EQ(music.clip, "Sounds/BgMusic1");
    ASSERT_EQ(Since(0, "music"), std::vector<std::string>{"Sounds/BgMusic1"});
    const auto& first = *std::find_if(audio.events.begin(), audio.events.end(),
                                      [](const auto& e) { return e.what == "music"; });
    EXPECT_EQ(first.volume, 0.0f);
    EXPECT_TRUE(first.loop);
    EXPECT_EQ(helper.Action(), "STARTMUSIC");
    // Full music volume is 0.5, so a quarter-second frame adds 0.5 * 0.25 = 0.125 and the fourth
    // frame ends the fade.
    EXPECT_EQ(Frames(4, 0.25f), (std::vector<float>{0.125f, 0.25f, 0.375f, 0.5f}));
    EXPECT_EQ(helper.Action(), "");
    EXPECT_FALSE(helper.IsProcessing());
    // Idle: the music keeps playing and nothing more is asked of it.
    EXPECT_TRUE(Frames(8, 0.25f).empty());
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(Since(0, "stop").empty());
}

TEST_F(AudioHelperTest, MusicOffLeavesTheMusicSilentButReady) {
    Start(false);
    EXPECT_EQ(music.clip, "Sounds/BgMusic1");
    EXPECT_TRUE(audio.events.empty());
    EXPECT_FALSE(helper.IsProcessing());
    // Switched on later from the settings, it fades in then.
    helper.StartMusic();
    // Half-second frames take half of the range each: 0.25, then 0.5.
    EXPECT_EQ(Frames(2, 0.5f), (std::vector<float>{0.25f, 0.5f}));
}

TEST_F(AudioHelperTest, StopFadesOutThenStops) {
    Start(true);
    Frames(4, 0.25f);
    const std::size_t from = audio.events.size();
    helper.StopMusic();
    EXPECT_EQ(Frames(3, 0.25f), (std::vector<float>{0.375f, 0.25f, 0.125f}));
    EXPECT_TRUE(music.IsPlaying());
    // The fourth frame reaches silence and stops the music within the same update.
    EXPECT_EQ(Frames(1, 0.25f), (std::vector<float>{0.0f}));
    EXPECT_EQ(Since(from, "stop").size(), 1u);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_FALSE(helper.IsProcessing());
    EXPECT_TRUE(Frames(4, 0.25f).empty());
}

TEST_F(AudioHelperTest, EachFadeReplacesTheOther) {
    Start(true);
    // Off halfway through the fade in: it jumps to full and fades out over a whole second.
    EXPECT_EQ(Frames(2, 0.25f), (std::vector<float>{0.125f, 0.25f}));
    helper.StopMusic();
    // Had the fade out carried on from 0.25, the first value would lie below it; 0.375 is one step
    // down from the full 0.5.
    EXPECT_EQ(Frames(4, 0.25f), (std::vector<float>{0.375f, 0.25f, 0.125f, 0.0f}));
    EXPECT_FALSE(music.IsPlaying());
    // On halfway through a fade out: silent, from the beginning, fading in; never stopped.
    helper.StartMusic();
    Frames(4, 0.25f);
    helper.StopMusic();
    Frames(2, 0.25f);
    const std::size_t from = audio.events.size();
    helper.StartMusic();
    // Restarting plays the clip again and silences it at once, before any frame has run.
    EXPECT_EQ(Since(from, "music").size(), 1u);
    EXPECT_EQ(music.Volume(), 0.0f);
    EXPECT_EQ(Frames(4, 0.25f), (std::vector<float>{0.125f, 0.25f, 0.375f, 0.5f}));
    EXPECT_TRUE(Since(from, "stop").empty());
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(AudioHelperTest, EffectsPlayTheirClipsOnlyWhileSoundIsOn) {
    Start(true);
    const std::vector<std::string> clips = {
        "Sounds/BtnTap",    "Sounds/Tool",     "Sounds/GameOver",  "Sounds/DailyGift",
        "Sounds/GiftOpen",  "Sounds/Slide",    "Sounds/Score",     "Sounds/NoMerge",
        "Sounds/GiftClaim", "Sounds/Negative", "Sounds/NextLevel", "Sounds/MergeCoinGift"};
    struct Case {
        bool soundOn;
        std::vector<std::string> played;
    };
    const Case cases[] = {{true, clips}, {false, {}}, {true, clips}};
    for (const Case& c : cases) {
        prefs.SoundON(c.soundOn);  // read at every play
        const std::size_t from = audio.events.size();
        // The ids run one past each end of the enum. Those two must add no event, so the list
        // still equals the clips in enum order.
        for (int id = -1; id <= SoundCount; ++id) helper.PlaySound(static_cast<EnumSoundEnum>(id));
        EXPECT_EQ(Since(from, "effect"), c.played) << (c.soundOn ? "on" : "off");
    }
    // Sound off does not touch the music.
    prefs.SoundON(false);
    // No frame has run since Start, so the whole fade in is still to come and gives its four
    // volumes.
    EXPECT_EQ(Frames(4, 0.25f).size(), 4u);
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(AudioHelperTest, EffectsOverlapAtFullVolumeAndUseTheClipsTheSceneSets) {
    helper.btnTap = "Sounds/OtherTap";
    Start(false);
    helper.PlaySound(EnumSoundEnum::BtnTap);
    helper.PlaySound(EnumSoundEnum::BtnTap);
    // With music off the effects are the only events, so a count of 2 shows that the second tap
    // was not swallowed by the first.
    ASSERT_EQ(audio.events.size(), 2u);
    for (const auto& e : audio.events) {
        EXPECT_EQ(e.what, "effect");
        EXPECT_EQ(e.clip, "Sounds/OtherTap");
        EXPECT_EQ(e.volume, 1.0f);
    }
}

}  // namespace
}  // namespace qv
