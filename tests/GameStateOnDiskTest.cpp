// The game state over a real save folder: what survives a restart, and what a damaged file does.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "StateTestSupport.h"
#include "TempFolder.h"
#include "engine/Resources.h"
#include "state/GameStateFile.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class GameStateOnDiskTest : public ::testing::Test {
  protected:
    /// One run of the game: a game state over the folder, started up.
    struct Run {
        explicit Run(const fs::path& folder) : file(folder) { state.Initialize(); }
        MemoryResources resources = test::FixturePacks();
        LevelHelper levels{resources};
        GameStateFile file;
        test::RecordingAnalytics analytics;
        MemoryLog log;
        GameState state{levels, file, analytics, log};
    };

    fs::path SavePath() const { return folder / "gamestate.dat"; }

    test::TempFolder temp;
    const fs::path& folder = temp.path;
};

TEST_F(GameStateOnDiskTest, ProgressAndTheBoardInPlaySurviveARestart) {
    {
        Run first(folder);
        ASSERT_TRUE(fs::exists(SavePath()));
        first.state.DecrementCoins(120);
        first.state.PushUndo(first.state.CurrLevelData());
        JSLvlData board = first.state.CurrLevelData();
        board.LvlDtl[4].HID[LevelHelper::IdxHISlice1Clr] = 4;  // a committed move
        first.state.SaveState(board, true);
    }  // the process ends here: no save at exit
    Run second(folder);
    EXPECT_EQ(second.state.Data().Coins, 380);
    EXPECT_TRUE(second.state.Data().CurrLevelPlaying);
    EXPECT_EQ(second.state.CurrLevelData().LvlDtl[4].HID[LevelHelper::IdxHISlice1Clr], 4);
    ASSERT_TRUE(second.state.Data().UndoStack.has_value());
    EXPECT_EQ(second.state.Data().UndoStack->size(), 1u);
    EXPECT_TRUE(second.analytics.exceptions.empty());
}

TEST_F(GameStateOnDiskTest, ADamagedFileIsKeptAsideAndTheGameStartsAfresh) {
    test::ByteVector good;
    {
        Run first(folder);
        first.state.DecrementCoins(300);
        good = test::FileBytes(SavePath());
    }
    ASSERT_GT(good.size(), 40u);
    const std::vector<test::ByteVector> damaged = {
        {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)},  // truncated
        test::ByteVector(good.size(), 0x5a),                                          // garbage
        {},                                                                           // zero bytes
    };
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        test::PutFile(SavePath(), damaged[i]);
        Run next(folder);
        EXPECT_EQ(next.state.Data().Coins, 500) << "case " << i;
        EXPECT_EQ(next.state.Data().CurrLevel, 1) << "case " << i;
        EXPECT_TRUE(next.analytics.exceptions.empty()) << "case " << i;
        const fs::path aside = folder / (i == 0 ? std::string("gamestate.dat.unreadable")
                                                : "gamestate.dat.unreadable." + std::to_string(i));
        ASSERT_TRUE(fs::exists(aside)) << "case " << i;
        EXPECT_EQ(test::FileBytes(aside), damaged[i]) << "case " << i;
        // The fresh record is on disk and reads back.
        Run after(folder);
        EXPECT_EQ(after.state.Data().Coins, 500) << "case " << i;
        EXPECT_FALSE(
            fs::exists(folder / ("gamestate.dat.unreadable." + std::to_string(damaged.size()))));
    }
}

TEST_F(GameStateOnDiskTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
    Run run(folder);
    const test::ByteVector before = test::FileBytes(SavePath());
    // A folder where the temporary file must go makes the write fail, even for root.
    fs::create_directories(folder / "gamestate.dat.tmp" / "blocker");
    run.state.DecrementCoins(10);
    ASSERT_EQ(run.analytics.exceptions.size(), 1u);
    EXPECT_EQ(run.analytics.exceptions.front().first, "GameState.SaveState");
    EXPECT_EQ(test::FileBytes(SavePath()), before);
    EXPECT_EQ(run.state.Data().Coins, 490);  // the record in memory keeps the change
    fs::remove_all(folder / "gamestate.dat.tmp");
    run.state.DecrementCoins(10);  // the next save tries again and succeeds
    EXPECT_EQ(Run(folder).state.Data().Coins, 480);
}

TEST_F(GameStateOnDiskTest, ASaveKeptThroughALinkIsSavedAtTheLinksTarget) {
    // A player who keeps the saves on another disk links the file there.
    const fs::path elsewhere = folder / "other-disk";
    fs::create_directories(elsewhere);
    {
        Run first(folder);
        first.state.DecrementCoins(100);
    }
    fs::rename(SavePath(), elsewhere / "quorvel.dat");
    fs::remove(folder / "gamestate.dat.tmp");  // the previous save stays with the old place
    fs::create_symlink(elsewhere / "quorvel.dat", SavePath());
    {
        Run second(folder);
        EXPECT_EQ(second.state.Data().Coins, 400);
        second.state.DecrementCoins(50);
        EXPECT_TRUE(second.analytics.exceptions.empty());
        EXPECT_TRUE(second.state.SaveProblem().empty());
    }
    EXPECT_TRUE(fs::is_symlink(SavePath())) << "the link stays a link";
    EXPECT_TRUE(fs::exists(elsewhere / "quorvel.dat.tmp"))
        << "the temporary file is beside the target";
    EXPECT_FALSE(fs::exists(folder / "gamestate.dat.tmp"));
    EXPECT_EQ(Run(folder).state.Data().Coins, 350);
}

