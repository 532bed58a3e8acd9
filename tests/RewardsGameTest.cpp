/*
 * Plays the daily gift and the two offer panels through whole headless games. A test hands StartOn
 * an edit of the save and a clock time, sends script lines through Run, then checks live panels
 * through Refs and the written save through Saved. The temporary folder carries the state along: a
 * first game writes it, the edit rewrites it, and a second game plays on from it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "app/GameDump.h"
#include "app/HeadlessGame.h"
#include "app/ScriptRunner.h"
#include "rewards/PanelDailyGift.h"
#include "rewards/PanelOutOfCoins.h"
#include "rewards/PanelOutOfMerges.h"
#include "shell/HUDButtons.h"
#include "shell/Manager.h"
#include "state/GameStateFile.h"

namespace qv {
namespace {

DateTime At(int y, int mo, int d, int h, int mi) {
    return DateTime::FromCivil({y, mo, d, h, mi, 0}, DateTime::KindLocal);
}

/// The whole game started on a save that a first run wrote and the test then changed, with the
/// device's clock set; driven by script lines as the headless runner is.
class RewardsGameTest : public ::testing::Test {
  protected:
    // Two games run here in turn on one folder. The first sits in its own block so that it is
    // destroyed before the save is loaded and changed, and it keeps the default clock and adverts;
    // the second gets the test's. `ads` is read here, so a test sets it before calling.
    void StartOn(const std::function<void(GameStateData&)>& change, DateTime now) {
        {
            HeadlessOptions o;
            o.dataDir = folder.path;
            HeadlessGame first(o);
            first.Start();
        }
        GameStateFile file(folder.path);
        GameStateData d = file.Load();
        change(d);
        file.Save(d);
        HeadlessOptions o;
        o.dataDir = folder.path;
        o.clock = now;
        o.ads = ads;
        game = std::make_unique<HeadlessGame>(o);
        game->Start();
        // A returning player comes in through the entry screen.
        if (GameStateFile(folder.path).Load().Score > 0) {
            // Depends on the score on disk: the tests that set 120 come this way, while a save
            // with Score 0 skips the button press and the wait for play to begin.
            Run("wait 1.5\npress BTNPLAYNEXTLEVEL");
            ASSERT_TRUE(RunUntil([this] { return IsPlaying(); }));
        }
    }
    bool IsPlaying() { return DumpGame(game->Game()).at("playing").get<bool>(); }
    /// Frames until `done` holds, for at most five seconds; false when it never did.
    bool RunUntil(const std::function<bool()>& done) {
        // The limit of 300 frames is five seconds at 60 frames a second. The condition is asked
        // before each frame and once more after the last, so it costs no frame when it already
        // holds, and what frame 300 brings about still counts.
        for (int i = 0; i < 300; ++i) {
            if (done()) return true;
            game->Session().RunFrames(1);
        }
        return done();
    }
    // Each call makes a new runner over the same session, so the lines go on from the frame where
    // the previous call stopped.
    void Run(const std::string& lines) {
        std::istringstream in(lines);
        ScriptRunner(game->Session()).Run(in);
    }
    const ScriptRefs& Refs() { return game->Game().Refs(); }
    /// The house ad network's fill for the next start: the offers are under test, not adverts.
    std::string ads = "nofill";
    // Reads the file again on each call, so the checks see what the game has written out and not
    // what it holds in memory.
    GameStateData Saved() const { return GameStateFile(folder.path).Load(); }
    // Looks the cell up in a fresh dump. A missing cell records a failure and gives a null json,
    // on which the caller's at("px") throws.
    nlohmann::json Cell(int row, int col) {
        const nlohmann::json dump = DumpGame(game->Game());
        for (const nlohmann::json& c : dump.at("cells"))
            if (c.at("row") == row && c.at("col") == col) return c;
        ADD_FAILURE() << "no cell " << row << "," << col;
        return {};
    }

    // Declared before the game and so destroyed after it: the game ends while its folder still
    // exists.
    test::TempFolder folder;
    std::unique_ptr<HeadlessGame> game;
};

TEST_F(RewardsGameTest, AReturningPlayerTheNextDayTakesTheDaysGiftAndTheSaveHoldsIt) {
    StartOn([](GameStateData& d) { d.Score = 120; }, At(2026, 1, 2, 10, 0));
    ASSERT_TRUE(RunUntil([this] { return Refs().panelDailyGift->IsShowing(); }));
    EXPECT_FALSE(Refs().gameLogic->IsProcessing());
    Run("wait 0.5\npress GIFTBOX2\nwait 2.2");
    // The amount is not known beforehand, so it is read off the opened box and compared with what
    // the claim adds to the saved coins: a label of 20 on 500 coins must leave 520.
    const int shown = std::stoi(Refs()
                                    .panelDailyGift->Panel()
                                    .Require("ContentRoot/Box/GiftCoin/Background/Text")
                                    .label->text);
    const int coins = Saved().Coins;
    Run("press BTNDAILYGIFTCLAIM\nwait 1.5");
    EXPECT_FALSE(Refs().panelDailyGift->IsShowing());
    EXPECT_TRUE(Refs().gameLogic->IsProcessing());
    const GameStateData saved = Saved();
    EXPECT_EQ(saved.Coins, coins + shown);
    // Strictly later than the start, since the script ran for seconds before the claim; a stamp
    // copied from the starting clock would fail.
    EXPECT_GT(saved.PrevDGClaimDateTime, At(2026, 1, 2, 10, 0));
}

TEST_F(RewardsGameTest, ANewPlayersStartCountsAsTheDaysClaimSoNoGiftThatDay) {
    // The minimum date stands for no claim at all, and Score is left as the first run wrote it.
    StartOn([](GameStateData& d) { d.PrevDGClaimDateTime = DateTime::MinValue(); },
            At(2026, 1, 2, 10, 0));
    Run("wait 1.5");
    EXPECT_FALSE(Refs().panelDailyGift->IsShowing());
    // Equality is allowed here because the stamp may be taken at the very moment of the start.
    EXPECT_GE(Saved().PrevDGClaimDateTime, At(2026, 1, 2, 10, 0));
}

TEST_F(RewardsGameTest, ATapWithNoMergesLeftOpensTheOfferAndOneMergeCosts150) {
    StartOn(
        [](GameStateData& d) {
            d.Score = 120;
            d.Merges = 0;
            // The merges left are held in the state and again in the level header, so both are set
            // to 0 to keep the two in step.
            d.CurrLevelData.LvlHdr[LevelHelper::IdxLDLvlMerges] = 0;
            d.CurrLevelPlaying = true;
        },
        At(2026, 1, 1, 9, 0));
    Run("wait 1.5");
    // The tap point comes from the dump, so the test follows the board wherever the layout puts
    // it.
    const nlohmann::json cell = Cell(0, 0);
    Run("tap " + std::to_string(cell.at("px").get<float>()) + " " +
        std::to_string(cell.at("py").get<float>()) + "\nwait 0.5");
    ASSERT_TRUE(Refs().panelOOM->IsShowing());
    Run("press BTNOOMMERGE1\nwait 0.3");
    // The test does not set the coins: 350 after a price of 150 means the save held 500 before the
    // press.
    EXPECT_EQ(Saved().Coins, 350);
    EXPECT_EQ(Saved().Merges, 1);
    EXPECT_TRUE(Saved().NoReward);
    Run("press BTNOOMCLOSE\nwait 0.5");
    EXPECT_FALSE(Refs().panelOOM->IsShowing());
    EXPECT_TRUE(Refs().gameLogic->IsProcessing());
}

TEST_F(RewardsGameTest, OfflineTheCoinOffersAdvertSaysNoNetwork) {
    // Has to come before StartOn, which copies it into the options of the second game.
    ads = "offline";
    StartOn(
        [](GameStateData& d) {
            d.Score = 120;
            d.Coins = 30;
            d.HelperShownLevel = 1;
            // UndoStack may be null, and going through the arrow relies on the first run having
            // saved a stack.
            d.UndoStack->push_back(d.CurrLevelData);
        },
        At(2026, 1, 1, 9, 0));
    Run("wait 1.2\npress BTNUNDO\nwait 0.5");
    ASSERT_TRUE(Refs().panelOOC->IsShowing());
    Run("press BTNOOCCOINAD\nwait 0.2");
    EXPECT_EQ(Refs().panelOOC->ErrorLabel().label->text, "No Network");
    // The failed advert is counted in the save, and the coins stay at the 30 that were set above.
    EXPECT_EQ(Saved().RewardAdsFailed, 1);
    EXPECT_EQ(Saved().Coins, 30);
}

TEST_F(RewardsGameTest, UndoAndToolsThePlayerCannotPayForOpenTheCoinOffer) {
    StartOn(
        [](GameStateData& d) {
            d.Score = 120;
            d.Coins = 30;
            d.HelperShownLevel = 1;  // level 1's hints were seen: they would hold the touches
            d.UndoStack->push_back(d.CurrLevelData);  // a merge to take back
        },
        At(2026, 1, 1, 9, 0));
    Run("wait 1.2\npress BTNUNDO\nwait 0.5");
    ASSERT_TRUE(Refs().panelOOC->IsShowing());
    EXPECT_FALSE(Refs().gameLogic->IsProcessing());
    Run("press BTNOOCCOINAD\nwait 0.2");
    EXPECT_EQ(Refs().panelOOC->ErrorLabel().label->text, "Can't show Ads. Try again");  // no fill
    Run("press BTNOOCCLOSE\nwait 0.5");
    EXPECT_FALSE(Refs().panelOOC->IsShowing());
    EXPECT_EQ(Saved().Coins, 30);
    // Each tool without stock and without its price, as its button's press reaches the game.
    for (const char* tool : {"BTNTOOLREVEAL", "BTNTOOLROTATE", "BTNTOOLPAINT"}) {
        // Calls the game's handler directly, with no touch or button lookup in between.
        game->Game().OnButtonClick(tool);
        Run("wait 0.5");
        EXPECT_TRUE(Refs().panelOOC->IsShowing()) << tool;
        EXPECT_FALSE(Refs().hudBtns->IsToolExpanded()) << tool;
        // Closes the offer before the next tool, so that the next check cannot pass on a panel
        // left open.
        Run("press BTNOOCCLOSE\nwait 0.5");
    }
}

}  // namespace
}  // namespace qv
