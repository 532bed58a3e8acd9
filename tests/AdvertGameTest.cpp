// The adverts in the whole game, headless, on the local ad network of house adverts.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Certificates.h"
#include "StateTestSupport.h"
#include "TempFolder.h"
#include "app/CertificatePlayer.h"
#include "app/GameDump.h"
#include "app/HeadlessGame.h"
#include "app/ScriptRunner.h"
#include "services/ADSHelper.h"
#include "shell/Manager.h"
#include "state/GameStateFile.h"
#include "state/SaveCodec.h"

namespace qv {
namespace {

using test::Certificate;

class AdvertGameTest : public ::testing::Test {
  protected:
    void Start(int level, int skipped, const std::string& ads = "house") {
        GameStateData d;
        d.OpenLevel = d.CurrLevel = level;
        d.Score = 1000;  // a returning player
        d.LvlsADSkipped = skipped;
        d.AdsConsent = EnumAdsConsent::NonPersonalised;  // answered: no consent prompt
        // The day's gift was taken this morning (the headless clock's start).
        d.PrevDGClaimDateTime = DateTime::FromCivil({2026, 1, 1, 9, 0, 0}, DateTime::KindLocal);
        test::PutFile(folder.path / "gamestate.dat", EncodeSave(d));
        HeadlessOptions o;
        o.dataDir = folder.path;
        o.ads = ads;
        game.emplace(o);
        game->Start();
        // A returning player meets the entry screen; its button starts the level.
        game->Session().RunFrames(90);
        game->Game().OnButtonClick("BTNPLAYNEXTLEVEL");
        player.emplace(game->Session(), game->Game());
        ASSERT_TRUE(player->WaitForPlay());
    }
    void Run(const std::string& lines) {
        std::istringstream in(lines);
        ScriptRunner(game->Session()).Run(in);
    }
    /// Wins the level and presses the score screen's button once it has grown in.
    void WinAndLeave(int level) {
        player->PlayLevel(Certificate(level));
        for (int i = 0; i < 1200; ++i) {
            const Node* b = game->Game().GetScene().FindButton("BTNPLAYNEXTLEVELSCORE");
            if (b && b->ActiveInHierarchy() && b->localScale.x >= 1) break;
            game->Session().RunFrames(1);
        }
        Run("press BTNPLAYNEXTLEVELSCORE\n");
    }
    const Node& FullAd() { return game->Game().GetScene().Require("HUDRoot/AdRoot/AdFull"); }
    const Node& CloseButton() { return FullAd().Require("BtnAdClose"); }
    GameStateData Saved() const { return GameStateFile(folder.path).Load(); }

    test::TempFolder folder;
    std::optional<HeadlessGame> game;
    std::optional<CertificatePlayer> player;
};

TEST_F(AdvertGameTest, TheThirdLevelChangeFromTwentyShowsTheHouseInterstitial) {
    Start(20, 0);
    game->Session().RunFrames(60 * 21);  // the three creation stages
    for (int level : {20, 21}) {
        WinAndLeave(level);
        ASSERT_TRUE(player->WaitForPlay()) << "no advert yet after level " << level;
        EXPECT_FALSE(FullAd().ActiveInHierarchy());
    }
    EXPECT_EQ(Saved().LvlsADSkipped, 2);
    WinAndLeave(22);
    game->Session().RunFrames(2);
    ASSERT_TRUE(FullAd().ActiveInHierarchy());
    EXPECT_FALSE(CloseButton().ActiveInHierarchy());  // the countdown comes first
    EXPECT_EQ(DumpGame(game->Game()).at("screens"), nlohmann::json::array({"PanelScore"}));
    Run("wait 5.1\npress BTNADCLOSE\n");
    EXPECT_FALSE(FullAd().ActiveInHierarchy());
    ASSERT_TRUE(player->WaitForPlay());
    EXPECT_EQ(DumpGame(game->Game()).at("level"), 23);
    const GameStateData saved = Saved();
    EXPECT_EQ(saved.InterAdsShown, 1);
    EXPECT_EQ(saved.InterAdsFailed, 0);
    EXPECT_EQ(saved.LvlsADSkipped, 0);
}

TEST_F(AdvertGameTest, TheInterstitialsCloseButtonDoesNothingBeforeItShows) {
    Start(20, 2);
    game->Session().RunFrames(60);
    WinAndLeave(20);
    Run("wait 2\n");
    EXPECT_FALSE(CloseButton().ActiveInHierarchy());
    game->Game().OnButtonClick("BTNADCLOSE");  // a press that reaches the game anyway
    EXPECT_TRUE(FullAd().ActiveInHierarchy());
}

TEST_F(AdvertGameTest, ARewardedHouseAdvertGrantsOnlyAfterItsCountdown) {
    Start(20, 2);
    game->Session().RunFrames(60);
    ADSHelper& ads = *game->Game().Adverts();
    ASSERT_TRUE(ads.ShowReward(EnumRewardType::Coin500));
    Run("wait 14\npress BTNADCLOSE\n");  // early: closed without the reward
    EXPECT_EQ(Saved().RewardAdsCompleted, 0);
    EXPECT_EQ(Saved().LvlsADSkipped, 2);
    ASSERT_TRUE(ads.ShowReward(EnumRewardType::Coin500));
    Run("wait 15.1\npress BTNADCLOSE\n");
    EXPECT_EQ(Saved().RewardAdsShown, 2);
    EXPECT_EQ(Saved().RewardAdsCompleted, 1);
    EXPECT_EQ(Saved().LvlsADSkipped, 0);
}

TEST_F(AdvertGameTest, OfflineNoInterstitialAndTheLevelChangeGoesOn) {
    Start(20, 2, "offline");
    game->Session().RunFrames(60);
    WinAndLeave(20);
    ASSERT_TRUE(player->WaitForPlay());
    EXPECT_FALSE(FullAd().ActiveInHierarchy());
    EXPECT_EQ(Saved().InterAdsFailed, 1);
    EXPECT_EQ(Saved().LvlsADSkipped, 2);
}

TEST_F(AdvertGameTest, TheBannerComesFromOpenLevelSixteenWithItsBackdrops) {
    Start(16, 0);
    game->Session().RunFrames(60);
    WinAndLeave(16);
    ASSERT_TRUE(player->WaitForPlay());
    const Scene& scene = game->Game().GetScene();
    EXPECT_TRUE(scene.Require("HUDRoot/AdRoot/BannerStrip").ActiveInHierarchy());
    EXPECT_TRUE(scene.Require("HUDRoot/AdBGLight").ActiveInHierarchy());
    const Vec2 px = game->Game().Adverts()->BannerPixels();
    EXPECT_NEAR(px.x, 1080, 1);
    // The backdrops frame the banner's pixels on screen: 20 and 10 wider, 10 and 5 taller.
    const Rect light = scene.ScreenRect(scene.Require("HUDRoot/AdBGLight"));
    const Rect black = scene.ScreenRect(scene.Require("HUDRoot/AdBGBlack"));
    EXPECT_NEAR(light.w, px.x + 20, 0.5);
    EXPECT_NEAR(light.h, px.y + 10, 0.5);
    EXPECT_NEAR(black.w, px.x + 10, 0.5);
    EXPECT_NEAR(black.h, px.y + 5, 0.5);
}

}  // namespace
}  // namespace qv
