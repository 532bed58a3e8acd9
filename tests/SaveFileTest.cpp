/*
 * Exercises the path from a game record to bytes on disk and back, using real files in a folder
 * made for each test. GameStateFile stores a record as gamestate.dat, and the expected bytes come
 * from calling EncodeSave directly. Write failures are provoked through the file system itself,
 * mainly by putting folders where files must go, and the old file is then compared byte for byte.
 * The last test drives Storage on its own, without a record.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/Storage.h"
#include "state/GameStateFile.h"
#include "state/SaveCodec.h"
#include "state/SaveJson.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::ByteVector;
using test::FileBytes;
using test::PutFile;
using test::TempFolder;

// Builds a record with a 63-cell board as the current level and the given number of copies of it
// on the undo stack, so the count alone sets the encoded length. Zero gives a stack that is
// present but empty, which is why callers may use UndoStack-> without a check.
GameStateData WithUndo(int snapshots) {
    GameStateData d;
    JSLvlData board{{4, 7, 9, 1, 12}, {}};
    for (int cell = 0; cell < 63; ++cell)
        board.LvlDtl.push_back({{1, 2, 3, 1}, {1, 63, 1, 1, 1, 1, 1, 1, 0}});
    d.CurrLevelData = board;
    d.UndoStack = std::vector<JSLvlData>(snapshots, board);
    return d;
}

TEST(SaveFileTest, SavesAndLoadsTheRecord) {
    TempFolder folder;
    GameStateFile file(folder.path);
    EXPECT_EQ(file.GetFilePath("gamestate"), folder.path.string() + "/gamestate.dat");
    EXPECT_FALSE(file.Exists());

    GameStateData d = WithUndo(3);
    d.Coins = 321;
    file.Save(d);
    EXPECT_TRUE(file.Exists());
    EXPECT_EQ(FileBytes(folder.path / "gamestate.dat"), EncodeSave(d));
    EXPECT_EQ(SaveToJson(file.Load()), SaveToJson(d));
}

TEST(SaveFileTest, ShorterSaveAfterALongUndoStack) {
    TempFolder folder;
    GameStateFile file(folder.path);
    file.Save(WithUndo(200));
    EXPECT_EQ(file.Load().UndoStack->size(), 200u);
    GameStateData emptied = WithUndo(0);
    file.Save(emptied);
    EXPECT_EQ(FileBytes(folder.path / "gamestate.dat"), EncodeSave(emptied));
    EXPECT_TRUE(file.Load().UndoStack->empty());

    // Files written by the game's original writer were not shortened: the new stream sits at
    // the start of the old, longer one. They read as the new record.
    ByteVector overwritten = EncodeSave(WithUndo(200));
    ByteVector shorter = EncodeSave(emptied);
    // Only the front is replaced: the tail of the 200-snapshot stream stays behind, so loading
    // must stop where the record ends and not treat leftover bytes as an error.
    std::copy(shorter.begin(), shorter.end(), overwritten.begin());
    PutFile(folder.path / "gamestate.dat", overwritten);
    EXPECT_EQ(SaveToJson(file.Load()), SaveToJson(emptied));
}

TEST(SaveFileTest, AFailedSaveLeavesTheOldFile) {
    TempFolder folder;
    GameStateFile file(folder.path);
    GameStateData old = WithUndo(1);
    file.Save(old);
    ByteVector before = FileBytes(folder.path / "gamestate.dat");

    // The temporary file cannot be made: its name is taken by a folder.
    fs::create_directory(folder.path / "gamestate.dat.tmp");
    EXPECT_THROW(file.Save(WithUndo(5)), StorageError);
    EXPECT_EQ(FileBytes(folder.path / "gamestate.dat"), before);
    fs::remove(folder.path / "gamestate.dat.tmp");

    // A folder in the save file's place is neither replaced nor swapped away.
    fs::remove(folder.path / "gamestate.dat");
    fs::create_directory(folder.path / "gamestate.dat");
    EXPECT_THROW(file.Save(old), StorageError);
    EXPECT_TRUE(fs::is_directory(folder.path / "gamestate.dat"));

    // Saving must not create the folder it was given: the error has to come without leaving a new
    // directory behind.
    GameStateFile nowhere(folder.path / "missing");
    EXPECT_THROW(nowhere.Save(old), StorageError);
    EXPECT_FALSE(fs::exists(folder.path / "missing"));
}

TEST(SaveFileTest, AFailedWriteKeepsTheOldFile) {
    TempFolder folder;
    GameStateFile file(folder.path);
    file.Save(WithUndo(1));
    ByteVector before = FileBytes(folder.path / "gamestate.dat");
    // A folder where the temporary file must go: the write fails, whoever runs the test.
    fs::remove(folder.path / "gamestate.dat.tmp");
    // The inner folder makes the obstacle non-empty, so a plain remove of the temporary path can't
    // clear the way.
    fs::create_directories(folder.path / "gamestate.dat.tmp" / "blocker");
    EXPECT_THROW(file.Save(WithUndo(4)), StorageError);
    EXPECT_EQ(FileBytes(folder.path / "gamestate.dat"), before);
}

TEST(SaveFileTest, UnreadableFilesFailToLoad) {
    TempFolder folder;
    GameStateFile file(folder.path);
    EXPECT_THROW(file.Load(), SaveAccessError);  // no file at all: nothing was read to judge
    ByteVector stream = EncodeSave(WithUndo(2));
    // Four ways to be unreadable: no bytes, a stream one byte short, a complete stream of the
    // other record type, and two bytes of text.
    for (const ByteVector& bytes : {ByteVector{}, ByteVector(stream.begin(), stream.end() - 1),
                                    EncodeSave(GamePrefsData{}), ByteVector{'h', 'i'}}) {
        PutFile(folder.path / "gamestate.dat", bytes);
        EXPECT_THROW(file.Load(), SaveReadError) << bytes.size() << " bytes";
    }
}

TEST(SaveFileTest, KeepUnreadableNeverOverwritesAnEarlierCopy) {
    TempFolder folder;
    GameStateFile file(folder.path);
    file.KeepUnreadable();  // nothing to keep
    EXPECT_TRUE(fs::is_empty(folder.path));

    PutFile(folder.path / "gamestate.dat", {1, 2, 3});
    file.KeepUnreadable();
    PutFile(folder.path / "gamestate.dat", {4, 5});
    // The plain .unreadable name is taken by the first copy, so this one gets .1 added. Both calls
    // move the file away, which is why Exists() is false afterwards.
    file.KeepUnreadable();
    EXPECT_FALSE(file.Exists());
    EXPECT_EQ(FileBytes(folder.path / "gamestate.dat.unreadable"), (ByteVector{1, 2, 3}));
    EXPECT_EQ(FileBytes(folder.path / "gamestate.dat.unreadable.1"), (ByteVector{4, 5}));
}

TEST(SaveFileTest, StorageReadsWholeFilesAndRefusesFolders) {
    TempFolder folder;
    Storage storage(folder.path);
    ByteVector bytes(100000, 7);
    storage.WriteAtomic("a.bin", bytes);
    EXPECT_EQ(storage.Read("a.bin"), bytes);
    ByteVector reused;
    // This overload fills the caller's buffer. The size passed need not equal the file's length:
    // below, 100000 is passed again for a file of no bytes.
    storage.Read("a.bin", bytes.size(), reused);
    EXPECT_EQ(reused, bytes);
    storage.WriteAtomic("a.bin", {});
    EXPECT_TRUE(storage.Read("a.bin").empty());
    storage.Read("a.bin", bytes.size(), reused);  // a shorter file leaves none of the last
    EXPECT_TRUE(reused.empty());
    fs::create_directory(folder.path / "dir");
    EXPECT_THROW(storage.Read("dir"), StorageError);
    EXPECT_THROW(storage.Read("none"), StorageError);
}

}  // namespace
}  // namespace qv
