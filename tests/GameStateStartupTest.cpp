// Start-up: the first-start record, adopting a saved record, and mending what a file left behind.

#include <gtest/gtest.h>

#include "StateTestSupport.h"

namespace qv::test {
namespace {

TEST(GameStateStartupTest, FirstStartBuildsAndSavesTheStartingRecord) {
    StateRig rig;
    rig.state.Initialize();

    const GameStateData& d = rig.Data();
    EXPECT_EQ(d.Coins, 500);
    EXPECT_EQ(d.CurrLevel, 1);
    EXPECT_EQ(d.OpenLevel, 1);
    EXPECT_EQ(d.Merges, FixtureMerges(1));
    EXPECT_EQ(d.Merges, rig.Board().Header(LH::IdxLDLvlMerges));
    EXPECT_TRUE(SameBytes(rig.Board(), FixtureBoard(1)));
    ASSERT_TRUE(d.UndoStack.has_value());
    EXPECT_TRUE(d.UndoStack->empty());
    EXPECT_EQ(d.RatingAttempts, 1);
    EXPECT_EQ(d.RatingDownCntr, 20);

    EXPECT_EQ(rig.store.saves, 1);
    ASSERT_TRUE(rig.store.held.has_value());
    EXPECT_EQ(rig.store.held->Coins, 500);
    EXPECT_EQ(rig.store.held->Merges, FixtureMerges(1));
    EXPECT_EQ(rig.hud.syncMerges, 1);
    EXPECT_TRUE(rig.log.lines.empty());
}

// A level played on, then the game closed and started again with the same file.
TEST(GameStateStartupTest, ALevelLeftMidwayComesBackAsSaved) {
    StateRig before;
    before.state.Initialize();
    before.Data().OpenLevel = 10;
    before.state.LoadLevelNo(3);
    before.state.PushUndo(before.Board());
    JSLvlData moved = before.Board();
    moved.LvlHdr[LH::IdxLDLvlMerges] = 2;
    EmptyTile(moved.LvlDtl[4]);
    before.state.SaveState(moved, true);

    StateRig after(LH::DefaultMaxLvl, before.store.held);
    after.state.Initialize();
    EXPECT_EQ(after.Data().CurrLevel, 3);
    EXPECT_TRUE(SameBytes(after.Board(), moved));
    EXPECT_EQ(after.Data().Merges, 2);
    ASSERT_EQ(after.Data().UndoStack->size(), 1u);
    EXPECT_TRUE(SameBytes(after.Data().UndoStack->back(), FixtureBoard(3)));
    EXPECT_EQ(after.store.saves, 0) << "a sound file is not rewritten at start";
}

TEST(GameStateStartupTest, AnUntouchedLevelGivesWayToTheOpenLevel) {
    StateRig before;
    before.state.Initialize();
    before.Data().OpenLevel = 10;
    before.state.LoadLevelNo(3);
    before.state.PushUndo(before.Board());  // a tool use: undoable, but not a played move

    StateRig after(LH::DefaultMaxLvl, before.store.held);
    after.state.Initialize();
    EXPECT_EQ(after.Data().CurrLevel, 10);
    EXPECT_TRUE(SameBytes(after.Board(), FixtureBoard(10)));
    EXPECT_EQ(after.Data().Merges, FixtureMerges(10));
    EXPECT_TRUE(after.Data().UndoStack->empty())
        << "level 3's snapshot must not undo onto level 10";
}

TEST(GameStateStartupTest, ANullUndoStackBecomesAnEmptyOne) {
    GameStateData saved;
    saved.CurrLevelData = FixtureBoard(1);
    saved.UndoStack.reset();
    StateRig rig(LH::DefaultMaxLvl, saved);
    rig.state.Initialize();

    ASSERT_TRUE(rig.Data().UndoStack.has_value());
    EXPECT_TRUE(rig.Data().UndoStack->empty());
    EXPECT_EQ(rig.state.PeekUndo(), nullptr);
    rig.state.PushUndo(rig.Board());
    EXPECT_NE(rig.state.PeekUndo(), nullptr);
}

TEST(GameStateStartupTest, AnUnreadableFileIsKeptAsideAndTheFirstStartSaved) {
    StateRig rig;
    rig.store.unreadable = true;
    rig.state.Initialize();

    EXPECT_EQ(rig.store.keptAside, 1);
    EXPECT_EQ(rig.store.saves, 1);
    ASSERT_TRUE(rig.store.held.has_value());
    EXPECT_EQ(rig.store.held->Coins, 500);
    EXPECT_EQ(rig.store.held->CurrLevel, 1);
    EXPECT_EQ(rig.Data().Coins, 500);
    EXPECT_TRUE(rig.analytics.exceptions.empty()) << "an unreadable file is no crash";
}

struct BoardDamage {
    const char* name;
    void (*damage)(JSLvlData&);
    const char* logged;  ///< part of the fault the log line must name
};

class GameStateDamagedBoardTest : public testing::TestWithParam<BoardDamage> {};

// The saved live board and one of two snapshots are damaged the same way; the sound snapshot stays.
TEST_P(GameStateDamagedBoardTest, NeverReachesTheBoard) {
    GameStateData saved;
    saved.CurrLevel = saved.OpenLevel = 7;
    saved.CurrLevelPlaying = true;
    saved.CurrLevelData = FixtureBoard(7);
    GetParam().damage(saved.CurrLevelData);
    JSLvlData soundSnapshot = FixtureBoard(7);
    EmptyTile(soundSnapshot.LvlDtl[2]);
    JSLvlData damagedSnapshot = FixtureBoard(7);
    GetParam().damage(damagedSnapshot);
    saved.UndoStack = std::vector<JSLvlData>{soundSnapshot, damagedSnapshot};

    StateRig rig(LH::DefaultMaxLvl, saved);
    rig.state.Initialize();

    EXPECT_TRUE(SameBytes(rig.Board(), FixtureBoard(7)));
    EXPECT_EQ(rig.Data().Merges, FixtureMerges(7));
    ASSERT_EQ(rig.Data().UndoStack->size(), 1u);
    EXPECT_TRUE(SameBytes(rig.Data().UndoStack->back(), soundSnapshot));
    ASSERT_EQ(rig.log.lines.size(), 2u);  // one line for each thing mended
    EXPECT_NE(rig.log.lines[0].find(GetParam().logged), std::string::npos) << rig.log.lines[0];
    EXPECT_NE(rig.log.lines[1].find("1 undo snapshot"), std::string::npos) << rig.log.lines[1];
    ASSERT_TRUE(rig.store.held.has_value());
    EXPECT_TRUE(SameBytes(rig.store.held->CurrLevelData, FixtureBoard(7))) << "repair is saved";
    EXPECT_EQ(rig.store.held->UndoStack->size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    GameStateBoardFaults, GameStateDamagedBoardTest,
    testing::Values(
        BoardDamage{"ShortHeader", [](JSLvlData& b) { b.LvlHdr.resize(4); }, "header has 4 bytes"},
        BoardDamage{"MissingCell", [](JSLvlData& b) { b.LvlDtl.pop_back(); }, "cell list has 8"},
        BoardDamage{"ShortInner", [](JSLvlData& b) { b.LvlDtl[3].HID.resize(5); }, "5 inner bytes"},
        BoardDamage{"ShortOuter", [](JSLvlData& b) { b.LvlDtl[0].HOD.resize(3); }, "3 outer bytes"},
        BoardDamage{"MaskAbove63", [](JSLvlData& b) { b.LvlDtl[5].HID[LH::IdxHISliceMask] = 64; },
                    "slice mask 64"},
        // Larger than the game draws, though every cell is there.
        BoardDamage{"TooManyRows",
                    [](JSLvlData& b) {
                        b.LvlHdr[LH::IdxLDLvlRows] = LH::MaxBoardRows + 1;
                        b.LvlDtl.resize((LH::MaxBoardRows + 1) * 3, b.LvlDtl[0]);
                    },
                    "board of 17 x 3"},
        BoardDamage{"TooManyCols",
                    [](JSLvlData& b) {
                        b.LvlHdr[LH::IdxLDLvlRows] = 1;
                        b.LvlHdr[LH::IdxLDLvlCols] = 255;
                        b.LvlDtl.resize(255, b.LvlDtl[0]);
                    },
                    "board of 1 x 255"},
        // A board with nothing on it would be won at once, a free level with its score.
        BoardDamage{"NoCellsAtAll",
                    [](JSLvlData& b) {
                        b.LvlHdr[LH::IdxLDLvlRows] = b.LvlHdr[LH::IdxLDLvlCols] = 0;
                        b.LvlDtl.clear();
                    },
                    "no cell is part of the board"},
        BoardDamage{"NoBoardCell",
                    [](JSLvlData& b) {
                        for (JSHexData& cell : b.LvlDtl) ClearCell(cell);
                    },
                    "no cell is part of the board"},
        BoardDamage{"SliceOfColour3", [](JSLvlData& b) { b.LvlDtl[4].HID[LH::IdxHISlice1Clr] = 3; },
                    "slice of colour 3 in place 1"},
        BoardDamage{"SliceOfNoColour",
                    [](JSLvlData& b) {
                        b.LvlDtl[2].HID[LH::IdxHISliceMask] = 0b100001;  // place 6 holds a slice
                    },
                    "slice of colour 0 in place 6"}),
    [](const testing::TestParamInfo<BoardDamage>& info) { return std::string(info.param.name); });

TEST(GameStateStartupTest, AnUndoSnapshotLargerThanAnyShippedLevelIsDropped) {
    // A board one row taller than any shipped level, sound in every other way.
    auto taller = [](int level) {
        JSLvlData b = FixtureBoard(level);
        const std::size_t cols = b.LvlHdr[LH::IdxLDLvlCols];
        b.LvlHdr[LH::IdxLDLvlRows] = LH::LargestShippedRows + 1;
        b.LvlDtl.resize((LH::LargestShippedRows + 1) * cols, b.LvlDtl[0]);
        return b;
    };
    GameStateData saved;
    saved.CurrLevel = saved.OpenLevel = 7;
    saved.CurrLevelPlaying = true;
    saved.CurrLevelData = taller(7);
    saved.UndoStack = std::vector<JSLvlData>{FixtureBoard(7), taller(7)};

    StateRig rig(LH::DefaultMaxLvl, saved);
    rig.state.Initialize();

    EXPECT_TRUE(SameBytes(rig.Board(), saved.CurrLevelData)) << "a live board may be that large";
    ASSERT_EQ(rig.Data().UndoStack->size(), 1u);
    EXPECT_TRUE(SameBytes(rig.Data().UndoStack->back(), FixtureBoard(7)));
    ASSERT_EQ(rig.log.lines.size(), 1u);
    EXPECT_NE(rig.log.lines[0].find("larger than any shipped level"), std::string::npos)
        << rig.log.lines[0];
}

TEST(GameStateStartupTest, ACloudRecordIsMendedLikeAFile) {
    StateRig rig;
    rig.state.Initialize();
    GameStateData cloud;
    cloud.CurrLevel = cloud.OpenLevel = 12;
    cloud.Coins = 80;
    cloud.CurrLevelData = FixtureBoard(12);
    cloud.CurrLevelData.LvlDtl.pop_back();
    cloud.UndoStack.reset();
    rig.state.SaveState(cloud);

    EXPECT_EQ(rig.Data().Coins, 80);
    EXPECT_TRUE(SameBytes(rig.Board(), FixtureBoard(12)));
    ASSERT_TRUE(rig.Data().UndoStack.has_value());
    EXPECT_EQ(rig.log.lines.size(), 1u);
    EXPECT_EQ(rig.store.held->Coins, 80);
}

}  // namespace
}  // namespace qv::test
