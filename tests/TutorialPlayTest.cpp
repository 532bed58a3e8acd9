// The tutorial in the whole game, headless: a new player follows level 1's hand, and the level
// is taught once and for all.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Certificates.h"
#include "TempFolder.h"
#include "app/CertificatePlayer.h"
#include "app/GameDump.h"
#include "app/HeadlessGame.h"
#include "app/MoveScript.h"
#include "app/ScriptRunner.h"
#include "shell/Manager.h"
#include "state/GameState.h"
#include "state/GameStateFile.h"
#include "tutorial/QVHelperRoot.h"

namespace qv {
namespace {

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class TutorialPlayTest : public ::testing::Test {
  protected:
    static HeadlessOptions InFolder(const std::filesystem::path& dir) {
        HeadlessOptions o;
        o.dataDir = dir;
        return o;
    }
    void RunFixture(const std::string& name) {
        std::string script = ReadFile(std::string(QV_FIXTURE_DIR) + "/scripts/" + name);
        for (std::size_t at; (at = script.find("OUT")) != std::string::npos;)
            script.replace(at, 3, out.path.string());
        std::istringstream in(script);
        ScriptRunner(headless.Session()).Run(in);
    }
    void Run(const std::string& lines) {
        std::istringstream in(lines);
        ScriptRunner(headless.Session()).Run(in);
    }
    nlohmann::json Json(const std::string& name) const {
        return nlohmann::json::parse(ReadFile(out.path / name));
    }
    static const nlohmann::json* Node(const nlohmann::json& dump, const std::string& path) {
        for (const nlohmann::json& n : dump.at("nodes"))
            if (n.at("path") == path) return &n;
        return nullptr;
    }
    static nlohmann::json Cell(const nlohmann::json& dump, int row, int col) {
        for (const nlohmann::json& c : dump.at("state").at("cells"))
            if (c.at("row") == row && c.at("col") == col) return c;
        return {};
    }

    test::TempFolder folder;
    test::TempFolder out;
    HeadlessGame headless{InFolder(folder.path)};
};

constexpr const char* HandPath = "HUDRoot/TutorialRoot/HelperHand";
constexpr const char* CaptionPath = "HUDRoot/TutorialRoot/HelperBoxCaption";

TEST_F(TutorialPlayTest, ANewPlayerFollowsLevelOnesHandAndTheLevelIsTaughtOnce) {
    headless.Start();
    RunFixture("tutorial_level1.txt");

    // The hand stands on the tile the certificate taps, with its caption.
    const nlohmann::json hand = Json("hand.json");
    const nlohmann::json* handNode = Node(hand, HandPath);
    ASSERT_NE(handNode, nullptr) << "no hand within two seconds of the board";
    const nlohmann::json& tap = test::Certificate(1).at("moves").at(0);
    ASSERT_EQ(tap.at(0), "tap");
    const nlohmann::json target = Cell(hand, tap.at(1).get<int>(), tap.at(2).get<int>());
    EXPECT_NEAR(handNode->at("rect")[0].get<float>(), target.at("px").get<float>(), 1);
    EXPECT_NEAR(handNode->at("rect")[1].get<float>(), target.at("py").get<float>(), 1);
    EXPECT_NE(Node(hand, CaptionPath), nullptr);

    // A tap on the other tile, which holds slices too, changes nothing and leaves the hand.
    nlohmann::json other;
    for (const nlohmann::json& c : hand.at("state").at("cells"))
        if (c.at("mask") != 0 && c != target)
            other = nlohmann::json::array({"tap", c.at("row"), c.at("col")});
    ASSERT_FALSE(other.is_null()) << "level 1 holds a second tile";
    Run(MoveScriptLine(hand.at("state"), other) + "\nwait 0.5\ndump " +
        (out.path / "elsewhere.json").string() + "\n");
    const nlohmann::json elsewhere = Json("elsewhere.json");
    EXPECT_EQ(elsewhere.at("state").at("cells"), hand.at("state").at("cells"));
    EXPECT_EQ(elsewhere.at("state").at("merges"), hand.at("state").at("merges"));
    EXPECT_NE(Node(elsewhere, HandPath), nullptr);

    // The tap on the hand's tile merges; the hand goes and the level is won.
    Run(MoveScriptLine(hand.at("state"), tap) + "\nwait 0.1\ndump " +
        (out.path / "merging.json").string() + "\nwait 3\ndump " +
        (out.path / "won.json").string() + "\n");
    EXPECT_TRUE(Json("merging.json").at("state").at("merging").get<bool>());
    const nlohmann::json won = Json("won.json");
    EXPECT_EQ(won.at("state").at("level"), 2);
    EXPECT_EQ(Node(won, HandPath), nullptr);
    EXPECT_EQ(GameStateFile(folder.path).Load().HelperShownLevel, 1);

    // Replaying level 1 shows no hints.
    headless.Game().OnLevelSelect(1);
    Run("wait 2\ndump " + (out.path / "replay.json").string() + "\n");
    const nlohmann::json replay = Json("replay.json");
    EXPECT_EQ(replay.at("state").at("level"), 1);
    EXPECT_EQ(Node(replay, HandPath), nullptr);
    EXPECT_EQ(Node(replay, CaptionPath), nullptr);
}

// A phone turned, or a window resized, while the hand shows: the board is built afresh for the
// new screen and the hand must not stand over the old place meanwhile.
TEST_F(TutorialPlayTest, AResizedScreenPutsTheHandAwayAndBringsItBackOverItsTile) {
    headless.Start();
    Run("wait 1.9\nresize 1536 2048\nwait 0.4\n");
    const qv::Node* hand = headless.Game().GetScene().Find(HandPath);
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(!hand->ActiveInHierarchy() || hand->opacity->alpha == 0)
        << "the hand still shows over the board as it was";
    Run("wait 2\ndump " + (out.path / "resized.json").string() + "\n");
    const nlohmann::json resized = Json("resized.json");
    const nlohmann::json* handNode = Node(resized, HandPath);
    ASSERT_NE(handNode, nullptr);
    const nlohmann::json& tap = test::Certificate(1).at("moves").at(0);
    const nlohmann::json target = Cell(resized, tap.at(1).get<int>(), tap.at(2).get<int>());
    EXPECT_NEAR(handNode->at("rect")[0].get<float>(), target.at("px").get<float>(), 1);
    EXPECT_NEAR(handNode->at("rect")[1].get<float>(), target.at("py").get<float>(), 1);
}

bool Shown(const Manager& game, const char* path) {
    const qv::Node* n = game.GetScene().Find(path);
    return n && n->ActiveInHierarchy();
}

// Level 3 teaches a slide: the moving arrow lets the lane slide, the still arrow then points at
// the tile to tap, and the last hand at the one that wins. Following them is the certificate.
TEST_F(TutorialPlayTest, FollowingLevelThreesArrowsAndHandWinsItAndTeachesIt) {
    std::ifstream in(std::string(QV_ASSET_DIR) + "/Levels/solutions.json");
    const nlohmann::json levels = nlohmann::json::parse(in).at("levels");
    headless.Start();
    CertificatePlayer player(headless.Session(), headless.Game());
    ASSERT_TRUE(player.WaitForPlay());
    for (int level = 1; level <= 3; ++level) {
        Run("wait 1.5\n");  // the hints are up
        if (level == 3) {
            EXPECT_TRUE(Shown(headless.Game(), "HUDRoot/TutorialRoot/HelperArrow"));
            EXPECT_FALSE(Shown(headless.Game(), "HUDRoot/TutorialRoot/HelperArrowStatic"));
        }
        const nlohmann::json& moves = levels.at(level - 1).at("moves");
        for (std::size_t m = 0; m < moves.size(); ++m) {
            player.PlayMove(moves.at(m));
            if (level == 3 && m == 0) {
                EXPECT_EQ(DumpGame(headless.Game()).at("merges"), 4) << "a slide costs nothing";
                EXPECT_TRUE(Shown(headless.Game(), "HUDRoot/TutorialRoot/HelperArrowStatic"));
            }
        }
        ASSERT_EQ(DumpGame(headless.Game()).at("level"), level + 1) << "level " << level;
        if (level < 3) {
            ASSERT_TRUE(player.NextLevel());
        }
    }
    EXPECT_EQ(GameStateFile(folder.path).Load().HelperShownLevel, 3);
}

TEST_F(TutorialPlayTest, AMoveMadeBeforeTheHintsComeUpPlaysTheLevelOnWithoutThem) {
    // Level 5's first hand waits for a merge at the top left tile; tapped before the hand is
    // up, that merge is already made, and a hand standing there would refuse every other tile.
    std::ifstream in(std::string(QV_ASSET_DIR) + "/Levels/solutions.json");
    const nlohmann::json level5 = nlohmann::json::parse(in).at("levels").at(4);
    headless.Start();
    headless.Game().Refs().gameState->Data().OpenLevel = 5;
    headless.Game().OnLevelSelect(5);
    CertificatePlayer player(headless.Session(), headless.Game());
    ASSERT_TRUE(player.WaitForPlay());
    player.PlayLevel(level5);
    EXPECT_EQ(DumpGame(headless.Game()).at("level"), 6);
    EXPECT_EQ(GameStateFile(folder.path).Load().HelperShownLevel, 0) << "not taught this time";
}

TEST_F(TutorialPlayTest, ALevelChosenWhileAHandShowsLeavesNoDimmingOnTheNewBoard) {
    headless.Start();
    Run("wait 2\n");  // level 1's hand dims the board
    ASSERT_TRUE(headless.Game().Refs().helperRoot->IsOverlayShown());
    GameStateData& d = headless.Game().Refs().gameState->Data();
    d.OpenLevel = 20;
    d.AdsConsent = EnumAdsConsent::NonPersonalised;  // no consent prompt from level 10 on
    headless.Game().OnLevelSelect(20);               // a level without hints
    Run("wait 3\n");
    EXPECT_FALSE(headless.Game().Refs().helperRoot->IsOverlayShown());
    EXPECT_FALSE(Shown(headless.Game(), HandPath));
    // The hand was never followed: leaving the level does not teach it.
    EXPECT_EQ(GameStateFile(folder.path).Load().HelperShownLevel, 0);
}

// A screen opened in the moment between the first board's build and its hints: the hints wait
// behind it, the screen keeps its buttons, and they come up once the board is back.
TEST_F(TutorialPlayTest, HintsDueWhileAScreenOpensWaitUntilTheBoardIsBack) {
    for (const char* screen : {"BTNLEVELS", "BTNSETTINGS"}) {
        test::TempFolder dir;
        HeadlessGame game{InFolder(dir.path)};
        game.Start();
        game.Session().RunFrames(36);  // the board takes touches; its hints are not up yet
        ASSERT_FALSE(Shown(game.Game(), HandPath)) << screen;
        game.Game().OnButtonClick(screen);
        game.Session().RunFrames(120);
        const nlohmann::json open = DumpGame(game.Game());
        ASSERT_EQ(open.at("screens").size(), 1u) << screen;
        EXPECT_FALSE(Shown(game.Game(), HandPath)) << screen;
        EXPECT_FALSE(Shown(game.Game(), CaptionPath)) << screen;
        EXPECT_FALSE(game.Game().Refs().helperRoot->IsOverlayShown()) << screen;

        game.Game().OnButtonClick("BTNBACK");
        game.Session().RunFrames(150);
        EXPECT_EQ(DumpGame(game.Game()).at("screens"), nlohmann::json::array()) << screen;
        EXPECT_TRUE(Shown(game.Game(), HandPath)) << screen;
        EXPECT_TRUE(game.Game().Refs().helperRoot->IsOverlayShown()) << screen;
        EXPECT_EQ(GameStateFile(dir.path).Load().HelperShownLevel, 0) << screen;
    }
}

// Level 2's board is built as the score screen goes; level select opened in that moment holds
// the board still behind it, and level 2's hints wait for the board to come back.
TEST_F(TutorialPlayTest, LevelSelectOpenedAsTheNextBoardComesHoldsItsPlayAndHints) {
    headless.Start();
    Run("wait 1.5\n");
    CertificatePlayer(headless.Session(), headless.Game()).PlayLevel(test::Certificate(1));
    Run("wait 9\npress BTNPLAYNEXTLEVELSCORE\nwait 0.3\npress BTNLEVELS\nwait 1.5\n");
    const nlohmann::json open = DumpGame(headless.Game());
    ASSERT_EQ(open.at("screens"), nlohmann::json::array({"PanelLevels"}));
    EXPECT_FALSE(open.at("playing").get<bool>()) << "the board behind the list takes touches";
    EXPECT_FALSE(Shown(headless.Game(), HandPath));

    Run("press BTNBACK\nwait 2.5\n");
    const nlohmann::json back = DumpGame(headless.Game());
    EXPECT_EQ(back.at("screens"), nlohmann::json::array());
    EXPECT_EQ(back.at("level"), 2);
    EXPECT_TRUE(back.at("playing").get<bool>());
    EXPECT_TRUE(Shown(headless.Game(), HandPath));
}

// Settings opened while the first board is still being uncovered: the board stays off behind
// it, and comes back with the screen's closing.
TEST_F(TutorialPlayTest, SettingsOpenedAsTheBoardIsUncoveredHoldsPlayUntilItCloses) {
    headless.Start();
    Run("frames 3\npress BTNSETTINGS\nwait 2\n");
    const nlohmann::json open = DumpGame(headless.Game());
    ASSERT_EQ(open.at("screens"), nlohmann::json::array({"PanelSettings"}));
    EXPECT_FALSE(open.at("playing").get<bool>()) << "the board under settings takes touches";

    Run("press BTNCLOSESETTINGS\nwait 2\n");
    const nlohmann::json back = DumpGame(headless.Game());
    EXPECT_EQ(back.at("screens"), nlohmann::json::array());
    EXPECT_TRUE(back.at("playing").get<bool>());
    EXPECT_TRUE(Shown(headless.Game(), HandPath));
}

// Level 1 won in the second after its board was rebuilt (the screen turned as the winning tap
// merged): level 2's hints start once, not at the uncovering and again at its own chain.
TEST_F(TutorialPlayTest, ALevelWonSoonAfterItsBoardWasBuiltStartsTheNextLevelsHintsOnce) {
    headless.Start();
    Run("wait 0.8\n");
    Run(MoveScriptLine(DumpGame(headless.Game()), test::Certificate(1).at("moves").at(0)));
    Run("wait 0.9\nresize 1080 2340\nwait 9\npress BTNPLAYNEXTLEVELSCORE\n");
    int starts = 0;
    float lastAlpha = 0;
    bool wasShown = false;
    for (int frame = 0; frame < 180; ++frame) {
        headless.Session().RunFrames(1);
        const qv::Node* hand = headless.Game().GetScene().Find(HandPath);
        const bool shown = hand && hand->ActiveInHierarchy();
        const float alpha = shown ? hand->opacity->alpha : 0.0f;
        // A hand that comes up, or fades in afresh from its start.
        if (shown && (!wasShown || alpha < lastAlpha)) ++starts;
        wasShown = shown;
        lastAlpha = alpha;
    }
    EXPECT_EQ(DumpGame(headless.Game()).at("level"), 2);
    EXPECT_TRUE(wasShown);
    EXPECT_EQ(starts, 1);
}

}  // namespace
}  // namespace qv
