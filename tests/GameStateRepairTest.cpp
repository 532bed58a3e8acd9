// Values a saved record can carry that no game would write: mended at start-up, one device-log
// line each; and counters that stop at the ends of int instead of wrapping.

#include <gtest/gtest.h>

#include <climits>

#include "StateTestSupport.h"
#include "state/SaveCodec.h"

namespace qv::test {
namespace {

/// A record saved in the middle of level `lvl`, so start-up keeps the level as saved.
GameStateData SavedOn(int lvl, int open) {
    GameStateData saved;
    saved.CurrLevel = lvl;
    saved.OpenLevel = open;
    saved.CurrLevelPlaying = true;
    saved.CurrLevelData = FixtureBoard(lvl);
    EmptyTile(saved.CurrLevelData.LvlDtl[0]);  // a move made: not the pack's own board
    saved.UndoStack = std::vector<JSLvlData>{FixtureBoard(lvl)};
    return saved;
}

std::size_t LinesNaming(const MemoryLog& log, std::string_view what) {
    std::size_t n = 0;
    for (const std::string& line : log.lines)
        if (line.find(what) != std::string::npos) ++n;
    return n;
}

TEST(GameStateRepairTest, NegativeCoinsScoresAndStocksBecomeZero) {
    GameStateData saved = SavedOn(4, 9);
    saved.Coins = -2147483647 - 1;  // what a wrapped purse saved
    saved.Score = -5;
    saved.OpenLevelScore = -1;
    saved.CurrLevelScore = -1;
    saved.ToolRevealCnt = -3;
    saved.ToolRotateCnt = 2;  // sound values stay
    saved.ToolPaintCnt = -1;
    StateRig rig(LH::DefaultMaxLvl, saved);
    rig.state.Initialize();

    const GameStateData& d = rig.Data();
    EXPECT_EQ(d.Coins, 0);
    EXPECT_EQ(d.Score, 0);
    EXPECT_EQ(d.OpenLevelScore, 0);
    EXPECT_EQ(d.CurrLevelScore, 0);
    EXPECT_EQ(d.ToolRevealCnt, 0);
    EXPECT_EQ(d.ToolRotateCnt, 2);
    EXPECT_EQ(d.ToolPaintCnt, 0);
    EXPECT_EQ(rig.log.lines.size(), 6u);
    for (const char* name : {"_Coins -2147483648", "_Score -5", "_OpenLevelScore -1",
                             "_CurrLevelScore -1", "_ToolRevealCnt -3", "_ToolPaintCnt -1"})
        EXPECT_EQ(LinesNaming(rig.log, name), 1u) << name;
    // The level in play is untouched by these mends, and they are saved.
    EXPECT_TRUE(SameBytes(rig.Board(), saved.CurrLevelData));
    ASSERT_TRUE(rig.store.held.has_value());
    EXPECT_EQ(rig.store.held->Coins, 0);
}

TEST(GameStateRepairTest, AnUndoStackCutToItsNewestSnapshotsIsLogged) {
    GameStateData saved = SavedOn(4, 9);
    const std::size_t kept = GameStateData::MaxUndoSnapshots;
    saved.UndoStack->assign(kept + 3, FixtureBoard(4));
    StateRig rig(LH::DefaultMaxLvl, DecodeGameState(EncodeSave(saved)));
    rig.state.Initialize();

    EXPECT_EQ(rig.Data().UndoStack->size(), kept);
    ASSERT_EQ(rig.log.lines.size(), 1u);
    EXPECT_EQ(LinesNaming(rig.log, "3 oldest undo snapshot(s) left out"), 1u) << rig.log.lines[0];
    ASSERT_TRUE(rig.store.held.has_value()) << "the mended record is saved";
    EXPECT_EQ(rig.store.held->UndoStack->size(), kept);
}

struct LevelCase {
    const char* name;
    int curr, open;  // as saved
    int wantCurr, wantOpen;
    std::size_t lines;  // one for each number changed
};

class GameStateLevelRepairTest : public testing::TestWithParam<LevelCase> {};

TEST_P(GameStateLevelRepairTest, LevelsStayWithinTheGame) {
    const LevelCase& c = GetParam();
    StateRig rig(20, SavedOn(c.curr, c.open));
    rig.state.Initialize();

    EXPECT_EQ(rig.Data().CurrLevel, c.wantCurr);
    EXPECT_EQ(rig.Data().OpenLevel, c.wantOpen);
    EXPECT_EQ(rig.log.lines.size(), c.lines);
    if (c.wantCurr == c.curr) {
        // The board in play and its undo stack are the saved ones.
        EXPECT_FALSE(SameBytes(rig.Board(), FixtureBoard(c.curr)));
        EXPECT_EQ(rig.Data().UndoStack->size(), 1u);
    } else {
        // A level moved by the mend is played on its own board, with nothing to undo.
        const JSLvlData own = rig.levels.GetLevel(c.wantCurr);
        EXPECT_TRUE(SameBytes(rig.Board(), own));
        EXPECT_EQ(rig.Data().UndoStack->size(), 0u);
        EXPECT_EQ(rig.Data().Merges, own.Header(LH::IdxLDLvlMerges));
    }
}

INSTANTIATE_TEST_SUITE_P(GameStateLevelRepairs, GameStateLevelRepairTest,
                         testing::Values(LevelCase{"Sound", 4, 9, 4, 9, 0},
                                         LevelCase{"BothZero", 0, 0, 1, 1, 2},
                                         LevelCase{"CurrentNegative", -7, 3, 1, 3, 1},
                                         LevelCase{"OpenBelowCurrent", 12, 5, 12, 12, 1},
                                         LevelCase{"OpenPastTheEnd", 3, 900, 3, 21, 1},
                                         LevelCase{"BothPastTheEnd", 900, 900, 21, 21, 2},
                                         LevelCase{"Extremes", INT_MAX, INT_MIN, 21, 21, 2}),
                         [](const testing::TestParamInfo<LevelCase>& info) {
                             return std::string(info.param.name);
                         });

class GameStateSaturationTest : public testing::Test {
  protected:
    void SetUp() override { rig.state.Initialize(); }
    StateRig rig;
};

TEST_F(GameStateSaturationTest, CoinsStopAtTheTopAndDeductionsAtZero) {
    rig.Data().Coins = INT_MAX - 10;
    rig.state.SetMergesCoins(0, 500, false);
    EXPECT_EQ(rig.Data().Coins, INT_MAX);
    EXPECT_EQ(rig.store.held->Coins, INT_MAX);
    rig.state.DecrementCoins(INT_MAX);
    EXPECT_EQ(rig.Data().Coins, 0);
    rig.Data().Coins = 10;
    rig.state.DecrementCoins(INT_MIN);  // a negative price is no gift
    EXPECT_EQ(rig.Data().Coins, 10);
}

TEST_F(GameStateSaturationTest, MergesBoughtOnTopOfAFullCountStop) {
    rig.Data().Merges = INT_MAX - 1;
    rig.state.SetMergesCoins(4, 0, false);
    EXPECT_EQ(rig.Data().Merges, INT_MAX);
    EXPECT_EQ(rig.Board().Header(LH::IdxLDLvlMerges), 255);
}

TEST_F(GameStateSaturationTest, CountersAtTheTopStayThere) {
    GameStateData& d = rig.Data();
    d.InterAdsShown = d.RewardAdsFailed = d.RewardAdsCompleted = d.LvlsADSkipped = INT_MAX;
    d.ToolPaintUsageCnt = INT_MAX;
    d.RatingDownCntr = INT_MIN;
    rig.state.IncrementInterAds(true);
    rig.state.IncrementRewardAds(false);
    rig.state.IncrementRewardAdsCompleted();
    rig.state.IncrementLvlsAdsSkipped();
    rig.state.IncrementToolsUsage(false, false, true);
    rig.state.RatingDownCntrUpdate();
    EXPECT_EQ(d.InterAdsShown, INT_MAX);
    EXPECT_EQ(d.RewardAdsFailed, INT_MAX);
    EXPECT_EQ(d.RewardAdsCompleted, INT_MAX);
    EXPECT_EQ(d.LvlsADSkipped, INT_MAX);
    EXPECT_EQ(d.ToolPaintUsageCnt, INT_MAX);
    EXPECT_EQ(d.RatingDownCntr, INT_MIN);
}

TEST_F(GameStateSaturationTest, RatingAttemptsFromAHugeCountEndThePrompts) {
    rig.Data().RatingAttempts = INT_MAX;
    rig.state.RatingAttemptsUpdate(false);
    EXPECT_EQ(rig.Data().RatingAttempts, -999);
    EXPECT_EQ(rig.Data().RatingDownCntr, 999);
}

TEST_F(GameStateSaturationTest, ScoreOfACompletedLevelStopsAtTheTop) {
    rig.Data().Score = INT_MAX - 3;
    rig.Data().OpenLevelScore = INT_MAX;
    for (JSHexData& cell : rig.Board().LvlDtl) EmptyTile(cell);
    ASSERT_TRUE(rig.state.IsLevelCompleteEx());
    EXPECT_EQ(rig.Data().Score, INT_MAX);
    EXPECT_EQ(rig.Data().OpenLevel, 2);
}

}  // namespace
}  // namespace qv::test
