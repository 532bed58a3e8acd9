/*
 * Checks how the three preference flags travel between memory and gameprefs.dat. Each test works
 * in its own temporary folder, calls Initialize and then reads the flags back through the getters,
 * through Data, or by decoding the file itself. Failures do not surface as exceptions here: they
 * arrive in the recording analytics object, whose entries are compared by location and order.
 */
#include <gtest/gtest.h>

#include "StateTestSupport.h"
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

using CrashReports = test::RecordingAnalytics;

/// The crash reports' locations, in order.
std::vector<std::string> Locations(const CrashReports& reports) {
    std::vector<std::string> out;
    for (const auto& e : reports.exceptions) out.push_back(e.first);
    return out;
}

// Braced values read music, sound, sync, so the first-start set {true, true, false} has only sync
// off.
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
    EXPECT_TRUE(reports.exceptions.empty());
}

TEST(GamePrefsTest, StartReadsTheSavedFlags) {
    TempFolder folder;
    CrashReports reports;
    // Music and sync differ from the first-start values, so a start that ignored the file would
    // fail here.
    PutFile(folder.path / "gameprefs.dat", EncodeSave(GamePrefsData{false, true, true}));
    GamePrefs prefs(folder.path, reports);
    prefs.Initialize();
    EXPECT_FALSE(prefs.MusicON());
    EXPECT_TRUE(prefs.SoundON());
    EXPECT_TRUE(prefs.SyncON());
    EXPECT_TRUE(reports.exceptions.empty());
}

TEST(GamePrefsTest, SettingAFlagSavesEvenWhenItDoesNotChange) {
    TempFolder folder;
    CrashReports reports;
    GamePrefs prefs(folder.path, reports);
    prefs.Initialize();
    // Sound is already on after Initialize. With the file deleted, it can only come back if the
    // setter saves without comparing old and new values.
    fs::remove(folder.path / "gameprefs.dat");
    prefs.SoundON(true);
    ExpectFlags(DecodePrefs(FileBytes(folder.path / "gameprefs.dat")), {true, true, false});
    prefs.MusicON(false);
    prefs.SyncON(true);
    ExpectFlags(DecodePrefs(FileBytes(folder.path / "gameprefs.dat")), {false, true, true});
}

TEST(GamePrefsTest, AnUnreadableFileKeepsTheFirstStartValuesAndReportsOnce) {
    GameStateData state;
    // The inputs are an empty file, a valid encoding of a different save type, and four stray
    // bytes. Folder and reports are rebuilt on each pass, so the single expected report belongs to
    // one input.
    for (const ByteVector& bytes : {ByteVector{}, EncodeSave(state), ByteVector{0, 1, 2, 3}}) {
        TempFolder folder;
        CrashReports reports;
        PutFile(folder.path / "gameprefs.dat", bytes);
        GamePrefs prefs(folder.path, reports);
        prefs.Initialize();
        ExpectFlags(prefs.Data(), {true, true, false});
        EXPECT_EQ(Locations(reports), std::vector<std::string>{"GamePrefs.LoadState"})
            << bytes.size() << " bytes";
    }
}

TEST(GamePrefsTest, AFailedSaveIsReportedAndTheFlagStillChanges) {
    TempFolder folder;
    CrashReports reports;
    // This subfolder is not created, so the first-start write in Initialize gives the first
    // SaveState report and the setter gives the second. No LoadState entry appears, as an absent
    // file counts as a first start.
    GamePrefs prefs(folder.path / "missing", reports);
    prefs.Initialize();
    prefs.MusicON(false);
    EXPECT_FALSE(prefs.MusicON());
    EXPECT_EQ(Locations(reports),
              (std::vector<std::string>{"GamePrefs.SaveState", "GamePrefs.SaveState"}));
}

}  // namespace
}  // namespace qv
