// The consent and rating prompts: when they open in the start-of-level chain, what their
// answers store, and the store page that only an https address opens.

#include <gtest/gtest.h>

#include "Certificates.h"
#include "StateTestSupport.h"
#include "TempFolder.h"
#include "app/CertificatePlayer.h"
#include "app/GameDump.h"
#include "app/HeadlessGame.h"
#include "engine/core/Clock.h"
#include "scene/PromptArt.h"
#include "services/PanelRating.h"
#include "shell/Manager.h"
#include "shell/QVUtils.h"
#include "state/GameStateFile.h"
#include "state/SaveCodec.h"

namespace qv {
namespace {

using test::Certificate;

// Each test describes a player as a GameStateData, which reaches the game through the save file,
// and reads what the game stored back from that folder. The folder and the analytics are declared
// before the game that uses them, so they are destroyed after it.
class PromptsTest : public ::testing::Test {
  protected:
    void Start(GameStateData d) {
        // Raises a lower score to 1000 and leaves a higher one: 0 becomes 1000, 5000 stays.
        d.Score = std::max(d.Score, 1000);
        // No daily gift is due, so the chain goes on to the rating link.
        // The day's gift was taken this morning (the headless clock's start).
        d.PrevDGClaimDateTime = DateTime::FromCivil({2026, 1, 1, 9, 0, 0}, DateTime::KindLocal);
        test::PutFile(folder.path / "gamestate.dat", EncodeSave(d));
        HeadlessOptions o;
        o.dataDir = folder.path;
        game.emplace(o, &analytics);
        game->Start();
        // A returning player meets the entry screen; its button starts the level.
        game->Session().RunFrames(90);
        game->Game().OnButtonClick("BTNPLAYNEXTLEVEL");
        player.emplace(game->Session(), game->Game());
    }
    static GameStateData AtLevel(int level) {
        GameStateData d;
        d.OpenLevel = d.CurrLevel = level;
        return d;
    }
    // True only if the panel and its parents are active, so a panel inside a hidden parent counts
    // as not shown.
    bool Shown(const char* panel) {
        return game->Game().GetScene().Require(std::string("HUDRoot/") + panel).ActiveInHierarchy();
    }
    // The tag goes straight to the game's handler: no pointer and no layout take part.
    void Press(const char* tag) { game->Game().OnButtonClick(tag); }
    GameStateData Saved() const { return GameStateFile(folder.path).Load(); }

