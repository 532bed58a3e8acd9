// The rating, advert, consent and gift counters, the progress reset, and failed saves.

#include <gtest/gtest.h>

#include "StateTestSupport.h"

namespace qv::test {
namespace {

// GoogleTest builds a new fixture for each test, so every test starts from its own rig with the
// state already initialised. rig.Data() is the live record in memory and rig.store.held is the
// last record saved; checking both tells a change that was made from one that was also written.
class GameStateCountersTest : public testing::Test {
  protected:
    void SetUp() override { rig.state.Initialize(); }
    // Both halves matter: the countdown must have run out and attempts must remain. Once
    // RatingAttempts is -999 the first half is false, so no prompt is due whatever the countdown
    // says.
    bool RatingPromptDue() {
        return rig.Data().RatingAttempts > 0 && rig.Data().RatingDownCntr <= 0;
    }
    StateRig rig;
};

TEST_F(GameStateCountersTest, DismissedRatingPromptsComeFiveTimesThenNever) {
    std::vector<int> levelEndsBetweenPrompts;
    int sinceLast = 0;
    // The five gaps add up to 20 + 10 + 15 + 20 + 25 = 90 level ends, so the remaining 910 rounds
    // show that no sixth prompt comes.
    for (int levelEnd = 0; levelEnd < 1000; ++levelEnd) {
        rig.state.RatingDownCntrUpdate();
        ++sinceLast;
        if (RatingPromptDue()) {
            levelEndsBetweenPrompts.push_back(sinceLast);
            sinceLast = 0;
            // Dismissing restarts the countdown with the next gap. Without this call the prompt
            // would still be due at the next level end and every later gap would be 1.
            rig.state.RatingAttemptsUpdate(false);
        }
    }
    EXPECT_EQ(levelEndsBetweenPrompts, (std::vector<int>{20, 10, 15, 20, 25}));
    EXPECT_EQ(rig.Data().RatingAttempts, -999);
    EXPECT_EQ(rig.store.held->RatingAttempts, -999);
}

TEST_F(GameStateCountersTest, RatingEndsThePrompts) {
    // The first countdown is 20, so twenty level ends bring it just to zero and make the prompt
    // due.
    for (int i = 0; i < 20; ++i) rig.state.RatingDownCntrUpdate();
    ASSERT_TRUE(RatingPromptDue());
    // Rating ends the prompts at once, with attempts still left: -999 closes the attempts half of
    // RatingPromptDue and 999 the countdown half.
    rig.state.RatingAttemptsUpdate(true);
    EXPECT_EQ(rig.Data().RatingAttempts, -999);
    EXPECT_EQ(rig.Data().RatingDownCntr, 999);
    EXPECT_EQ(rig.store.held->RatingDownCntr, 999);
}

TEST_F(GameStateCountersTest, ProgressResetKeepsThePurseAndClearsTheProgress) {
    // One purse below the floor of 500 and one above it: 120 is raised to 500, while 900 is kept.
    // The second round runs on the record that the first reset left behind.
    for (int startCoins : {120, 900}) {
        GameStateData& d = rig.Data();
        d.Coins = startCoins;
        d.ToolRevealCnt = 1;
        d.ToolRotateCnt = 2;
        d.ToolPaintCnt = 3;
        d.AdsConsent = EnumAdsConsent::NonPersonalised;
        // The rating counters are set to values that a fresh start would not give, so the checks
        // below can tell keeping them from resetting them.
        d.RatingAttempts = 3;
        d.RatingDownCntr = 7;
        d.Score = 1200;
        d.CurrLevel = 30;
        d.OpenLevel = 31;
        d.OpenLevelScore = 5;
        d.InterAdsShown = 4;
        d.RewardAdsCompleted = 2;
        d.LvlsADSkipped = 3;
        d.ToolPaintUsageCnt = 6;
        d.HelperShownLevel = 30;
        d.ThemeIdx = 2;
        d.PrevDGClaimDateTime = DateTime{637000000000000000, DateTime::KindLocal};
        d.PrevLGClaimLevelNo = 30;
        d.IsLastLvlComplete = true;
        d.PrevLastLvlNo = 500;
        // The board and the snapshot belong to level 30, so the reset has to load level 1 and
        // empty the stack, not just change the level number.
        d.CurrLevelData = FixtureBoard(30);
        d.UndoStack->push_back(FixtureBoard(30));
        rig.state.ResetState();

        // The record is fetched again after the reset, so the checks read whatever record the
        // state holds now.
        const GameStateData& r = rig.Data();
        EXPECT_EQ(r.Coins, std::max(500, startCoins));
        EXPECT_EQ(r.ToolRevealCnt, 1);
        EXPECT_EQ(r.ToolRotateCnt, 2);
        EXPECT_EQ(r.ToolPaintCnt, 3);
        EXPECT_EQ(r.AdsConsent, EnumAdsConsent::NonPersonalised);
        EXPECT_EQ(r.RatingAttempts, 3);
        EXPECT_EQ(r.RatingDownCntr, 7);
        EXPECT_EQ(r.Score, 0);
        EXPECT_EQ(r.CurrLevel, 1);
        EXPECT_EQ(r.OpenLevel, 1);
        EXPECT_EQ(r.OpenLevelScore, 0);
        EXPECT_EQ(r.InterAdsShown, 0);
        EXPECT_EQ(r.RewardAdsCompleted, 0);
        EXPECT_EQ(r.LvlsADSkipped, 0);
        EXPECT_EQ(r.ToolPaintUsageCnt, 0);
        EXPECT_EQ(r.HelperShownLevel, 0);
        EXPECT_EQ(r.ThemeIdx, 0);
        EXPECT_EQ(r.PrevDGClaimDateTime, DateTime::MinValue()) << "the daily gift is due again";
        EXPECT_EQ(r.PrevLGClaimLevelNo, 0);
        EXPECT_FALSE(r.IsLastLvlComplete);
        EXPECT_EQ(r.PrevLastLvlNo, 0);
        EXPECT_TRUE(SameBytes(r.CurrLevelData, FixtureBoard(1)));
        EXPECT_EQ(r.Merges, FixtureMerges(1));
        EXPECT_TRUE(r.UndoStack->empty());
        EXPECT_EQ(rig.store.held->Score, 0);
        EXPECT_EQ(rig.store.held->Coins, r.Coins);
    }
}

TEST_F(GameStateCountersTest, AdvertCountersAreReportedWithTheirNewValues) {
    // The flag says whether the advert was shown: true raises the shown counter and false the
    // failed one.
    rig.state.IncrementInterAds(true);
    rig.state.IncrementInterAds(false);
    rig.state.IncrementRewardAds(false);
    rig.state.IncrementRewardAds(true);
    rig.state.IncrementRewardAdsCompleted();

    const GameStateData& d = rig.Data();
    EXPECT_EQ(d.InterAdsShown, 1);
    EXPECT_EQ(d.InterAdsFailed, 1);
    EXPECT_EQ(d.RewardAdsShown, 1);
    EXPECT_EQ(d.RewardAdsFailed, 1);
    EXPECT_EQ(d.RewardAdsCompleted, 1);
    // Each of the five calls sends one report, so ads[1] belongs to the second call, ads[3] to the
    // fourth and ads[4] to the last.
    ASSERT_EQ(rig.analytics.ads.size(), 5u);
    // The report holds 1 and not 0, so the counter is raised before the report is sent.
    EXPECT_EQ(rig.analytics.ads[1].InterAdsFailed, 1);
    EXPECT_EQ(rig.analytics.ads[3].RewardAdsShown, 1);
    EXPECT_EQ(rig.analytics.ads[4].RewardAdsCompleted, 1);
    EXPECT_EQ(rig.store.held->RewardAdsCompleted, 1);
}

TEST_F(GameStateCountersTest, ConsentIsStoredAndReported) {
    rig.state.UpdateGDPRConsent(false);
    EXPECT_EQ(rig.Data().AdsConsent, EnumAdsConsent::NonPersonalised);
    rig.state.UpdateGDPRConsent(true);
    EXPECT_EQ(rig.Data().AdsConsent, EnumAdsConsent::Personalised);
    EXPECT_EQ(rig.store.held->AdsConsent, EnumAdsConsent::Personalised);
    using Property = std::pair<std::string, std::string>;
    // Both choices are reported in the order made, so the later one replaces the earlier in the
    // record but not in this list.
    EXPECT_EQ(rig.analytics.properties,
              (std::vector<Property>{{"npa", "NonPersonalised"}, {"npa", "Personalised"}}));
}

TEST_F(GameStateCountersTest, GiftClaims) {
    rig.Data().OpenLevel = 17;
    const DateTime claimed{638000000000000000, DateTime::KindLocal};
    const int savesBefore = rig.store.saves;
    // With both claim flags false the time passed in is ignored and neither gift mark moves.
    rig.state.UpdateGiftClaimState(false, claimed, false);
    EXPECT_EQ(rig.store.saves, savesBefore + 1) << "saved even when nothing was claimed";
    EXPECT_EQ(rig.Data().PrevDGClaimDateTime, DateTime::MinValue());
    EXPECT_EQ(rig.Data().PrevLGClaimLevelNo, 0);

    rig.state.UpdateGiftClaimState(true, claimed, true);
    EXPECT_EQ(rig.store.saves, savesBefore + 2);
    EXPECT_EQ(rig.Data().PrevDGClaimDateTime, claimed);
    // The level is not an argument: 17 comes from OpenLevel, set at the top of the test.
    EXPECT_EQ(rig.Data().PrevLGClaimLevelNo, 17);
    EXPECT_EQ(rig.store.held->PrevLGClaimLevelNo, 17);
}

// The small setters each change one member and save it.
TEST_F(GameStateCountersTest, SettersSave) {
    rig.state.UpdateNoLvlReward();
    rig.state.UpdateHelperShownLevel(12);
    rig.state.SetLvlsAdsSkipped(4);
    rig.state.IncrementLvlsAdsSkipped();
    rig.state.SetThemeIndex(3);
    // Set by hand so that the reset has a true value to turn false.
    rig.Data().CurrLevelPlaying = true;
    rig.state.ResetCurLevelPlaying();

    const GameStateData& saved = *rig.store.held;
    EXPECT_TRUE(saved.NoReward);
    EXPECT_EQ(saved.HelperShownLevel, 12);
    // Set to 4, then raised by one.
    EXPECT_EQ(saved.LvlsADSkipped, 5);
    EXPECT_EQ(saved.ThemeIdx, 3);
    EXPECT_FALSE(saved.CurrLevelPlaying);
}

TEST_F(GameStateCountersTest, AFailedSaveIsReportedAndTheNextSaveWritesItAll) {
    rig.store.failSaves = true;
    // The failed save is caught inside the game state, so the caller carries on and the change
    // stays in memory: 500 - 100 = 400.
    EXPECT_NO_THROW(rig.state.DecrementCoins(100));
    EXPECT_NO_THROW(rig.state.SetThemeIndex(2));
    EXPECT_EQ(rig.Data().Coins, 400);
    // One report for each failed save, not one for the whole run of failures.
    ASSERT_EQ(rig.analytics.exceptions.size(), 2u);
    EXPECT_EQ(rig.analytics.exceptions[0].first, "GameState.SaveState");
    EXPECT_EQ(rig.analytics.exceptions[0].second, "storage full");
    EXPECT_EQ(rig.store.held->Coins, 500);

    rig.store.failSaves = false;
    // A save writes the whole record, so this unrelated call also brings the store up to date with
    // the coins and theme that the two failed saves left out.
    rig.state.IncrementLvlsAdsSkipped();
    EXPECT_EQ(rig.store.held->Coins, 400);
    EXPECT_EQ(rig.store.held->ThemeIdx, 2);
}

}  // namespace
}  // namespace qv::test
