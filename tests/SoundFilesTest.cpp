/*
 * Follows a sound effect from its synthesised samples to a WAV file on disk and on to the SDL
 * mixer. The fixture gives its tests a folder path of their own as the cache root for SoundFiles,
 * whose Locate turns a resource path into a file path. The mixer tests pass Locate to MixerAudio
 * as its path lookup, together with a callback that collects errors. The plain tests decode the
 * WAV bytes and check how the cache folder follows the environment.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/DataFolders.h"
#include "backend/sdl/MixerAudio.h"
#include "engine/Resources.h"
#include "shell/SoundFiles.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class SoundFilesTest : public ::testing::Test {
  protected:
    // Clears leftovers but does not create the folder, so a test may put a plain file at that
    // path. The process id and test name keep parallel runs apart.
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("qv-sound-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    // A file that cannot be opened reads as an empty string, so compare only with content that is
    // not empty.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path folder;
};

TEST(SoundWav, HeaderDescribesMono16BitPcmAndSamplesAreLittleEndian) {
    PcmClip clip;
    clip.samples = {0, 1, -1, 0x1234};
    const std::string wav = EncodeWav(clip);
    ASSERT_EQ(wav.size(), 44u + 8u);
    // Goes from the highest byte down, so the result does not depend on the host's byte order: 44
    // AC 00 00 gives 0xAC44, or 44100.
    auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(wav[at + static_cast<std::size_t>(i)]);
        return v;
    };
    // Reads four bytes and keeps the low two, so `at` must lie at least four bytes before the end.
    auto u16 = [&](std::size_t at) { return u32(at) & 0xFFFF; };
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(wav.substr(36, 4), "data");
    struct Field {
        std::size_t at;
        std::uint32_t value;
        bool wide;
    };
    const Field fields[] = {
        {4, 36 + 8, true},        // bytes after the first eight
        {16, 16, true},           // format chunk size
        {20, 1, false},           // PCM
        {22, 1, false},           // mono
        {24, 44100, true},        // sample rate
        {28, 88200, true},        // bytes a second
        {32, 2, false},           // bytes a sample
        {34, 16, false},          // bits a sample
        {40, 8, true},            // data bytes
        {44, 0x0001'0000, true},  // samples 0 and 1
        {48, 0x1234'FFFF, true},  // samples -1 and 0x1234
    };
    for (const Field& f : fields)
        EXPECT_EQ(f.wide ? u32(f.at) : u16(f.at), f.value) << "at " << f.at;
}

TEST_F(SoundFilesTest, WritesEachClipOnceUnderItsResourcePath) {
    SoundFiles files(folder);
    const std::string path = files.Locate("Sounds/Slide");
    EXPECT_EQ(fs::path(path), folder / "Sounds" / "Slide.wav");
    EXPECT_EQ(Read(path), EncodeWav(SynthEffect(EnumSoundEnum::Slide)));
    EXPECT_FALSE(fs::exists(path + ".part"));
    // A second request of this run finds the file written before.
    fs::remove(path);
    // With the file deleted, the same path still comes back and nothing is rewritten, so the
    // repeat is answered from memory, not from the disk.
    EXPECT_EQ(files.Locate("Sounds/Slide"), path);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_THROW(files.Locate("Sounds/Nothing"), MissingAssetError);
}

TEST_F(SoundFilesTest, TheMixerLoadsEveryClipWithoutComplaint) {
    // Lets SDL run without a sound device; set before the mixer is built, because SDL reads it on
    // opening audio.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SoundFiles files(folder);
    std::vector<std::string> errors;
    MixerAudio audio([&](const std::string& p) { return files.Locate(p); },
                     [&](const std::string& m) { errors.push_back(m); });
    for (int i = 0; i < SoundCount; ++i)
        audio.PlayEffect(EffectClipPath(static_cast<EnumSoundEnum>(i)), 1);
    audio.PlayMusic(MusicClipPath, true, 0.5f);
    EXPECT_TRUE(audio.MusicPlaying());
    // The message is evaluated only on failure, when the list has a first entry.
    EXPECT_TRUE(errors.empty()) << errors.front();
    audio.StopMusic();
}

TEST_F(SoundFilesTest, LinksLeftInTheCacheAreNeverWrittenThrough) {
    fs::create_directories(folder / "Sounds");
    const fs::path victim = folder / "victim.txt", other = folder / "other.txt";
    std::ofstream(victim) << "keep";
    std::ofstream(other) << "keep too";
    // One link sits at the temporary name and one at the final name, each with its own target, so
    // a write through either would show.
    fs::create_symlink(victim, folder / "Sounds" / "Slide.wav.part");
    fs::create_symlink(other, folder / "Sounds" / "Slide.wav");
    SoundFiles files(folder);
    const std::string path = files.Locate("Sounds/Slide");
    EXPECT_EQ(Read(victim), "keep");
    EXPECT_EQ(Read(other), "keep too");
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(Read(path), EncodeWav(SynthEffect(EnumSoundEnum::Slide)));
}

TEST_F(SoundFilesTest, AnUnusableCacheMeansSilenceNotAFailedStart) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A plain file at the folder's path keeps directories from being made below it.
    std::ofstream(folder) << "a file where the cache folder should be";
    SoundFiles files(folder);
    std::vector<std::string> errors;
    MixerAudio audio([&](const std::string& p) { return files.Locate(p); },
                     [&](const std::string& m) { errors.push_back(m); });
    EXPECT_NO_THROW(audio.PlayEffect(EffectClipPath(EnumSoundEnum::Slide), 1));
    EXPECT_NO_THROW(audio.PlayMusic(MusicClipPath, true, 0.5f));
    EXPECT_FALSE(audio.MusicPlaying());
    // One error for the effect and one for the music: each failed request is reported.
    EXPECT_EQ(errors.size(), 2u);
}

/// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string because a later setenv may invalidate the pointer from getenv.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    // Only the pointer is kept, so the name must outlive the object, as a literal does.
    const char* name_;
    // Empty optional means the variable was not set, which differs from being set to an empty
    // string.
    std::optional<std::string> old_;
};

TEST(SoundCacheFolderTest, WithoutAHomeTheCacheLivesInTheDataFolder) {
    ScopedEnv home("HOME", nullptr), xdg("XDG_CACHE_HOME", nullptr);
    EXPECT_EQ(CacheFolder("/saves/here"), fs::path("/saves/here/cache"));
    {
        ScopedEnv withHome("HOME", "/home/p");
        EXPECT_EQ(CacheFolder("/saves/here"), fs::path("/home/p/.cache/quorvel"));
        // HOME is still set here, so this shows that XDG_CACHE_HOME wins. Both are unset again at
        // the closing brace, which the last check relies on.
        ScopedEnv withXdg("XDG_CACHE_HOME", "/c");
        EXPECT_EQ(CacheFolder("/saves/here"), fs::path("/c/quorvel"));
    }
    EXPECT_THROW(PlayerDataFolder(), std::runtime_error) << "the data folder has no fallback";
}

}  // namespace
}  // namespace qv
