// The adverts in the whole game, headless, on the local ad network of house adverts.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
    void Start(int level, int skipped, const std::string& ads = "house", int width = 1080,
               int height = 1920) {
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
        o.width = width;
        o.height = height;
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
            if (b && b->ActiveInHierarchy() && b->LocalScale().x >= 1) break;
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
    EXPECT_NEAR(px.x + 20, 1080, 1);  // room beside it for its frame
    // The backdrops frame the banner's pixels on screen: 20 and 10 wider, 10 and 5 taller.
    const Rect light = scene.ScreenRect(scene.Require("HUDRoot/AdBGLight"));
    const Rect black = scene.ScreenRect(scene.Require("HUDRoot/AdBGBlack"));
    EXPECT_NEAR(light.w, px.x + 20, 0.5);
    EXPECT_NEAR(light.h, px.y + 10, 0.5);
    EXPECT_NEAR(black.w, px.x + 10, 0.5);
    EXPECT_NEAR(black.h, px.y + 5, 0.5);
}

// Every button of the bottom bar and every price plate on it, wherever they are in the tree.
void BottomBarParts(const Node& n, std::vector<const Node*>& out) {
    if (!n.ActiveInHierarchy()) return;
    if (n.button || n.Name() == "CoinPanel") out.push_back(&n);
    for (const auto& c : n.Children()) BottomBarParts(*c, out);
}

TEST_F(AdvertGameTest, TheBannerLeavesTheBottomBarClearAndFitsTheScreensWidth) {
    struct Shape {
        int w, h;
    };
    for (const Shape s : {Shape{720, 1280}, Shape{1080, 1920}, Shape{1080, 2340}, Shape{1080, 2520},
                          Shape{1284, 2778}, Shape{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        game.reset();
        player.reset();
        Start(48, 0, "house", s.w, s.h);  // the three tools and undo, each with its price
        game->Session().RunFrames(60);
        const Scene& scene = game->Game().GetScene();
        float cover = 0;
        for (const char* path :
             {"HUDRoot/AdBGLight", "HUDRoot/AdBGBlack", "HUDRoot/AdRoot/BannerStrip"}) {
            const Node& n = scene.Require(path);
            ASSERT_TRUE(n.ActiveInHierarchy()) << path;
            const Rect r = scene.ScreenRect(n);
            EXPECT_GE(r.x, -0.5f) << path;
            EXPECT_LE(r.x + r.w, s.w + 0.5f) << path;
            cover = std::max(cover, r.y + r.h);
        }
        std::vector<const Node*> parts;
        BottomBarParts(scene.Require("HUDRoot/HUDButtons/HUDOthers/PlayButtons"), parts);
        BottomBarParts(scene.Require("HUDRoot/HUDButtons/HUDOthers/ToolRoot"), parts);
        EXPECT_GE(parts.size(), 9u);  // undo, restart, three tools, four price plates
        for (const Node* n : parts)
            EXPECT_GE(scene.ScreenRect(*n).y, cover - 0.5f)
                << n->Name() << " of " << n->Parent()->Name();
        // The game area ends on the bar's top edge, so the board keeps clear of it too.
        EXPECT_GE(scene.ScreenRect(scene.Require("HUDRoot/ImgBottomRef")).y, cover - 0.5f);
        // A tool's sheet rises above the banner as the bar does.
        Run("press BTNTOOLREVEAL\n");
        game->Session().RunFrames(60);
        const Node& sheet = scene.Require("HUDRoot/PanelTool/ContentRoot/BoxCaption");
        ASSERT_TRUE(sheet.ActiveInHierarchy());
        EXPECT_GE(scene.ScreenRect(sheet).y, cover - 0.5f);
        Run("press BTNCLOSETOOL\n");
    }
}

}  // namespace
}  // namespace qv