struct Obstacle {
    const char* name;
    void (*make)(const fs::path& save);
};

class GameStateUnreadableSaveTest : public GameStateOnDiskTest,
                                    public testing::WithParamInterface<Obstacle> {};

// A save that cannot be read for a reason other than its bytes is not damage: nothing moves,
// nothing is written over it, and the player is told.
TEST_P(GameStateUnreadableSaveTest, IsLeftAloneAndThePlayerIsTold) {
    GetParam().make(SavePath());
    const auto before = fs::symlink_status(SavePath()).type();
    Run run(folder);  // must not hang on a FIFO
    run.state.DecrementCoins(10);
    run.state.PushUndo(run.state.CurrLevelData());

    EXPECT_EQ(run.state.Data().CurrLevel, 1);
    EXPECT_EQ(run.state.Data().Coins, 490);
    EXPECT_EQ(fs::symlink_status(SavePath()).type(), before);
    EXPECT_FALSE(fs::exists(folder / "gamestate.dat.unreadable"));
    EXPECT_FALSE(fs::exists(folder / "gamestate.dat.tmp")) << "nothing was written";
    EXPECT_EQ(run.state.SaveProblem(), "Progress can't be saved: the saved game can't be read");
    ASSERT_FALSE(run.log.lines.empty());
    EXPECT_NE(run.log.lines[0].find("cannot be read"), std::string::npos) << run.log.lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    GameStateUnreadableSaves, GameStateUnreadableSaveTest,
    testing::Values(
        Obstacle{"Fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        Obstacle{"Folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
        // The disk a link points to is not there (not mounted).
        Obstacle{"DanglingLink",
                 [](const fs::path& p) { fs::create_symlink(p.parent_path() / "gone/x.dat", p); }}),
    [](const testing::TestParamInfo<Obstacle>& info) { return std::string(info.param.name); });

TEST_F(GameStateOnDiskTest, ADamagedSaveFallsBackToTheSaveBeforeIt) {
    {
        Run first(folder);
        first.state.DecrementCoins(10);  // move one
        first.state.DecrementCoins(20);  // move two
    }
    test::ByteVector damaged = test::FileBytes(SavePath());
    damaged.resize(damaged.size() / 2);
    test::PutFile(SavePath(), damaged);
    {
        Run second(folder);
        EXPECT_EQ(second.state.Data().Coins, 490) << "one move lost instead of everything";
        EXPECT_EQ(test::FileBytes(folder / "gamestate.dat.unreadable"), damaged);
        EXPECT_TRUE(second.analytics.exceptions.empty());
        bool logged = false;
        for (const std::string& line : second.log.lines)
            logged = logged || line.find("the save before the last one") != std::string::npos;
        EXPECT_TRUE(logged);
    }
    EXPECT_EQ(Run(folder).state.Data().Coins, 490) << "the recovered record is the save now";
}

TEST_F(GameStateOnDiskTest, AFileLongerThanAnySaveIsDamageAndIsNotReadInFull) {
    {
        Run first(folder);
        first.state.DecrementCoins(10);
    }
    fs::resize_file(SavePath(), GameStateFile::MaxBytes + 1);  // the stream, then zeros
    Run second(folder);
    EXPECT_EQ(second.state.Data().Coins, 500) << "the save before it came back";
    EXPECT_EQ(fs::file_size(folder / "gamestate.dat.unreadable"), GameStateFile::MaxBytes + 1);
    ASSERT_FALSE(second.log.lines.empty());
    EXPECT_NE(second.log.lines[0].find("more than the"), std::string::npos) << second.log.lines[0];
}

TEST_F(GameStateOnDiskTest, TheLargestSaveTheGameWritesIsReadWhole) {
    // The most a save of this game holds: a full undo stack of the largest shipped level.
    const DirectoryResources assets(QV_ASSET_DIR);
    const LevelHelper shipped(assets);
    JSLvlData largest;
    for (int level = 1; level <= shipped.MaxLvl(); ++level) {
        JSLvlData board = shipped.GetLevel(level);
        if (board.LvlDtl.size() > largest.LvlDtl.size()) largest = std::move(board);
    }
    GameStateData d;
    d.CurrLevelData = largest;
    d.UndoStack->assign(GameStateData::MaxUndoSnapshots, largest);
    GameStateFile file(folder);
    file.Save(d);
    EXPECT_LT(fs::file_size(SavePath()), GameStateFile::MaxBytes);

    const GameStateData back = file.Load();
    ASSERT_EQ(back.UndoStack->size(), GameStateData::MaxUndoSnapshots);
    EXPECT_TRUE(SameBytes(back.UndoStack->front(), largest));
    EXPECT_FALSE(LevelHelper::SnapshotFault(back.UndoStack->back())) << "no snapshot is damage";
}

}  // namespace
}  // namespace qv
