#include <gtest/gtest.h>

#include "TempFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "state/GamePrefs.h"
#include "state/SaveCodec.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::ByteVector;
using test::FileBytes;
using test::PutFile;
using test::TempFolder;

/// Crash reports, kept for the test to read.
class CrashReports final : public Analytics {
public:
    std::vector<std::string> locations;
    void LogLevelStart(int) override {}
    void LogLevelEnd(int, bool) override {}
    void LogLevelUp(int) override {}
    void LogAds(const GameStateData&) override {}
    void LogTools(const GameStateData&) override {}
    void SetUserProperty(std::string_view, std::string_view) override {}
    void LogException(std::string_view location, std::string_view) override {
        locations.emplace_back(location);
    }
};

struct Flags {
    bool music, sound, sync;
};

void ExpectFlags(const GamePrefsData& d, Flags f) {
    EXPECT_EQ(d.MusicON, f.music);
    EXPECT_EQ(d.SoundON, f.sound);
    EXPECT_EQ(d.SyncON, f.sync);
}

TEST(GamePrefsTest, FirstStartWritesTheFirstStartValues) {
    TempFolder folder;
    CrashReports reports;
    GamePrefs prefs(folder.path, reports);
    EXPECT_EQ(prefs.GetFilePath("gameprefs"), folder.path.string() + "/gameprefs.dat");
    prefs.Initialize();
    ExpectFlags(prefs.Data(), {true, true, false});
    ExpectFlags(DecodePrefs(FileBytes(folder.path / "gameprefs.dat")), {true, true, false});
    EXPECT_TRUE(reports.locations.empty());
}

TEST(GamePrefsTest, StartReadsTheSavedFlags) {
    TempFolder folder;
    CrashReports reports;
    PutFile(folder.path / "gameprefs.dat", EncodeSave(GamePrefsData{false, true, true}));
    GamePrefs prefs(folder.path, reports);
    prefs.Initialize();
    EXPECT_FALSE(prefs.MusicON());
    EXPECT_TRUE(prefs.SoundON());
    EXPECT_TRUE(prefs.SyncON());
    EXPECT_TRUE(reports.locations.empty());
}

TEST(GamePrefsTest, SettingAFlagSavesEvenWhenItDoesNotChange) {
    TempFolder folder;
    CrashReports reports;
    GamePrefs prefs(folder.path, reports);
    prefs.Initialize();
    fs::remove(folder.path / "gameprefs.dat");
    prefs.SoundON(true);
    ExpectFlags(DecodePrefs(FileBytes(folder.path / "gameprefs.dat")), {true, true, false});
    prefs.MusicON(false);
    prefs.SyncON(true);
    ExpectFlags(DecodePrefs(FileBytes(folder.path / "gameprefs.dat")), {false, true, true});
}

TEST(GamePrefsTest, AnUnreadableFileKeepsTheFirstStartValuesAndReportsOnce) {
    GameStateData state;
    for (const ByteVector& bytes : {ByteVector{}, EncodeSave(state), ByteVector{0, 1, 2, 3}}) {
        TempFolder folder;
        CrashReports reports;
        PutFile(folder.path / "gameprefs.dat", bytes);
        GamePrefs prefs(folder.path, reports);
        prefs.Initialize();
        ExpectFlags(prefs.Data(), {true, true, false});
        EXPECT_EQ(reports.locations, std::vector<std::string>{"GamePrefs.LoadState"})
            << bytes.size() << " bytes";
    }
}

TEST(GamePrefsTest, AFailedSaveIsReportedAndTheFlagStillChanges) {
    TempFolder folder;
    CrashReports reports;
    GamePrefs prefs(folder.path / "missing", reports);
    prefs.Initialize();
    prefs.MusicON(false);
    EXPECT_FALSE(prefs.MusicON());
    EXPECT_EQ(reports.locations,
              (std::vector<std::string>{"GamePrefs.SaveState", "GamePrefs.SaveState"}));
}

}  // namespace
}  // namespace qv
