/*
 * Plays the whole game in a headless session and checks what a player would see, what reaches the
 * save file, and what is logged or reported. A test calls Start, acts through script lines,
 * certificate moves or direct button calls, and lets frames run until the effect is due. Results
 * come from places that can differ for a while: Dump shows the running game, Saved rereads the
 * file on disk, and session and analytics hold sounds, log lines and reports. Moves are turned
 * into script lines from the current dump, so a move has to be built while the board it is aimed
 * at is shown.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "StateTestSupport.h"
#include "TempFolder.h"
#include "app/CertificatePlayer.h"
#include "app/GameDump.h"
#include "app/HeadlessGame.h"
#include "app/MoveScript.h"
#include "app/ScriptRunner.h"
#include "levels/LevelHelper.h"
#include "rules/MergeHelper.h"
#include "rules/ToolAction.h"
#include "shell/Manager.h"
#include "state/CoinsHelper.h"
#include "state/GameState.h"
#include "state/GameStateFile.h"

namespace qv {
namespace {

/// The whole game in a headless session, in its own data folder, driven by script lines.
class GameControllerTest : public ::testing::Test {
  protected:
    // Sets the data folder only; the other options keep their defaults. It returns a value so that
    // the member initialiser of headless can use it.
    static HeadlessOptions InFolder(const std::filesystem::path& dir) {
        HeadlessOptions o;
        o.dataDir = dir;
        return o;
    }
    // The game already saves during its start, so a test that prepares the data folder must do so
    // before this call.
    void Start() {
        headless.Start();
        WaitForPlay();
    }
    // An ASSERT inside a helper leaves only the helper. The test is marked as failed, but its body
    // goes on after the call.
    void WaitForPlay() { ASSERT_TRUE(player->WaitForPlay()); }
    void NextLevel() { ASSERT_TRUE(player->NextLevel()); }
    // Takes several script lines at once, separated by newlines. Each call makes a new
    // ScriptRunner on the same session, so a gesture begun in one call can be continued in the
    // next.
    void Run(const std::string& lines) {
        std::istringstream in(lines);
        ScriptRunner(*session).Run(in);
    }
    // Builds a new json at each call. Keep the result in a variable to compare the game before and
    // after an action.
    nlohmann::json Dump() const { return DumpGame(*game); }
    // For tests that need the result of the move; use StartMove to act while its animation still
    // runs.
    void PlayMove(const nlohmann::json& move) { player->PlayMove(move); }
    /// The move's tap or drag, without waiting for what it starts.
    void StartMove(const nlohmann::json& move) { Run(MoveScriptLine(Dump(), move)); }
    /// Opens `level` as the player's open level and waits for its board.
    void OpenLevel(int level) {
        // Writes the live state directly, so a test can open a level that play has not reached.
        game->Refs().gameState->Data().OpenLevel = level;
        game->OnLevelSelect(level);
        WaitForPlay();
    }
    // A win moves the level on while the score panel is still open: after winning level 1 the dump
    // already says level 2 and lists PanelScore as the only screen.
    bool LevelWon(int level) const {
        return Dump().at("level") == level + 1 &&
               Dump().at("screens") == nlohmann::json::array({"PanelScore"});
    }
    // Searches the dumped cells by row and column. A missing cell records a failure and gives a
    // null json, on which the caller's next at() throws and ends the test.
    static nlohmann::json CellAt(const nlohmann::json& dump, int row, int col) {
        for (const nlohmann::json& c : dump.at("cells"))
            if (c.at("row") == row && c.at("col") == col) return c;
        ADD_FAILURE() << "no cell " << row << "," << col;
        return {};
    }
    // Reads the file afresh through its own GameStateFile, so it shows what a new start would find
    // and not what the running game holds in memory.
    GameStateData Saved() const { return GameStateFile(folder.path).Load(); }
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    int LogCount(const std::string& text) const {
        int n = 0;
        for (const std::string& l : session->Log().lines) n += l.find(text) != std::string::npos;
        return n;
    }

    // The order of these members matters. The folder and the analytics must exist before headless
    // is built from them, and destruction runs backwards, so player goes first and the folder
    // outlives the game that writes in it.
    test::TempFolder folder;
    test::RecordingAnalytics analytics;
    HeadlessGame headless{InFolder(folder.path), &analytics};
    // session and game only borrow from headless, which owns both.
    HeadlessSession* session = &headless.Session();
    Manager* game = &headless.Game();
    std::unique_ptr<CertificatePlayer> player =
        std::make_unique<CertificatePlayer>(*session, *game);
};

// The solved move list of a level, counted from 1: level 1 is entry 0 of "levels". An unknown
// level makes at() throw. A move is an array whose first element is its kind; a slide goes on with
// row, column and axis.
nlohmann::json Certificate(int level) {
    std::ifstream in(std::string(QV_ASSET_DIR) + "/Levels/solutions.json");
    const nlohmann::json all = nlohmann::json::parse(in);
    return all.at("levels").at(static_cast<std::size_t>(level - 1));
}

TEST_F(GameControllerTest, ANewPlayerGetsLevelOneAtOnceWithTheDaysGiftClaimed) {
    Start();
    const nlohmann::json d = Dump();
    EXPECT_EQ(d.at("level"), 1);
    EXPECT_EQ(d.at("coins"), GameState::DefaultFreeCoins);
    EXPECT_EQ(LogCount("QuorvelLog: QuorvelBoot"), 1);
    // The first day's gift counts as taken, so no gift greets a new player.
    const GameStateData saved = Saved();
    // Read after the start, so it is no earlier than the claim. Both are local times, which is why
    // the kind is checked before the ticks are subtracted.
    const DateTime now = session->Device().LocalNow();
    EXPECT_EQ(saved.PrevDGClaimDateTime.Kind, DateTime::KindLocal);
    EXPECT_LE(now.Ticks - saved.PrevDGClaimDateTime.Ticks, 10'000'000);  // within a second
    // The whole list is compared, so an additional property or a different order fails as well.
    EXPECT_EQ(analytics.properties,
              (std::vector<std::pair<std::string, std::string>>{
                  {"reviewer", "False"}, {"cloudsyncgplay", "False"}, {"npa", "Unknown"}}));
    // A dumped cell has "px" only when it is drawn. The expected number is taken from the shipped
    // level data, independently of the renderer.
    int drawn = 0, filled = 0;
    for (const nlohmann::json& c : d.at("cells")) drawn += c.contains("px");
    for (const JSHexData& hex : LevelHelper(session->Resources()).GetLevel(1).LvlDtl)
        filled += IsBoardCell(hex);
    EXPECT_EQ(drawn, filled) << "every cell of level 1's board is drawn, and only those";
}

// Each round checks the win before NextLevel closes the score panel: the open level has to be on
// disk as soon as the level is won, not when the player moves on.
TEST_F(GameControllerTest, CertificatesPlayedThroughTheScriptWinLevelAfterLevel) {
    Start();
    for (int level = 1; level <= 3; ++level) {
        ASSERT_EQ(Dump().at("level"), level);
        const nlohmann::json certificate = Certificate(level);
        for (const nlohmann::json& move : certificate.at("moves")) PlayMove(move);
        // An assertion, because the next certificate makes no sense on a board that was not won.
        ASSERT_EQ(Dump().at("level"), level + 1) << "level " << level << " was not won";
        EXPECT_EQ(Saved().OpenLevel, level + 1);
        EXPECT_EQ(Dump().at("screens"), nlohmann::json::array({"PanelScore"}));
        NextLevel();
        EXPECT_EQ(Dump().at("screens"), nlohmann::json::array());
    }
    EXPECT_GT(Saved().Score, 0);
    // After three wins the saved board must be level 4 byte for byte, with nothing left over from
    // the boards before it.
    EXPECT_TRUE(SameBytes(Saved().CurrLevelData, LevelHelper(session->Resources()).GetLevel(4)));
}

// The obstacle is a directory that is itself not empty, so it can neither be opened as a file nor
// be removed by a plain remove. It is put there before Start to catch the very first save.
TEST_F(GameControllerTest, AGameThatCannotSaveSaysSoWithoutStoppingPlay) {
    // A folder where the temporary file must go: every save fails, whoever runs the test.
    std::filesystem::create_directories(folder.path / "gamestate.dat.tmp" / "blocker");
    Start();
    nlohmann::json d = Dump();
    EXPECT_EQ(d.at("screens"), nlohmann::json::array({"SaveNotice"}));
    EXPECT_EQ(d.at("saveProblem"), "Progress can't be saved: the save file can't be written");
    // Find gives a pointer, so both the node and its label are tested before the text is read.
    const Node* text = game->GetScene().Find("HUDRoot/SaveNotice/SaveNoticeText");
    ASSERT_TRUE(text && text->label);
    EXPECT_EQ(text->label->text, d.at("saveProblem"));
    EXPECT_EQ(LogCount("progress could not be saved"), 1);
    EXPECT_FALSE(analytics.exceptions.empty());

    // Play goes on under the notice, and the first save that works takes it away.
    std::filesystem::remove_all(folder.path / "gamestate.dat.tmp");
    // Winning causes the save that now succeeds. The notice must be gone from the screens and the
    // problem text empty, while the win is on disk.
    PlayMove(Certificate(1).at("moves").at(0));  // wins level 1
    d = Dump();
    EXPECT_EQ(d.at("screens"), nlohmann::json::array({"PanelScore"}));
    EXPECT_EQ(d.at("saveProblem"), "");
    EXPECT_EQ(Saved().OpenLevel, 2);
}

// An unknown name and a known one each add exactly one audio event, so the sound does not depend
// on the button being recognised.
TEST_F(GameControllerTest, ButtonNamesAreReadInUpperCaseAndEveryPressTaps) {
    Start();
    const std::size_t before = session->Audio().events.size();
    game->OnButtonClick("btnNothingSuch");
    game->OnButtonClick("BTNBACK");
    // Must stop the test on failure, since back() on an empty list is undefined.
    ASSERT_EQ(session->Audio().events.size(), before + 2);
    EXPECT_EQ(session->Audio().events.back().what, "effect");
    EXPECT_NE(session->Audio().events.back().clip.find("BtnTap"), std::string::npos);

    // An undo with no snapshot takes no coins, whatever its case.
    const int coins = Dump().at("coins");
    game->OnButtonClick("btnundo");
    EXPECT_EQ(Dump().at("coins"), coins);
}

// Level 3 is reached by play because its certificate starts with a slide followed by a tap. The
// undo has to take back the tap alone and leave the slide in place, which is why the reference
// dump is taken between the two.
TEST_F(GameControllerTest, UndoRestoresTheBoardAndChargesOnlyWhenItCanBePaid) {
    Start();
    for (int level = 1; level <= 2; ++level) {
        const nlohmann::json certificate = Certificate(level);
        for (const nlohmann::json& move : certificate.at("moves")) PlayMove(move);
        NextLevel();
    }
    const nlohmann::json level3 = Certificate(3);
    ASSERT_EQ(level3.at("moves").at(0).at(0), "slide");
    PlayMove(level3.at("moves").at(0));
    const nlohmann::json beforeTap = Dump();
    PlayMove(level3.at("moves").at(1));
    const nlohmann::json afterTap = Dump();
    // Without this check a tap that changed nothing would let the later comparisons pass for no
    // reason.
    ASSERT_NE(afterTap.at("cells"), beforeTap.at("cells"));

    GameState& state = *game->Refs().gameState;
    state.Data().Coins = CoinsHelper::CoinsUndo - 10;  // one short
    game->OnButtonClick("BTNUNDO");
    session->RunFrames(3);
    EXPECT_EQ(Dump().at("cells"), afterTap.at("cells"));
    EXPECT_EQ(Dump().at("coins"), CoinsHelper::CoinsUndo - 10);
    // The offer of coins stands over the board, which holds still until it closes.
    EXPECT_EQ(Dump().at("screens"), nlohmann::json::array({"PanelOutOfCoins"}));
    EXPECT_FALSE(Dump().at("playing").get<bool>());
    // The panel is closed and given time to leave before the second attempt, because the board
    // does not play under it.
    game->OnButtonClick("BTNOOCCLOSE");
    Run("wait 1\n");

    state.Data().Coins = 500;
    game->OnButtonClick("BTNUNDO");
    session->RunFrames(3);
    EXPECT_EQ(Dump().at("cells"), afterTap.at("cells"));  // the overlay covers the board first
    Run("wait 1\n");                                      // covered, undone, rebuilt and uncovered
    WaitForPlay();
    const nlohmann::json undone = Dump();
    EXPECT_EQ(undone.at("cells"), beforeTap.at("cells"));
    // The merge spent on the tap comes back too, not only the tiles. The coins are the one thing
    // the undo does not return.
    EXPECT_EQ(undone.at("merges"), beforeTap.at("merges"));
    EXPECT_EQ(undone.at("coins"), 500 - CoinsHelper::CoinsUndo);
    EXPECT_EQ(Saved().Coins, 500 - CoinsHelper::CoinsUndo);
}

// The expected board comes from the shipped resources, so the test does not depend on any copy the
// game keeps for restarting.
TEST_F(GameControllerTest, RestartFromTheHudCoversTheBoardThenPutsTheLevelBackAsItShips) {
    Start();
    for (int level = 1; level <= 2; ++level) {
        const nlohmann::json certificate = Certificate(level);
        for (const nlohmann::json& move : certificate.at("moves")) PlayMove(move);
        NextLevel();
    }
    const JSLvlData fresh = LevelHelper(session->Resources()).GetLevel(3);
    PlayMove(Certificate(3).at("moves").at(0));  // a slide changes the board
    // Makes sure the slide really reached the save; otherwise the restart would have nothing to
    // put back.
    ASSERT_FALSE(SameBytes(Saved().CurrLevelData, fresh));
    // Drops the level ends reported on the way here, so that the list can be compared as a whole
    // at the end.
    analytics.levelEnds.clear();

    Run("press BTNREFRESH\nframes 2\n");
    EXPECT_FALSE(SameBytes(game->Refs().gameState->CurrLevelData(), fresh));  // still covered
    Run("wait 1\n");
    WaitForPlay();
    EXPECT_TRUE(SameBytes(Saved().CurrLevelData, fresh));
    EXPECT_EQ(Dump().at("level"), 3);
    // A restart counts as one end of level 3, with false as its result.
    EXPECT_EQ(analytics.levelEnds, (std::vector<std::pair<int, bool>>{{3, false}}));
}

// Follows the tool record through its states: Expanding at the press, Expanded after the
// animation, the chosen type and colour at the next press, and None after closing. The record is
// static, so the type is also what a following test in this process would start with.
TEST_F(GameControllerTest, ToolButtonsOpenTheirChoicesAndChooseATool) {
    Start();
    OpenLevel(47);                         // every tool is handed out from here
    ASSERT_TRUE(player->AnswerPrompts());  // the consent prompt and the day's gift

    game->OnButtonClick("BTNTOOLROTATE");
    EXPECT_EQ(ToolAction::State, EnumToolState::Expanding);
    Run("wait 0.6\n");
    EXPECT_EQ(ToolAction::State, EnumToolState::Expanded);
    game->OnButtonClick("btnToolPaint");  // switches to the colours, still expanded
    Run("wait 0.8\n");
    EXPECT_EQ(ToolAction::State, EnumToolState::Expanded);

    // The digit at the end of the button name becomes the colour index. The choice is recorded at
    // the press, before the panel has finished opening.
    game->OnButtonClick("BTNTOOLPAINT3");
    EXPECT_EQ(ToolAction::Type, EnumToolType::Paint);
    EXPECT_EQ(ToolAction::PaintClrIdx, 3);
    Run("wait 0.8\n");
    EXPECT_EQ(Dump().at("screens"), nlohmann::json::array({"PanelTool"}));

    // The tool is given up at the press, while the list of screens is looked at only after the
    // panel had time to leave.
    game->OnButtonClick("BTNCLOSETOOL");
    EXPECT_EQ(ToolAction::Type, EnumToolType::None);
    Run("wait 0.8\n");
    EXPECT_EQ(Dump().at("screens"), nlohmann::json::array());
}

// A level chosen without the list (a tool or a test) is the HUD's level too, from the first
// board and from a later one.
TEST_F(GameControllerTest, ALevelChosenWithoutTheListIsTheOneTheHudNames) {
    Start();
    // The reference is kept across both boards, so the label node has to survive a change of
    // level.
    const Node& label = session->GetEngine().scene.Require(
        "HUDRoot/HUDButtons/HUDOthers/NonToolRoot/Level/TextLevel");
    // Goes up and then down, so a label that merely counted on from the last level would fail.
    for (int level : {7, 3}) {
        OpenLevel(level);
        EXPECT_EQ(Dump().at("level"), level);
        EXPECT_EQ(label.label->text, "LEVEL " + std::to_string(level));
    }
}

// The cell's new position has to lie between 768, half the new width, and 1536, its full width.
// The winning move then proves that touches are mapped with the new fitting too.
TEST_F(GameControllerTest, AResizedWindowRefitsTheBoardAndPlayGoesOn) {
    Start();
    const nlohmann::json before = CellAt(Dump(), 0, 2);
    // The scene gets its size first and the game is told afterwards, so the board is fitted to the
    // new size and not to the old one.
    session->GetEngine().scene.SetScreenSize(1536, 2048);
    game->OnScreenResized();
    WaitForPlay();
    const nlohmann::json after = CellAt(Dump(), 0, 2);
    EXPECT_NE(after.at("px"), before.at("px"));
    EXPECT_GT(after.at("px").get<float>(), 768);  // still right of the middle, on screen
    EXPECT_LT(after.at("px").get<float>(), 1536);
    PlayMove(Certificate(1).at("moves").at(0));  // aimed at where the cell is now
    EXPECT_EQ(Dump().at("level"), 2);
}

// A throwing Update must not end the loop: the error is reported under the controller's Name()
// with ".Update" added, and its message is passed on unchanged.
TEST_F(GameControllerTest, AnErrorInAControllersUpdateReachesTheCrashSinkUnderItsName) {
    struct Failing final : Controller {
        void Update(float) override { throw std::runtime_error("lost its board"); }
        std::string_view Name() const override { return "Failing"; }
    } failing;
    Start();
    session->GetEngine().loop.Add(failing);
    failing.SetProcessing(true);
    // One frame means one Update, which is what makes the exact count of one log line below valid.
    Run("frames 1\n");
    // The controller lives on this test's stack, so it leaves the loop before the first ASSERT,
    // which could return early and leave the loop pointing at a dead object.
    session->GetEngine().loop.Remove(failing);
    ASSERT_FALSE(analytics.exceptions.empty());
    EXPECT_EQ(analytics.exceptions.back().first, "Failing.Update");
    EXPECT_EQ(analytics.exceptions.back().second, "lost its board");
    EXPECT_EQ(LogCount("Failing.Update: lost its board"), 1);
}

TEST_F(GameControllerTest, TheStartLogNamesThePortsStillIdleAndNoneThatIsFilled) {
    Start();
    ASSERT_EQ(LogCount("Idle ports: "), 1);
    // LogCount looks through the whole log, so these names may not stand in any line, not just the
    // one about idle ports.
    for (const char* filled : {"BoardPorts.Play", "BoardPorts.Merges", "StatePorts.ScoreScreen",
                               "PlayPorts.Hud", "ScorePorts.Hud"})
        EXPECT_EQ(LogCount(filled), 0) << filled;
}

// The coin is in the file as soon as the tile is completed, long before its animation lands. The
// second look after the flight shows that the landing does not add it again.
TEST_F(GameControllerTest, ACompletedTilesCoinIsSavedAtItsTapAndCountedOnce) {
    Start();
    const int coins = Saved().Coins;
    StartMove(Certificate(1).at("moves").at(0));  // completes the level's only tile
    EXPECT_EQ(Saved().Coins, coins + 1) << "a process end now must not lose the coin";
    Run("wait 4\n");  // the coin has flown and been counted
    EXPECT_EQ(Saved().Coins, coins + 1);
    EXPECT_EQ(Dump().at("coins"), coins + 1);
}

// Only the first press may act. A second charge would leave 500 minus twice CoinsUndo, and a
// second undo would also take back the slide, so coins and cells are both checked.
TEST_F(GameControllerTest, AQuickSecondUndoIsRefusedBeforeAnythingIsCharged) {
    Start();
    OpenLevel(3);
    const nlohmann::json moves = Certificate(3).at("moves");
    PlayMove(moves.at(0));
    const nlohmann::json beforeTap = Dump();
    PlayMove(moves.at(1));
    game->Refs().gameState->Data().Coins = 500;
    game->OnButtonClick("BTNUNDO");
    Run("frames 6\n");  // the cover is coming in
    game->OnButtonClick("BTNUNDO");
    Run("wait 1.5\n");
    WaitForPlay();
    EXPECT_EQ(Dump().at("cells"), beforeTap.at("cells"));
    EXPECT_EQ(Dump().at("coins"), 500 - CoinsHelper::CoinsUndo);
    EXPECT_EQ(Saved().Coins, 500 - CoinsHelper::CoinsUndo);
}

// Undo and restart pressed while the winning merge still plays: the level ends as it would have.
class GameControllerWonBoardTest : public GameControllerTest,
                                   public ::testing::WithParamInterface<const char*> {};

// Runs once for each button name. The press falls 20 frames into the winning merge, and the level
// must still end as won, with level 2 saved.
TEST_P(GameControllerWonBoardTest, TheBoardsButtonsNoLongerActOnceTheBoardIsWon) {
    Start();
    StartMove(Certificate(1).at("moves").at(0));
    // Read after the tap, because the tap itself already saves the coin of the completed tile.
    const int coins = Saved().Coins;
    Run("frames 20\n");
    game->OnButtonClick(GetParam());
    Run("wait 4\n");
    EXPECT_TRUE(LevelWon(1)) << Dump().dump();
    EXPECT_EQ(Saved().Coins, coins) << "nothing is charged";
    EXPECT_EQ(Saved().OpenLevel, 2);
}

INSTANTIATE_TEST_SUITE_P(UndoAndRestart, GameControllerWonBoardTest,
                         ::testing::Values("BTNUNDO", "BTNREFRESH"));

// A window resized while the winning merge plays: the copies in flight (5 frames in) or the
// completed tile turning away (45 frames in).
class GameControllerResizeTest : public GameControllerTest,
                                 public ::testing::WithParamInterface<int> {};

TEST_P(GameControllerResizeTest, AResizeDuringTheWinningMergeStillEndsTheLevel) {
    Start();
    StartMove(Certificate(1).at("moves").at(0));
    // The parameter is the number of frames before the resize, so the first run reads "frames 5",
    // then the resize, then four seconds for the level to end.
    Run("frames " + std::to_string(GetParam()) + "\nresize 1000 1800\nwait 4\n");
    EXPECT_TRUE(LevelWon(1)) << Dump().dump();
    NextLevel();
    EXPECT_EQ(Dump().at("level"), 2);
}

INSTANTIATE_TEST_SUITE_P(MergePhases, GameControllerResizeTest, ::testing::Values(5, 45));

// The first move is played to its end, and the two taps are only started so that they overlap. The
// level is won only if the second tap is kept and played later.
TEST_F(GameControllerTest, ATapMadeWhileAMergeRunsIsPlayedWhenTheMergeIsOver) {
    Start();
    OpenLevel(3);
    const nlohmann::json moves = Certificate(3).at("moves");
    PlayMove(moves.at(0));
    StartMove(moves.at(1));
    Run("frames 10\n");
    // Proves that the merge still runs at this moment; otherwise the next tap would be an ordinary
    // one.
    ASSERT_TRUE(Dump().at("merging").get<bool>());
    StartMove(moves.at(2));  // the winning tap, while the first merge still flies
    Run("wait 5\n");
    EXPECT_TRUE(LevelWon(3)) << Dump().dump();
}

TEST_F(GameControllerTest, ATapDuringTheWinningMergeIsNotCarriedToTheNextBoard) {
    Start();
    // The stray tap goes where level 2's winning tile will stand, so a carried tap would merge.
    game->Refs().gameState->Data().HelperShownLevel = 2;  // no hints to mask the taps
    OpenLevel(2);
    // The line holds screen positions, so it is made while level 2 is shown and kept as text for
    // use on another board.
    const std::string stray = MoveScriptLine(Dump(), Certificate(2).at("moves").at(0));
    OpenLevel(1);
    StartMove(Certificate(1).at("moves").at(0));
    Run("frames 10\n");
    Run(stray + "\n");
    Run("wait 4\n");
    ASSERT_TRUE(LevelWon(1));
    NextLevel();
    // Taken right after the board opens. The two seconds that follow give a carried tap time to
    // show itself in the cells or in the merges left.
    const nlohmann::json level2 = Dump();
    Run("wait 2\n");
    EXPECT_EQ(Dump().at("cells"), level2.at("cells"));
    EXPECT_EQ(Dump().at("merges"), level2.at("merges"));
    Run(stray + "\nframes 2\n");  // the same tap made on level 2's board merges there
    EXPECT_TRUE(Dump().at("merging").get<bool>());
}

// The slide is left open on purpose: the script presses and moves but does not lift before the
// window changes. The HUD must not stay locked when the resize cuts the gesture short.
TEST_F(GameControllerTest, AResizeInTheMiddleOfASlideGivesTheHudItsTouchesBack) {
    Start();
    game->Refs().gameState->Data().HelperShownLevel =
        3;  // level 3's slide hint would shade the HUD
    OpenLevel(3);
    // The lane level 3's certificate slides first.
    const nlohmann::json certificate = Certificate(3);
    nlohmann::json slide;
    // Keeps the first slide only; once slide is set, later moves no longer pass the null test.
    for (const nlohmann::json& move : certificate.at("moves"))
        if (slide.is_null() && move.at(0) == "slide") slide = move;
    ASSERT_FALSE(slide.is_null());
    const nlohmann::json cell = CellAt(Dump(), slide.at(1).get<int>(), slide.at(2).get<int>());
    // The steps are keyed by the axis number as text and give the x and y pixels from one lane
    // cell to the next.
    const nlohmann::json step = Dump().at("axisSteps").at(std::to_string(slide.at(3).get<int>()));
    const float x = cell.at("px"), y = cell.at("py");
    const float dx = step.at(0), dy = step.at(1);
    std::ostringstream lines;
    // Two moves reach 0.3 and then 0.6 of a step. With a step of (0, 100) the finger goes 30 and
    // then 60 pixels up, enough to be a slide but not a whole step.
    lines << "down " << x << " " << y << "\n"
          << "move " << x + dx * 0.3f << " " << y + dy * 0.3f << "\n"
          << "move " << x + dx * 0.6f << " " << y + dy * 0.6f << "\n";
    Run(lines.str());
    const Node& hud = session->GetEngine().scene.Require("HUDRoot/HUDButtons");
    ASSERT_FALSE(hud.opacity->interactable) << "a slide takes the HUD's touches";
    // The finger is lifted far from the board and only after the resize, so the release has no
    // slide left to finish.
    Run("resize 1000 1800\nup 10 10\nwait 1\n");
    WaitForPlay();
    EXPECT_TRUE(hud.opacity->interactable);
}

}  // namespace
}  // namespace qv
