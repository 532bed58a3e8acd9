// Merges, coins, tool stocks, undo snapshots and the buttons that follow them.

#include <gtest/gtest.h>

#include "StateTestSupport.h"

namespace qv::test {
namespace {

class GameStateEconomyTest : public testing::Test {
  protected:
    void SetUp() override { rig.state.Initialize(); }
    StateRig rig;
};

TEST_F(GameStateEconomyTest, MergesLeftTravelWithTheBoardAndItsSnapshots) {
    ASSERT_EQ(rig.Data().Merges, 4);
    rig.state.SetMergesCoins(300, 0, false);
    EXPECT_EQ(rig.Data().Merges, 304);
    // The board header keeps the merges in one byte, so it holds min(304, 255) = 255 while the
    // record keeps the full 304. Plain truncation would give 304 - 256 = 48.
    EXPECT_EQ(rig.Board().Header(LH::IdxLDLvlMerges), 255);
    EXPECT_EQ(rig.store.held->Merges, 304);
    EXPECT_TRUE(rig.hud.animMerges.empty());

    // The snapshot carries the merges only through its header byte, here 255.
    rig.state.PushUndo(rig.Board());
    rig.state.DecrementMerges();
    EXPECT_EQ(rig.Data().Merges, 303);
    EXPECT_EQ(rig.Board().Header(LH::IdxLDLvlMerges), 255) << "never wraps to a small count";

    rig.state.UndoLevelData();
    // Undo takes the merges from the restored header, so a count above 255 comes back as 255 and
    // not as the 304 it was at the push.
    EXPECT_EQ(rig.Data().Merges, 255);
    EXPECT_EQ(rig.store.held->Merges, 255);
}

TEST_F(GameStateEconomyTest, BuyingMergesPaysAndAnimates) {
    // Counted before the call so that the check measures this purchase alone.
    const int coinSyncs = rig.hud.syncCoins;
    // Both amounts are added to what is there: 4 + 5 = 9 merges and 500 - 100 = 400 coins, so a
    // price is passed as a negative number. The flag asks for the animation.
    rig.state.SetMergesCoins(5, -100, true);
    EXPECT_EQ(rig.Data().Merges, 9);
    EXPECT_EQ(rig.Board().Header(LH::IdxLDLvlMerges), 9);
    EXPECT_EQ(rig.Data().Coins, 400);
    EXPECT_EQ(rig.hud.syncCoins, coinSyncs + 1);
    // The animation receives the new total, 9, not the 5 that were bought.
    EXPECT_EQ(rig.hud.animMerges, std::vector<int>{9});

    const int mergeSyncs = rig.hud.syncMerges;
    rig.state.DecrementMerges();
    EXPECT_EQ(rig.Data().Merges, 8);
    // The header byte has to follow every countdown, since a later snapshot takes its merges from
    // there.
    EXPECT_EQ(rig.Board().Header(LH::IdxLDLvlMerges), 8);
    EXPECT_EQ(rig.hud.syncMerges, mergeSyncs + 1);
    EXPECT_EQ(rig.store.held->Merges, 8);
}

TEST_F(GameStateEconomyTest, DeductionsStopAtZero) {
    rig.Data().Coins = 30;
    rig.Data().ToolPaintCnt = 1;
    // 30 - 49 would be -19; the purse stops at 0 instead, and that 0 is what gets saved.
    rig.state.DecrementCoins(49);
    EXPECT_EQ(rig.Data().Coins, 0);
    EXPECT_EQ(rig.store.held->Coins, 0);
    EXPECT_EQ(rig.hud.syncCoins, 1);

    rig.state.DecrementToolPaintCnt();
    // The second call finds the stock already at 0 and must leave it there.
    rig.state.DecrementToolPaintCnt();
    rig.state.DecrementToolRevealCnt();
    rig.state.DecrementToolRotateCnt();
    EXPECT_EQ(rig.Data().ToolPaintCnt, 0);
    EXPECT_EQ(rig.Data().ToolRevealCnt, 0);
    EXPECT_EQ(rig.Data().ToolRotateCnt, 0);
    // One sync for each of the four calls, including the second paint call, which had nothing left
    // to deduct.
    EXPECT_EQ(rig.hud.syncToolCnt, 4);
}

TEST_F(GameStateEconomyTest, ToolUsageIsCountedAndReported) {
    // The third flag is true in both calls, so paint reaches 2, while reveal and rotate are each
    // counted once.
    rig.state.IncrementToolsUsage(true, false, true);
    rig.state.IncrementToolsUsage(false, true, true);
    EXPECT_EQ(rig.Data().ToolRevealUsageCnt, 1);
    EXPECT_EQ(rig.Data().ToolRotateUsageCnt, 1);
    EXPECT_EQ(rig.Data().ToolPaintUsageCnt, 2);
    ASSERT_EQ(rig.analytics.tools.size(), 2u);
    // The reports hold 1 and then 2, so each carries the counts as they stood after its own call.
    EXPECT_EQ(rig.analytics.tools[0].ToolPaintUsageCnt, 1);
    EXPECT_EQ(rig.analytics.tools[1].ToolPaintUsageCnt, 2);
    EXPECT_EQ(rig.store.held->ToolPaintUsageCnt, 2);
}

TEST_F(GameStateEconomyTest, ToolGroupsByLevel) {
    struct Row {
        int level;
        bool reveal, rotate, paint;
    };
    std::vector<Row> rows;
    // Levels 1 to 35 are checked one by one and later levels by sample. The groups do not simply
    // add up with the level: 70 shows all three, 71 drops back to reveal alone.
    for (int lvl = 1; lvl <= 25; ++lvl) rows.push_back({lvl, false, false, false});
    for (int lvl = 26; lvl <= 35; ++lvl) rows.push_back({lvl, true, false, false});
    for (const Row& r :
         {Row{36, true, true, false}, Row{45, true, true, false}, Row{46, true, true, true},
          Row{70, true, true, true}, Row{71, true, false, false}, Row{76, true, true, false},
          Row{96, true, false, false}, Row{117, true, true, false}, Row{250, true, true, true},
          Row{251, true, true, false}, Row{500, true, true, true}})
        rows.push_back(r);

    for (const Row& r : rows) {
        // Only the level number changes and no board is loaded, so the groups shown here depend on
        // the number alone.
        rig.Data().CurrLevel = r.level;
        rig.state.UpdateToolBtnState();
        EXPECT_EQ(rig.buttons.groups[ToolGroup::Reveal], r.reveal) << "level " << r.level;
        EXPECT_EQ(rig.buttons.groups[ToolGroup::Rotate], r.rotate) << "level " << r.level;
        EXPECT_EQ(rig.buttons.groups[ToolGroup::Paint], r.paint) << "level " << r.level;
        EXPECT_TRUE(rig.buttons.shown[StateButton::Undo]);
        EXPECT_TRUE(rig.buttons.shown[StateButton::Refresh]);
    }
}

TEST_F(GameStateEconomyTest, PastTheLastLevelToolsUndoAndRestartHide) {
    // The same three values that finishing level 500 leaves in the record. Level 500 itself still
    // shows all three groups; one level further everything hides.
    rig.Data().CurrLevel = 501;
    rig.Data().IsLastLvlComplete = true;
    rig.Data().PrevLastLvlNo = 500;
    rig.state.UpdateToolBtnState();
    EXPECT_FALSE(rig.buttons.groups[ToolGroup::Reveal]);
    EXPECT_FALSE(rig.buttons.groups[ToolGroup::Rotate]);
    EXPECT_FALSE(rig.buttons.groups[ToolGroup::Paint]);
    EXPECT_FALSE(rig.buttons.shown[StateButton::Undo]);
    EXPECT_FALSE(rig.buttons.shown[StateButton::Refresh]);
}

// The board keeps one uncovered tile with the colours given (0: none) and one covered tile or
// none; the paint colour buttons follow the colours a tile could be painted away from.
TEST_F(GameStateEconomyTest, ToolButtonsFollowTheBoard) {
    // colours is a bit mask, one bit per colour. A paint button goes off only when its own colour
    // is the sole one on the uncovered tile: mask 1 turns off paint 1, but 1 | 2 leaves it on,
    // because the slices of colour 2 can still be painted.
    struct Row {
        std::uint8_t colours;
        bool covered;
        bool reveal, rotate, paint, paint1, paint2, paint3;
    };
    for (const Row& r : {Row{1, false, false, true, true, false, true, true},
                         Row{2, false, false, true, true, true, false, true},
                         Row{4, false, false, true, true, true, true, false},
                         Row{8, false, false, true, true, true, true, true},
                         Row{1 | 2, true, true, true, true, true, true, true},
                         Row{0, true, true, false, false, false, false, false}}) {
        // A new rig for each row, because the last row checks that a button was never set, and
        // earlier rows would have set it.
        StateRig fresh;
        fresh.state.Initialize();
        JSLvlData& board = fresh.Board();
        for (JSHexData& cell : board.LvlDtl) ClearCell(cell);
        board.LvlDtl[0] = FixtureCell(0, 0);
        // In the last row this covered tile is the only one on the board. Rotate and paint stay
        // off there although its mask holds two colours, and only reveal has something to work on.
        board.LvlDtl[0].HID[LH::IdxHISliceClrs] = 8 | 4;  // covered colours do not count
        board.LvlDtl[0].HID[LH::IdxHIProperties] |= LH::BitHIPropCover;
        if (!r.covered) ClearCell(board.LvlDtl[0]);
        if (r.colours != 0) {
            board.LvlDtl[1] = FixtureCell(0, 1);
            board.LvlDtl[1].HID[LH::IdxHISliceClrs] = r.colours;
        }
        fresh.state.UpdateToolBtnState();

        auto& on = fresh.buttons.enabled;
        const int c = r.colours;
        EXPECT_EQ(on[StateButton::ToolReveal], r.reveal) << "colours " << c;
        EXPECT_EQ(on[StateButton::ToolRotate], r.rotate) << "colours " << c;
        EXPECT_EQ(on[StateButton::ToolPaint], r.paint) << "colours " << c;
        if (r.paint) {
            EXPECT_EQ(on[StateButton::ToolPaint1], r.paint1) << "colours " << c;
            EXPECT_EQ(on[StateButton::ToolPaint2], r.paint2) << "colours " << c;
            EXPECT_EQ(on[StateButton::ToolPaint3], r.paint3) << "colours " << c;
        } else {
            // contains tells a button that was never touched from one that was switched off.
            EXPECT_FALSE(on.contains(StateButton::ToolPaint1)) << "left as they were";
        }
    }
}

TEST_F(GameStateEconomyTest, UndoSnapshots) {
    EXPECT_EQ(rig.state.PeekUndo(), nullptr);
    const int savesBefore = rig.store.saves;
    EXPECT_FALSE(rig.state.PopUndo().has_value());
    EXPECT_EQ(rig.store.saves, savesBefore) << "popping nothing changes nothing";
    rig.state.UpdateUndoBtnState();
    EXPECT_FALSE(rig.buttons.enabled[StateButton::Undo]);

    const JSLvlData start = rig.Board();
    rig.state.PushUndo(rig.Board());
    EXPECT_TRUE(rig.buttons.enabled[StateButton::Undo]);
    EXPECT_EQ(rig.store.held->UndoStack->size(), 1u);
    // The live board changes after the push. The snapshot has to be a copy of its own, or undoing
    // would bring back the changed board.
    EmptyTile(rig.Board().LvlDtl[0]);
    // Also changes the merges in the board header, so the later undo has to restore the count as
    // well as the tiles.
    rig.state.DecrementMerges();
    const JSLvlData afterMove = rig.Board();
    rig.state.PushUndo(rig.Board());
    EmptyTile(rig.Board().LvlDtl[1]);
    ASSERT_NE(rig.state.PeekUndo(), nullptr);
    EXPECT_TRUE(SameBytes(*rig.state.PeekUndo(), afterMove)) << "a snapshot is not the live board";

    // Popping hands back the newest snapshot, switches nothing off while one is left, and saves
    // the shorter stack.
    std::optional<JSLvlData> top = rig.state.PopUndo();
    ASSERT_TRUE(top.has_value());
    EXPECT_TRUE(SameBytes(*top, afterMove));
    EXPECT_TRUE(rig.buttons.enabled[StateButton::Undo]);
    EXPECT_EQ(rig.store.held->UndoStack->size(), 1u);

    // The remaining snapshot is the starting board. Putting it back restores tiles and merges
    // together, and the emptied stack turns the button off.
    rig.state.UndoLevelData();
    EXPECT_TRUE(SameBytes(rig.Board(), start));
    EXPECT_EQ(rig.Data().Merges, FixtureMerges(1));
    EXPECT_FALSE(rig.buttons.enabled[StateButton::Undo]);
    EXPECT_TRUE(SameBytes(rig.store.held->CurrLevelData, start));
    EXPECT_TRUE(rig.store.held->UndoStack->empty());
}

TEST_F(GameStateEconomyTest, TheUndoStackKeepsItsNewestSnapshots) {
    const std::size_t most = GameStateData::MaxUndoSnapshots;
    // Runs from 0 to most inclusive, one push more than the stack holds. Each board carries its
    // number in the header, modulo 256 because that field is one byte, so the survivors can be
    // told apart.
    for (std::size_t i = 0; i <= most; ++i) {
        rig.Board().LvlHdr[LH::IdxLDLvlNo] = static_cast<std::uint8_t>(i % 256);
        rig.state.PushUndo(rig.Board());
    }
    ASSERT_EQ(rig.Data().UndoStack->size(), most);
    EXPECT_EQ(rig.Data().UndoStack->front().Header(LH::IdxLDLvlNo), 1) << "the oldest went";
    EXPECT_EQ(rig.state.PeekUndo()->Header(LH::IdxLDLvlNo), most % 256);
    EXPECT_EQ(rig.store.held->UndoStack->size(), most);
}

TEST(GameStateCloneTest, CopiesBytesAndLeavesSceneHandlesEmpty) {
    int drawn = 0;
    JSLvlData board = FixtureBoard(2);
    // The address of a local int serves only as a non-null marker and is not read through.
    // SameBytes still holds after the clone drops both handles, so it does not compare them.
    board.LvlDtl[0].HOGO = reinterpret_cast<Node*>(&drawn);
    board.LvlDtl[0].HIGO = reinterpret_cast<Node*>(&drawn);
    const JSLvlData copy = GameState::CloneLvlData(board);
    EXPECT_TRUE(SameBytes(copy, board));
    EXPECT_EQ(copy.LvlDtl[0].HOGO, nullptr);
    EXPECT_EQ(copy.LvlDtl[0].HIGO, nullptr);
}

}  // namespace
}  // namespace qv::test
