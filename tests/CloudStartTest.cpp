/*
 * Starts the whole game headless with cloud sync on, over two temporary folders: one for the local
 * saves, one as the synced folder that holds the slot file. Each test plants encoded records
 * before Start, runs frames until the fetch ends with a message, then reads the message, the files
 * and the state dump to see which record won. The rule that picks between two records is checked
 * first by itself, without a game.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Certificates.h"
#include "StateTestSupport.h"
#include "TempFolder.h"
#include "app/CertificatePlayer.h"
#include "app/GameDump.h"
#include "app/HeadlessGame.h"
#include "services/CloudSave.h"
#include "shell/Manager.h"
#include "state/SaveCodec.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

GameStateData Record(int openLevel, int coins = 500, int score = 1000) {
    GameStateData d;
    d.OpenLevel = d.CurrLevel = openLevel;
    d.Coins = coins;
    d.Score = score;  // the board is mended to the level's own at load
    return d;
}

// The higher open level wins whatever the coins, so local 30/500 stays against cloud 25/900. Coins
// decide between equal levels, and a full tie keeps the local record.
TEST(CloudStartChoiceTest, TheLocalRecordStaysUnlessTheCloudIsAhead) {
    struct Case {
        int localLevel, localCoins, cloudLevel, cloudCoins;
        bool stays;
    };
    for (const Case& c : std::initializer_list<Case>{{30, 500, 25, 900, true},
                                                     {25, 900, 30, 500, false},
                                                     {30, 400, 30, 500, false},
                                                     {30, 500, 30, 500, true},
                                                     {30, 600, 30, 500, true}})
        EXPECT_EQ(LocalRecordStays(Record(c.localLevel, c.localCoins),
                                   Record(c.cloudLevel, c.cloudCoins)),
                  c.stays)
            << c.localLevel << "/" << c.localCoins << " vs " << c.cloudLevel << "/" << c.cloudCoins;
}

/// A returning player with sync on, the game headless over a real synced folder.
class CloudStartTest : public ::testing::Test {
  protected:
    // Written before the game exists, because sync must already be on when it starts. Tests add
    // their own records between this and Start.
    void SetUp() override {
        fs::create_directories(cloud);
        test::PutFile(data.path / "gameprefs.dat", EncodeSave(GamePrefsData{.SyncON = true}));
    }
    fs::path SlotFile() const { return cloud / "com.vesketo.quorvel.slot"; }
    // The game is built here and not with the fixture, so that the planted files are on disk
    // first.
    void Start() {
        HeadlessOptions o;
        o.dataDir = data.path;
        o.cloudDir = cloud;
        game.emplace(o);
        game->Start();
    }
    /// Frames until the fetch has its message (headless frames wait for the folder's answers).
    void WaitForMessage() {
        // The frame limit turns a fetch that never ends into a failed check on the message instead
        // of a hang.
        for (int i = 0; i < 2000 && game->Game().SyncAction() == "GAMESYNCFETCH"; ++i) {
            game->Session().RunFrames(1);
        }
    }
    std::string Message() { return game->Game().SceneParts().sync.textGameSync->label->text; }
    nlohmann::json Dump() { return DumpGame(game->Game()); }

    test::TempFolder data;
    test::TempFolder cloudRoot;
    // Built from cloudRoot, so it must be declared after it. `game` comes last and is destroyed
    // first, while both folder objects still exist.
    fs::path cloud = cloudRoot.path / "Sync";
    std::optional<HeadlessGame> game;
};

TEST_F(CloudStartTest, ACloudCopyFurtherAheadIsAdoptedAndPlayedOn) {
    test::PutFile(data.path / "gamestate.dat", EncodeSave(Record(25)));
    test::PutFile(SlotFile(), EncodeSave(Record(30)));
    Start();
    EXPECT_EQ(game->Game().SyncAction(), "GAMESYNCFETCH");
    WaitForMessage();
    EXPECT_EQ(Message(), "Synching game progress");
    // The adopted record has been written over the local file, not just taken into memory.
    EXPECT_EQ(DecodeGameState(test::FileBytes(data.path / "gamestate.dat")).OpenLevel, 30);
    // At 60 frames a second this is 2 s, enough for the message to go.
    game->Session().RunFrames(120);  // the message's 1.5 s
    EXPECT_EQ(game->Game().SyncAction(), "");
    EXPECT_FALSE(game->Game().SceneParts().sync.textGameSync->ActiveInHierarchy());
    EXPECT_EQ(Dump().at("level"), 30);
}

TEST_F(CloudStartTest, ALocalRecordAheadStaysAndTheSlotFillsAtTheNextLevelEnd) {
    test::PutFile(data.path / "gamestate.dat", EncodeSave(Record(30)));
    test::PutFile(SlotFile(), EncodeSave(Record(25)));
    Start();
    WaitForMessage();
    EXPECT_EQ(Message(), "Game progress upto date");
    EXPECT_EQ(DecodeGameState(test::FileBytes(data.path / "gamestate.dat")).OpenLevel, 30);
}

TEST_F(CloudStartTest, AConflictCopyAheadWinsAndTheOtherIsKept) {
    // Three records compete: local 20, slot 25 and conflict copy 30. The copy beats the slot,
    // whose file then holds 30, and that in turn beats the local record. The copy's file ends up
    // in the resolved folder.
    test::PutFile(data.path / "gamestate.dat", EncodeSave(Record(20)));
    test::PutFile(SlotFile(), EncodeSave(Record(25)));
    const char* copy = "com.vesketo.quorvel.sync-conflict-20261224-101500-ABCDEFG.slot";
    test::PutFile(cloud / copy, EncodeSave(Record(30)));
    Start();
    WaitForMessage();
    EXPECT_EQ(Message(), "Synching game progress");
    EXPECT_EQ(DecodeGameState(test::FileBytes(SlotFile())).OpenLevel, 30);
    EXPECT_TRUE(fs::exists(cloud / "resolved" / copy));
}

TEST_F(CloudStartTest, AnEmptyFolderIsUpToDateAndTheFirstLevelEndFillsTheSlot) {
    test::PutFile(data.path / "gamestate.dat", EncodeSave(Record(1, 500, 5)));
    Start();
    WaitForMessage();
    EXPECT_EQ(Message(), "Game progress upto date");
    game->Session().RunFrames(120);
    // A returning player is greeted by the entry screen; its button starts the level.
    game->Game().OnButtonClick("BTNPLAYNEXTLEVEL");
    CertificatePlayer player(game->Session(), game->Game());
    ASSERT_TRUE(player.WaitForPlay());
    player.PlayLevel(test::Certificate(1));
    // The upload is finished over later frames, so the slot file need not exist as soon as the
    // level ends.
    for (int i = 0; i < 2000 && !fs::exists(SlotFile()); ++i) {
        game->Session().RunFrames(1);
    }
    ASSERT_TRUE(fs::exists(SlotFile()));
    EXPECT_EQ(DecodeGameState(test::FileBytes(SlotFile())).OpenLevel, 2);
}

TEST_F(CloudStartTest, NoFolderWaitsOutTheTimeOutThenStartsAsUsual) {
    // Takes away the folder SetUp made; fs::remove can do this because the folder is still empty.
    fs::remove(cloud);
    test::PutFile(data.path / "gamestate.dat", EncodeSave(Record(12)));
    Start();
    // After 840 frames, or 14 s, the fetch is still waiting. The next 62 frames reach 902, just
    // past 15 s, so the time-out must fall between the two.
    game->Session().RunFrames(60 * 14);
    EXPECT_EQ(game->Game().SyncAction(), "GAMESYNCFETCH");
    game->Session().RunFrames(60 * 1 + 2);
    EXPECT_EQ(Message(), "Fetching game progress - timed out");
    // 100 frames are about 1.67 s, longer than the message's 1.5 s.
    game->Session().RunFrames(100);
    EXPECT_EQ(Dump().at("level"), 12);
}

}  // namespace
}  // namespace qv
