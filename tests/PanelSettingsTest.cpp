/*
 * Runs the whole game headless and checks the settings screen from the player's side: labels,
 * icons, saved files, music, restarts and the cloud copy. Most tests start from a helper that
 * enters play and opens settings, then press switches through the game's button handler, while the
 * reset row is held with pointer input for a counted number of frames. A full hold takes 360
 * frames, 6 s at 60 per second, and the reset happens on reaching it; the restart follows when
 * settings are closed.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScreensGame.h"
#include "screens/PanelSettings.h"
#include "shell/Manager.h"
#include "state/GameStateFile.h"
#include "state/SaveCodec.h"

namespace qv {
namespace {

using test::ScreensGame;

constexpr const char* Row = "HUDRoot/PanelSettings/ContentRoot/Box/VGroup/";
constexpr const char* ResetEx =
    "HUDRoot/PanelSettings/ContentRoot/Box/VGroup/ResetGameProgress/Strip/TextLabelEx";

struct Settings : ScreensGame {
    Settings() : ScreensGame(31, 31) {
        // The order matters: settings are opened from running play, and half a second passes so
        // that the screen is up before a test looks up positions on it.
        PlayFromEntry();
        Game().OnButtonClick("BTNSETTINGS");
        Seconds(0.5f);
    }
    PanelSettings& Panel() { return *Game().Refs().panelSettings; }
    Vec2 ResetRow() { return Centre(Find(std::string(Row) + "ResetGameProgress")); }
    std::string Label(const char* name) {
        return Text(std::string(Row) + "Row" + name + "/Strip/TextLabel");
    }
    Node& Switch(const char* name) { return Find(std::string(Row) + "Row" + name + "/Btn" + name); }
    // Goes straight to the button handler, so no position or frame is needed and a label can be
    // read right after it.
    void Press(const char* name) { Game().OnButtonClick(Switch(name)); }
};

TEST(PanelSettingsTest, OpeningPausesPlayAndClosingResumesIt) {
    Settings g;
    EXPECT_EQ(g.Dump().at("screens"), nlohmann::json::array({"PanelSettings"}));
    EXPECT_FALSE(g.Dump().at("playing").get<bool>());
    g.Game().OnButtonClick("BTNCLOSESETTINGS");
    g.Seconds(0.5f);
    EXPECT_EQ(g.Dump().at("screens"), nlohmann::json::array());
    EXPECT_TRUE(g.Dump().at("playing").get<bool>());
    EXPECT_EQ(g.game->Restarts(), 0);
}

TEST(PanelSettingsTest, ResetHoldAnswersByHowLongItWasHeld) {
    // Frames of 1/60 s held, the press's own frame included: 35 is 9.7 %, 38 is 10.6 %.
    const struct {
        // The answer changes between 35 and 38 frames, around the 36 that make 10 % of 360. Half a
        // hold still aborts, and 372 passes the full length.
        int held;
        const char* text;
        bool reset;
    } cases[] = {{18, "Tap and hold to reset!", false},
                 {35, "Tap and hold to reset!", false},
                 {38, "Reset aborted!", false},
                 {180, "Reset aborted!", false},
                 {372, "Reset completed!", true}};
    for (const auto& c : cases) {
        // A new game for each hold, because a completed reset wipes the saved progress.
        Settings g;
        g.Down(g.ResetRow());
        EXPECT_EQ(g.Text(ResetEx), "Resetting - 0%");
        // Down() has already run one frame, so held - 1 remain.
        g.Session().RunFrames(c.held - 1);
        g.Up(g.ResetRow());
        EXPECT_EQ(g.Text(ResetEx), c.text) << c.held;
        EXPECT_EQ(g.Panel().ResetSuccess(), c.reset) << c.held;
        // Read back from disk, so a reset that changed only the running game would not pass.
        EXPECT_EQ(GameStateFile(g.folder.path).Load().Score, c.reset ? 0 : 1200) << c.held;
    }
}

TEST(PanelSettingsTest, TheResetHappensAtFullHoldBeforeTheFingerLifts) {
    Settings g;
    g.Down(g.ResetRow());
    g.Seconds(3.0f);
    EXPECT_EQ(g.Text(ResetEx), "Resetting - 50%");
    // The press and 3 s made 181 frames, 50.3 %; 183 more make 364, just past the full hold with
    // the finger still down.
    g.Seconds(3.05f);
    EXPECT_EQ(g.Text(ResetEx), "Reset completed!");
    EXPECT_TRUE(g.Panel().ResetSuccess());
    EXPECT_EQ(g.Text("HUDRoot/PanelSettings/ContentRoot/Box/BtnCloseSettings/TextCaption"),
              "Reload Game");
    g.Up(g.ResetRow());
    EXPECT_EQ(g.Text(ResetEx), "Reset completed!");
    g.Down(g.ResetRow());  // further holds are ignored
    g.Seconds(1.0f);
    EXPECT_EQ(g.Text(ResetEx), "Reset completed!");
}

TEST(PanelSettingsTest, ANewHoldAfterAnAbortStartsFromZero) {
    Settings g;
    g.Down(g.ResetRow());
    g.Seconds(2.0f);
    g.Up(g.ResetRow());
    EXPECT_EQ(g.Text(ResetEx), "Reset aborted!");
    g.Down(g.ResetRow());
    EXPECT_EQ(g.Text(ResetEx), "Resetting - 0%");
    g.Seconds(0.5f);
    // The percentage is rounded, not cut, so 8.6 shows as 9. Had the two seconds of the aborted
    // hold counted on, this would read about 42 %.
    EXPECT_EQ(g.Text(ResetEx), "Resetting - 9%");  // 8.6 % after 31 frames of the new hold
}

TEST(PanelSettingsTest, SwitchLabelsToggleWithoutPilingUp) {
    Settings g;
    EXPECT_EQ(g.Label("Sound"), "SOUND - ON");
    g.Press("Sound");
    EXPECT_EQ(g.Label("Sound"), "SOUND - OFF");
    g.Press("Sound");
    EXPECT_EQ(g.Label("Sound"), "SOUND - ON");
    EXPECT_TRUE(g.Game().Refs().gamePrefs->SoundON());
    // Closing and opening again sets the labels from the preferences, never doubling them.
    g.Game().OnButtonClick("BTNCLOSESETTINGS");
    g.Seconds(0.5f);
    g.Game().OnButtonClick("BTNSETTINGS");
    g.Seconds(0.5f);
    EXPECT_EQ(g.Label("Sound"), "SOUND - ON");
    EXPECT_EQ(g.Label("Music"), "MUSIC - ON");
}

TEST(PanelSettingsTest, MusicOffDimsItsIconAndStopsTheMusicAdvertsOffHideTheirs) {
    Settings g;
    g.Press("Music");
    Node& music = g.Switch("Music");
    // Switched-off music keeps its icon, dimmed, along with the off mark; switched-off adverts
    // hide theirs, as checked further down.
    EXPECT_TRUE(music.Require("Icon").Active());
    EXPECT_TRUE(music.Require("IconOff").Active());
    const Color dim = music.Require("Icon").Children().front()->sprite->color;
    EXPECT_NEAR(dim.r, 175.0f / 255.0f, 1e-5f);
    EXPECT_FALSE(g.Game().Refs().gamePrefs->MusicON());
    g.Seconds(1.5f);  // the music fades out
    EXPECT_FALSE(g.Session().Audio().MusicPlaying());
    // Switching on takes effect at once, with no frame in between, unlike the fade out.
    g.Press("Music");
    EXPECT_TRUE(g.Session().Audio().MusicPlaying());
    EXPECT_EQ(g.Label("Music"), "MUSIC - ON");
    g.Press("Music");

    g.Press("GDPRConsent");  // on: personalised
    EXPECT_EQ(g.Game().Refs().gameState->Data().AdsConsent, EnumAdsConsent::Personalised);
    g.Press("GDPRConsent");  // off again
    Node& ads = g.Switch("GDPRConsent");
    EXPECT_FALSE(ads.Require("Icon").Active());
    EXPECT_TRUE(ads.Require("IconOff").Active());
    EXPECT_EQ(g.Label("GDPRConsent"), "PERSONAL ADS - OFF");
}

TEST(PanelSettingsTest, SyncOnSetsTheUserProperty) {
    Settings g;
    g.analytics.properties.clear();
    g.Press("SyncProgress");
    EXPECT_TRUE(g.Game().Refs().gamePrefs->SyncON());
    ASSERT_FALSE(g.analytics.properties.empty());
    EXPECT_EQ(g.analytics.properties.back(),
              (std::pair<std::string, std::string>{"cloudsyncgplay", "True"}));
}

TEST(PanelSettingsTest, AfterAResetClosingRestartsTheGameFromFirstStartFiles) {
    Settings g;
    g.Down(g.ResetRow());
    g.Seconds(6.2f);
    g.Up(g.ResetRow());
    g.Game().OnButtonClick("btnBack");  // the back button closes settings like its own button
    g.Seconds(1.0f);
    EXPECT_EQ(g.game->Restarts(), 1);
    g.Seconds(1.5f);
    const nlohmann::json d = g.Dump();
    EXPECT_EQ(d.at("level"), 1);
    EXPECT_EQ(d.at("score"), 0);
    EXPECT_EQ(d.at("coins"), GameState::DefaultFreeCoins);
    EXPECT_EQ(d.at("screens"), nlohmann::json::array());  // a new player: no entry screen
    EXPECT_TRUE(d.at("playing").get<bool>());
    EXPECT_EQ(g.Session().GetEngine().scene.Root().Find("HUDRoot/PanelSettings")->Active(), false);
    // The log outlives the restart, so it holds one boot line for the first start and one for the
    // second.
    int boots = 0;
    for (const std::string& l : g.Session().Log().lines) boots += l == "QuorvelLog: QuorvelBoot";
    EXPECT_EQ(boots, 2);
}

TEST(PanelSettingsTest, AResetWithSyncOnDeletesTheCloudCopy) {
    test::TempFolder data, cloudRoot;
    const std::filesystem::path cloud = cloudRoot.path / "Sync";
    std::filesystem::create_directories(cloud);
    GameStateData d;
    d.CurrLevel = d.OpenLevel = 31;
    d.Score = 1200;
    // These files must be in place before the game starts, which is why this test builds its own
    // game instead of using the helper.
    test::PutFile(data.path / "gamestate.dat", EncodeSave(d));
    test::PutFile(cloud / "com.vesketo.quorvel.slot", EncodeSave(d));
    test::PutFile(data.path / "gameprefs.dat", EncodeSave(GamePrefsData{.SyncON = true}));
    HeadlessOptions o;
    o.dataDir = data.path;
    o.cloudDir = cloud;
    HeadlessGame game(o);
    game.Start();
    // Waits for the start-up sync to go idle, for at most 3000 frames or 50 s.
    for (int i = 0; i < 3000 && game.Game().SyncAction() != ""; ++i) game.Session().RunFrames(1);
    game.Session().RunFrames(120);
    // The copy must still be there after the start-up sync, or its absence at the end would say
    // nothing about the reset.
    ASSERT_TRUE(std::filesystem::exists(cloud / "com.vesketo.quorvel.slot"));
    game.Game().OnButtonClick("BTNSETTINGS");
    game.Session().RunFrames(30);
    Scene& scene = game.Session().GetEngine().scene;
    const Vec2 row =
        scene.ScreenRect(scene.Require(std::string(Row) + "ResetGameProgress")).Center();
    game.Session().GetEngine().input.Down(0, row);
    game.Session().RunFrames(372);
    game.Session().GetEngine().input.Up(0, row);
    // The deletion may come some frames after the hold; up to 600 are allowed, with settings still
    // open.
    for (int i = 0; i < 600 && std::filesystem::exists(cloud / "com.vesketo.quorvel.slot"); ++i)
        game.Session().RunFrames(1);
    EXPECT_FALSE(std::filesystem::exists(cloud / "com.vesketo.quorvel.slot"));
}

}  // namespace
}  // namespace qv