    test::TempFolder folder;
    test::RecordingAnalytics analytics;
    std::optional<HeadlessGame> game;
    std::optional<CertificatePlayer> player;
};

TEST_F(PromptsTest, NoConsentQuestionOnLevelNine) {
    Start(AtLevel(9));
    // As long a wait as on level ten, where the question is up by then, so its absence here is not
    // a matter of looking too early.
    game->Session().RunFrames(150);
    EXPECT_FALSE(Shown("PanelGDPR"));
}

TEST_F(PromptsTest, OnLevelTenTheConsentQuestionComesAndANoIsStored) {
    Start(AtLevel(10));
    game->Session().RunFrames(150);  // one second after the build, then its fade
    ASSERT_TRUE(Shown("PanelGDPR"));
    EXPECT_FALSE(DumpGame(game->Game()).at("playing"));  // the board waits for the answer
    Press("BTNGDPRNO");
    game->Session().RunFrames(60);
    EXPECT_FALSE(Shown("PanelGDPR"));
    EXPECT_TRUE(DumpGame(game->Game()).at("playing"));
    EXPECT_EQ(Saved().AdsConsent, EnumAdsConsent::NonPersonalised);
    EXPECT_EQ(analytics.properties.back(),
              (std::pair<std::string, std::string>{"npa", "NonPersonalised"}));
}

TEST_F(PromptsTest, AnUnansweredConsentQuestionComesBackAtTheNextLoad) {
    // AdsConsent keeps its default, as in a save whose question was never answered.
    GameStateData d = AtLevel(10);
    d.RatingDownCntr = 0;  // a rating is due too, but the consent comes first
    Start(d);
    game->Session().RunFrames(150);
    EXPECT_TRUE(Shown("PanelGDPR"));
    EXPECT_FALSE(Shown("PanelRating"));
    // Opening the rating panel brings this to 2, as the tests below see; 1 means that it did not
    // open behind the consent.
    EXPECT_EQ(Saved().RatingAttempts, 1);
}

// Follows the counter through a cycle: 1 in the save, 0 once the level is solved, 10 when the
// panel opens at the next load, 999 after the player rates.
TEST_F(PromptsTest, TheLastLevelEndBeforeTheRatingOpensItAtTheNextLoad) {
    GameStateData d = AtLevel(12);  // past the tutorial's levels, the consent answered
    d.AdsConsent = EnumAdsConsent::Personalised;
    d.RatingDownCntr = 1;
    Start(d);
    ASSERT_TRUE(player->WaitForPlay());
    player->PlayLevel(Certificate(12));
    ASSERT_TRUE(player->NextLevel());
    // Read before the chain runs, as opening the panel sets the counter to 10.
    EXPECT_EQ(Saved().RatingDownCntr, 0);
    game->Session().RunFrames(90);  // the chain comes a second after the build
    ASSERT_TRUE(Shown("PanelRating"));
    EXPECT_EQ(Saved().RatingDownCntr, 10);
    EXPECT_EQ(Saved().RatingAttempts, 2);
    Press("BTNRATENOW");
    ASSERT_EQ(game->Session().Device().urls.size(), 1u);
    EXPECT_EQ(game->Session().Device().urls[0], "https://quorvel.example.org/store");
    EXPECT_EQ(Saved().RatingAttempts, -999);
    EXPECT_EQ(Saved().RatingDownCntr, 999);
    EXPECT_EQ(analytics.properties.back(),
              (std::pair<std::string, std::string>{"reviewer", "True"}));
}

// The later answer closes the panel and opens no page; the attempts stay at the 2 counted when it
// opened, where rating now overwrites them with -999.
TEST_F(PromptsTest, RateLaterOnlyAnswers) {
    GameStateData d = AtLevel(5);
    d.RatingDownCntr = 0;
    d.AdsConsent = EnumAdsConsent::Personalised;
    Start(d);
    game->Session().RunFrames(150);
    ASSERT_TRUE(Shown("PanelRating"));
    Press("BTNRATELATER");
    game->Session().RunFrames(60);
    EXPECT_FALSE(Shown("PanelRating"));
    EXPECT_TRUE(game->Session().Device().urls.empty());
    EXPECT_EQ(Saved().RatingAttempts, 2);
    EXPECT_EQ(analytics.properties.back(),
              (std::pair<std::string, std::string>{"reviewer", "False"}));
}

TEST(StorePageTest, OnlyAnHttpsAddressWithAHostIsOpened) {
    struct Case {
        const char* address;
        bool opens;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"https://quorvel.example.org/store", true},
             {"HTTPS://Quorvel.example.org", true},
             {"http://quorvel.example.org/store", false},
             {"file:///etc/passwd", false},
             {"javascript:alert(1)", false},
             {"https://", false},
             {"https:///path", false},
             {"https://host/a b", false},
             {"https://host/\n", false},
             {"", false},
             {"market://details?id=com.vesketo.quorvel", false},
         })
        EXPECT_EQ(PanelRating::IsHttpsAddress(c.address), c.opens) << c.address;
}

// The panel stands alone here, without a game, so the address comes in through its constructor.
// The click is answered as usual, but the page is not opened.
TEST(StorePageTest, AnyOtherConfiguredAddressIsRefusedWithALogLine) {
    test::StateRig rig;
    rig.state.Initialize();
    Scene scene;
    scene.Root().AddChild("HUDRoot");
    const PromptArtRefs art = BuildPromptArt(scene);
    ManualClock clock;
    RecordingDevice device(clock, DateTime{});
    MemoryLog log;
    QVUtils::SetDeviceLog(&log);
    PanelRating panel(art.panelRatingShow, art.panelRatingHide, device, rig.analytics,
                      "http://quorvel.example.org/store");
    panel.Initialize(scene.Require("HUDRoot"), rig.state, {});
    panel.OnClick("btnratenow");
    // Reset before the assertions: a failing ASSERT leaves the test at once, and QVUtils would go
    // on holding the address of a log that is gone.
    QVUtils::SetDeviceLog(nullptr);
    EXPECT_TRUE(device.urls.empty());
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find("refused"), std::string::npos);
    EXPECT_EQ(rig.Data().RatingAttempts, -999);  // the answer still counts
}

}  // namespace
}  // namespace qv
