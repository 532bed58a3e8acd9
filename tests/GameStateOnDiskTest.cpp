// The game state over a real save folder: what survives a restart, and what a damaged file does.
#include <gtest/gtest.h>

#include <filesystem>

#include "StateTestSupport.h"
#include "TempFolder.h"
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

}  // namespace
}  // namespace qv
