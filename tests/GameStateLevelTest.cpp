// Levels: loading, scoring merges, completing a level, and the state past the last level.

#include <gtest/gtest.h>

#include "StateTestSupport.h"

namespace qv::test {
namespace {

/// Starts a game with levels up to `open` opened and `curr` chosen in level select.
void StartOn(StateRig& rig, int open, int curr) {
    // The order matters: Initialize sets up the record, and OpenLevel must be raised before
    // LoadLevelNo, which refuses a level above it. With open 10, choosing 10 plays the open level
    // and choosing 3 is a replay.
    rig.state.Initialize();
    rig.Data().OpenLevel = open;
    rig.state.LoadLevelNo(curr);
}

/// The last merge of a level: tile 0 is completed with the one slice of tile 1, the only other
/// tile left; worth the merges left + 3 + 1 + 2.
void FinishLevel(StateRig& rig) {
    JSLvlData& board = rig.Board();
    // Every tile from 2 on goes, so that no slice is left to keep the level from being complete.
    for (std::size_t i = 2; i < board.LvlDtl.size(); ++i) ClearCell(board.LvlDtl[i]);
    ClearCell(board.LvlDtl[0]);
    // The tile stays on the board but has given its slice away. It is copied into sides only after
    // that, so UpdateGameState sees it as already empty.
    EmptyTile(board.LvlDtl[1]);
    const std::vector<JSHexData> sides{board.LvlDtl[1]};
    // One mask for each side tile, with one bit for each slice taken from it; here a single slice.
    const std::vector<std::uint8_t> masks{0b000001};
    rig.state.UpdateGameState(board.LvlDtl[0], sides, masks);
}

TEST(GameStateLevelTest, CompletingTheOpenLevelOpensTheNext) {
    StateRig rig;
    StartOn(rig, 10, 10);
    rig.Data().Score = 40;
    rig.Data().Merges = 1;  // counted down before a completing merge scores
    // Gives the completed level a snapshot to drop, so the empty stack checked below means
    // something.
    rig.state.PushUndo(rig.Board());
    const int syncsBefore = rig.hud.syncMerges;
    FinishLevel(rig);

    const GameStateData& d = rig.Data();
    EXPECT_EQ(d.OpenLevel, 11);
    EXPECT_EQ(d.CurrLevel, 11);
    // 1 merge left + 3 for the completed tile + 1 slice + 2 for the emptied tile = 7, added to 40.
    EXPECT_EQ(d.Score, 47);
    EXPECT_EQ(d.LevelScoreDelta, 7);
    EXPECT_FALSE(d.IsReplay);
    EXPECT_EQ(d.OpenLevelScore, 0);
    EXPECT_EQ(d.CurrLevelScore, 0);
    EXPECT_TRUE(SameBytes(rig.Board(), FixtureBoard(11)));
    EXPECT_EQ(d.Merges, FixtureMerges(11));
    EXPECT_EQ(rig.hud.syncMerges, syncsBefore) << "the next level's merges are not shown yet";
    EXPECT_TRUE(d.UndoStack->empty());

    // The level end is reported after the move to the next level, so it carries 11 and not the 10
    // just finished.
    EXPECT_EQ(rig.analytics.levelEnds, (std::vector<std::pair<int, bool>>{{11, true}}));
    EXPECT_EQ(rig.analytics.levelUps, std::vector<int>{11});
    EXPECT_EQ(rig.scoreScreen.shows, 1);
    EXPECT_EQ(rig.levelSelect.currLevels, std::vector<int>{11});
    EXPECT_EQ(rig.store.held->OpenLevel, 11);
    EXPECT_EQ(rig.store.held->Score, 47);
}

TEST(GameStateLevelTest, CompletingAReplayMovesOnWithoutOpening) {
    StateRig rig;
    StartOn(rig, 10, 3);
    rig.Data().Score = 40;
    rig.Data().Merges = 2;
    FinishLevel(rig);

    const GameStateData& d = rig.Data();
    EXPECT_EQ(d.CurrLevel, 4);
    EXPECT_EQ(d.OpenLevel, 10);
    // The replay's points do not reach the total, which stays at 40; OpenLevel stays too, so level
    // 4 is again a replay.
    EXPECT_EQ(d.Score, 40);
    EXPECT_TRUE(d.IsReplay);
    EXPECT_EQ(d.CurrLevelScore, 0);
    EXPECT_TRUE(SameBytes(rig.Board(), FixtureBoard(4)));
    EXPECT_EQ(rig.analytics.levelEnds, (std::vector<std::pair<int, bool>>{{4, true}}));
    // A level up is reported only when a new level opens, whereas the level end is reported for
    // replays as well.
    EXPECT_TRUE(rig.analytics.levelUps.empty());
    EXPECT_EQ(rig.scoreScreen.shows, 1);
    EXPECT_EQ(rig.store.held->CurrLevel, 4);
}

// Tile 4 takes two slices from tile 5 and empties it, with 5 merges left before the merge. A
// completing merge is counted down before it scores, an ordinary one after.
TEST(GameStateLevelTest, MergePoints) {
    struct Row {
        bool tapCompleted, replay;
        int points;
    };
    // An ordinary merge scores 5 merges left + 2 slices + 2 for the emptied tile = 9. A completing
    // one scores 4 + 3 + 2 + 2 = 11: one merge less, but 3 for the completed tile. A replay earns
    // the same 9, kept under its own score.
    for (const Row& r :
         {Row{false, false, 5 + 2 + 2}, Row{true, false, 4 + 3 + 2 + 2}, Row{false, true, 9}}) {
        StateRig rig;
        StartOn(rig, 10, r.replay ? 3 : 10);
        rig.Data().Merges = 5;
        JSLvlData& board = rig.Board();
        EmptyTile(board.LvlDtl[5]);
        if (r.tapCompleted) {
            // Follows the order of play for a completing merge: the countdown from 5 to 4 comes
            // first, then the tile leaves the board, and only then is the merge scored.
            rig.state.DecrementMerges();
            ClearCell(board.LvlDtl[4]);
        } else {
            // Three slices, so the tile is not full and stays on the board.
            board.LvlDtl[4].HID[LH::IdxHISliceMask] = 0b000111;
        }
        const std::vector<JSHexData> sides{board.LvlDtl[5]};
        // Two bits set, for the two slices that tile 5 gave away.
        const std::vector<std::uint8_t> masks{0b000110};
        rig.state.UpdateGameState(board.LvlDtl[4], sides, masks);

        // Points go to CurrLevelScore in a replay and to OpenLevelScore otherwise; the other one
        // must stay at 0.
        const int& scored = r.replay ? rig.Data().CurrLevelScore : rig.Data().OpenLevelScore;
        const int& untouched = r.replay ? rig.Data().OpenLevelScore : rig.Data().CurrLevelScore;
        EXPECT_EQ(scored, r.points) << "completed " << r.tapCompleted << " replay " << r.replay;
        EXPECT_EQ(untouched, 0);
        EXPECT_EQ(rig.Data().CurrLevel, r.replay ? 3 : 10) << "the level is not complete";
        EXPECT_EQ(rig.scoreScreen.shows, 0);
        EXPECT_EQ(rig.store.held->OpenLevelScore, rig.Data().OpenLevelScore);
    }
}

TEST(GameStateLevelTest, ALevelIsCompleteWhenNoFilledCellHoldsASlice) {
    StateRig rig;
    rig.state.Initialize();
    JSLvlData& board = rig.Board();
    // Leaves tile 0 as the only one with slices, which alone keeps the level incomplete.
    for (std::size_t i = 1; i < board.LvlDtl.size(); ++i) EmptyTile(board.LvlDtl[i]);
    EXPECT_FALSE(rig.state.IsLevelComplete());
    board.LvlDtl[0].HOD[LH::IdxHOFill] = 0;  // a slice left in a cell that is no longer there
    EXPECT_TRUE(rig.state.IsLevelComplete());
}

TEST(GameStateLevelTest, FinishingTheLastLevelThenNewLevelsArrive) {
    StateRig rig;
    StartOn(rig, 500, 500);
    EXPECT_FALSE(rig.Data().IsLastLvlComplete) << "the last level itself is not past the end";
    rig.Data().Merges = 1;
    FinishLevel(rig);

    // Both numbers go one past the last level, and the record notes which level was last, so a
    // later start can tell whether levels were added.
    EXPECT_EQ(rig.Data().CurrLevel, 501);
    EXPECT_EQ(rig.Data().OpenLevel, 501);
    EXPECT_TRUE(rig.Data().IsLastLvlComplete);
    EXPECT_EQ(rig.Data().PrevLastLvlNo, 500);
    EXPECT_TRUE(rig.state.IsCurrLvlPastEnd());
    EXPECT_EQ(rig.Board().Header(LH::IdxLDLvlNo), 1) << "past the end the board wraps";
    EXPECT_TRUE(rig.store.held->IsLastLvlComplete);

    // Starting again with the same number of levels keeps the player past the end.
    StateRig sameGame(LH::DefaultMaxLvl, rig.store.held);
    sameGame.state.Initialize();
    EXPECT_TRUE(sameGame.state.IsCurrLvlPastEnd());

    // This game has 520 levels, more than the recorded 500. Start-up therefore clears the mark,
    // replaces the wrapped board with the real level 501 and saves the result.
    StateRig update(520, rig.store.held);
    update.state.Initialize();
    EXPECT_FALSE(update.Data().IsLastLvlComplete);
    EXPECT_EQ(update.Data().PrevLastLvlNo, 0);
    EXPECT_FALSE(update.state.IsCurrLvlPastEnd());
    EXPECT_EQ(update.Data().CurrLevel, 501);
    EXPECT_TRUE(SameBytes(update.Board(), FixtureBoard(501)));
    EXPECT_EQ(update.Data().Merges, FixtureMerges(501));
    // Reading through an empty optional is undefined, so the test stops here if nothing was saved.
    ASSERT_TRUE(update.store.held.has_value());
    EXPECT_FALSE(update.store.held->IsLastLvlComplete);
    EXPECT_EQ(update.store.held->Merges, FixtureMerges(501));
}

TEST(GameStateLevelTest, ChoosingALockedLevelReloadsTheCurrentOne) {
    StateRig rig;
    StartOn(rig, 5, 5);
    // Changes the board and adds a snapshot, so that a reload can be told from a call that does
    // nothing.
    EmptyTile(rig.Board().LvlDtl[0]);
    rig.state.PushUndo(rig.Board());
    rig.Data().CurrLevelPlaying = true;
    const int syncsBefore = rig.hud.syncMerges;
    // Level 9 is above OpenLevel 5, so the choice is refused and level 5 starts over, with its
    // merges shown again.
    rig.state.LoadLevelNo(9);

    EXPECT_EQ(rig.Data().CurrLevel, 5);
    EXPECT_TRUE(SameBytes(rig.Board(), FixtureBoard(5)));
    EXPECT_TRUE(rig.Data().UndoStack->empty());
    EXPECT_TRUE(rig.Data().CurrLevelPlaying) << "only a level change clears the playing mark";
    EXPECT_EQ(rig.hud.syncMerges, syncsBefore + 1);
}

TEST(GameStateLevelTest, ChoosingAnOpenLevel) {
    StateRig rig;
    StartOn(rig, 10, 10);
    rig.Data().CurrLevelPlaying = true;
    rig.Data().CurrLevelScore = 12;
    rig.Data().OpenLevelScore = 8;
    rig.Data().NoReward = true;

    const int savesBefore = rig.store.saves;
    rig.state.LoadLevelNo(3);
    EXPECT_EQ(rig.Data().CurrLevel, 3);
    EXPECT_FALSE(rig.Data().CurrLevelPlaying);
    EXPECT_EQ(rig.Data().CurrLevelScore, 0);
    EXPECT_EQ(rig.Data().OpenLevelScore, 8) << "a replay keeps the open level's score";
    EXPECT_TRUE(rig.Data().NoReward);
    EXPECT_EQ(rig.store.saves, savesBefore + 1) << "the replay board itself is not saved";

    // Loading a replay board again writes nothing, so the count does not move.
    rig.state.LoadLevel(true);
    EXPECT_EQ(rig.store.saves, savesBefore + 1);

    rig.state.LoadLevelNo(10);
    // Going back to the open level starts it afresh: its score and the NoReward mark are both
    // cleared, which the replay left alone.
    EXPECT_EQ(rig.Data().OpenLevelScore, 0);
    EXPECT_FALSE(rig.Data().NoReward);
    // Two more saves than before: one for the change of level and one for the open level's board,
    // which is saved where a replay board is not.
    EXPECT_EQ(rig.store.saves, savesBefore + 3);
}

TEST(GameStateLevelTest, RestartingALevel) {
    // Restarting clears OpenLevelScore only when the open level itself is played; in a replay its
    // 8 points stay. CurrLevelScore, NoReward and the playing mark survive in both cases, unlike
    // when LoadLevelNo moves to the open level.
    for (bool replay : {false, true}) {
        StateRig rig;
        StartOn(rig, 10, replay ? 3 : 10);
        rig.Data().CurrLevelPlaying = true;
        rig.Data().NoReward = true;
        rig.Data().CurrLevelScore = 6;
        rig.Data().OpenLevelScore = 8;
        EmptyTile(rig.Board().LvlDtl[0]);
        rig.state.PushUndo(rig.Board());
        const int savesBefore = rig.store.saves;
        rig.state.ReloadLevel();

        EXPECT_TRUE(SameBytes(rig.Board(), FixtureBoard(replay ? 3 : 10)));
        EXPECT_TRUE(rig.Data().UndoStack->empty());
        EXPECT_EQ(rig.Data().OpenLevelScore, replay ? 8 : 0);
        EXPECT_EQ(rig.Data().CurrLevelScore, 6);
        EXPECT_TRUE(rig.Data().NoReward);
        EXPECT_TRUE(rig.Data().CurrLevelPlaying);
        // One save either way, so restarting a replay is written too.
        EXPECT_EQ(rig.store.saves, savesBefore + 1);
    }
}

TEST(GameStatePacksTest, AStartWithAPackMissingNamesIt) {
    // Initialize checks the packs up front, so one far beyond the first level stops the start just
    // as pack 1 does.
    for (int pack : {1, 20, 37}) {
        StateRig rig;
        rig.resources.Remove(LH::PackPath(pack));
        // A try block instead of EXPECT_THROW, because the message has to name the missing pack.
        try {
            rig.state.Initialize();
            ADD_FAILURE() << "pack " << pack << " missing, yet the game started";
        } catch (const LevelDataError& e) {
            EXPECT_EQ(std::string(e.what()), "level pack " + LH::PackPath(pack) + " is missing");
        }
        EXPECT_FALSE(rig.store.held.has_value()) << "nothing is written before the check";
    }
    // A pack holds five levels, so 20 / 5 = 4 packs are needed and losing the fifth does no harm.
    StateRig fewer(20);  // a game of 20 levels needs packs 1 to 4 only
    fewer.resources.Remove(LH::PackPath(5));
    EXPECT_NO_THROW(fewer.state.Initialize());
}

TEST(GameStatePacksTest, ANextLevelThatDoesNotReadLeavesTheGameInStepWithItsFile) {
    StateRig rig;
    StartOn(rig, 5, 5);
    // Replaced only after the start, whose check has already passed, so the damage first shows
    // when the finished level 5 asks for level 6.
    rig.resources.Put(LH::PackPath(2), "{'Levels': [");  // levels 6 to 10, damaged mid-game
    rig.Data().Score = 40;
    FinishLevel(rig);

    const GameStateData& d = rig.Data();
    // The move to level 6 is given up as a whole: level numbers and score stay as they were, and
    // no score screen appears.
    EXPECT_EQ(d.CurrLevel, 5);
    EXPECT_EQ(d.OpenLevel, 5);
    EXPECT_EQ(d.Score, 40);
    EXPECT_EQ(rig.scoreScreen.shows, 0);
    ASSERT_TRUE(rig.store.held.has_value());
    EXPECT_EQ(rig.store.held->CurrLevel, 5);
    // The won board is what gets saved, so memory and store agree and the win is not lost.
    EXPECT_TRUE(SameBytes(rig.store.held->CurrLevelData, rig.Board()));
    ASSERT_EQ(rig.analytics.exceptions.size(), 1u);
    EXPECT_EQ(rig.analytics.exceptions[0].first, "GameState.LoadLevel");
    EXPECT_NE(rig.analytics.exceptions[0].second.find(LH::PackPath(2)), std::string::npos);
    EXPECT_EQ(rig.notice.shown,
              std::vector<std::string>{"Level 6 can't be loaded: the game's files are damaged"});

    // Started again with the pack sound, the game moves on from the won board.
    StateRig after(LH::DefaultMaxLvl, rig.store.held);
    after.state.Initialize();
    EXPECT_EQ(after.Data().CurrLevel, 6);
    EXPECT_EQ(after.Data().OpenLevel, 6);
}

}  // namespace
}  // namespace qv::test
