/*
 * Owns the running game's record: levels, board, merges, coins, tools, undo stack and counters.
 * Initialize comes first; it loads the record, mends it and settles which level is open. A merge
 * then runs either through UpdateGameState in one go, or through CommitMerge at the tap and
 * SettleMerge afterwards, and a won board is replaced by the next level on the way. Methods change
 * the record, save it through the no-argument SaveState and tell the HUD, buttons or notice
 * through the ports. The merges left live both in Merges and in the board's header, and the two
 * are kept in step.
 */
#include "state/GameState.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>
#include <utility>

#include "rules/Move.h"
#include "state/Saturating.h"
#include "state/SaveProblem.h"

namespace qv {

namespace {

using LH = LevelHelper;

// Slice colour codes as the colour-set byte ORs them together.
constexpr std::uint8_t ClrFirst = 1;
constexpr std::uint8_t ClrSecond = 2;
constexpr std::uint8_t ClrThird = 4;
constexpr std::uint8_t ClrWild = 8;
constexpr std::uint8_t SliceBits = 0x3F;

// Points of a merge beyond the merges left.
constexpr int PointsTapCompleted = 3;
constexpr int CoinsTileCompleted = 1;
constexpr int PointsSideEmptied = 2;

constexpr int RatingAttemptsDone = -999;
constexpr int RatingDownCntrNever = 999;
constexpr int RatingLastAttempt = 6;
constexpr int RatingLevelsPerAttempt = 5;

// Header byte 4 mirrors the merges left; a byte cannot hold more than 255 of them, and a
// wrapped value would hand the player a handful of merges back after an undo.
void WriteMergesByte(JSLvlData& board, int merges) {
    // Undo and a restart take the merges from this byte, so whatever changes Merges must write it
    // too. A count of 300 is stored as 255 and -1 as 0; a header too short for the byte is left
    // alone.
    if (board.LvlHdr.size() > LH::IdxLDLvlMerges)
        board.LvlHdr[LH::IdxLDLvlMerges] = static_cast<std::uint8_t>(std::clamp(merges, 0, 255));
}

void Increment(int& counter) {
    counter = SaturatingAdd(counter, 1);
}

bool Contains(std::span<const int> levels, int lvl) {
    return std::ranges::find(levels, lvl) != levels.end();
}

}  // namespace

GameState::GameState(const LevelHelper& levels, GameStateStore& store, Analytics& analytics,
                     DeviceLog& log, StatePorts ports)
    : levels_(levels), store_(store), analytics_(analytics), log_(log), ports_(ports) {}

// Merges is not filled in here; Initialize takes it from the board's header once the board is
// settled.
GameStateData GameState::FirstStartRecord() const {
    GameStateData fresh;
    fresh.Coins = DefaultFreeCoins;
    fresh.CurrLevelData = levels_.GetLevel(1);
    return fresh;
}

void GameState::Initialize() {
    levels_.CheckPacks();
    // Set before loading, because LoadState assigns only what it managed to read: when nothing
    // reads, this record is the one played.
    data_ = FirstStartRecord();
    bool saveNow = !LoadState();
    // RepairBoards dereferences the stack, so it has to exist before the repair.
    if (!data_.UndoStack) data_.UndoStack.emplace();
    if (RepairRecord(data_)) saveNow = true;

    // The last tile's merge is saved at the tap; a run that ended during its fade left an empty
    // board of a level that is over. It ends now, as the fade would have ended it.
    if (IsLevelComplete() && IsLevelCompleteEx()) {
        log_.Write("GameState: the saved level was already won; moved on to level " +
                   std::to_string(data_.CurrLevel));
        // Moving on saves by itself only when the next level is the open one or lies past the end;
        // a finished replay relies on this.
        saveNow = true;
    }

    // A player who left a level untouched comes back to the open level; one who left in the
    // middle of a level comes back to that board as saved.
    if (!data_.CurrLevelPlaying && data_.CurrLevel != data_.OpenLevel) {
        data_.CurrLevel = data_.OpenLevel;
        data_.CurrLevelData = levels_.GetLevel(data_.CurrLevel);
        data_.UndoStack.emplace();  // snapshots of the level left behind must not come back here
    }

    // New levels have been added since the player finished the last one.
    const bool newLevels = data_.IsLastLvlComplete && data_.CurrLevel == data_.PrevLastLvlNo + 1 &&
                           levels_.MaxLvl() >= data_.CurrLevel;
    // If the player finished 100 levels, PrevLastLvlNo is 100 and CurrLevel 101. Once the packs
    // hold 120 levels, 120 >= 101, and the real level 101 takes the place of the saved board.
    if (newLevels) {
        data_.CurrLevelData = levels_.GetLevel(data_.CurrLevel);
        data_.UndoStack.emplace();
    }

    // Runs after the last board replacement and before the save, so the stored count matches the
    // board. The saved Merges value is not used: the header decides.
    UpdateMerges(data_, true);
    if (newLevels)
        SetIsLastLvlComplete(true);  // clears the flag and saves
    else if (saveNow)
        SaveState();
}

// Returns true only when the current save was read. False makes Initialize save, which turns a
// record recovered from the previous save into the current one; after an access error that save is
// held back.
bool GameState::LoadState() {
    try {
        if (!store_.Exists()) return false;
        data_ = store_.Load();
        return true;
    } catch (const SaveAccessError& e) {
        // Not damage: the bytes may be sound, so the file stays where it is, untouched.
        savesHeld_ = true;
        // With savesHeld_ set, SaveState returns at once, so this session's progress stays in
        // memory.
        log_.Write(std::string("GameState: saved game state cannot be read (") + e.what() +
                   "); playing on a fresh record, nothing is saved over it");
        saveProblem_ = std::string(SaveProblemUnreadable);
        ports_.Notice->ShowProblem(saveProblem_);
        return false;
    } catch (const std::exception& e) {
        log_.Write(std::string("GameState: saved game state does not read (") + e.what() +
                   "), kept aside");
    }
    // The atomic replace keeps the save before the last one: one move lost, not everything.
    try {
        // If this throws, data_ has not been assigned and still holds the first-start record.
        data_ = store_.LoadPrevious();
        log_.Write("GameState: started from the save before the last one");
    } catch (const std::exception&) {
        // Neither reads: the first-start record stays.
    }
    try {
        // A failure to set the file aside is only logged; the game starts all the same.
        store_.KeepUnreadable();
    } catch (const std::exception& e) {
        log_.Write(std::string("GameState: could not keep the unreadable game state aside: ") +
                   e.what());
    }
    return false;
}

// Needs an engaged UndoStack. Levels are mended before boards because a faulty board is replaced
// by the level CurrLevel names, which must be in range by then. Returns whether anything changed.
bool GameState::RepairRecord(GameStateData& d) {
    bool mended = false;
    RepairCounters(d, mended);
    RepairLevels(d, mended);
    RepairBoards(d, mended);
    return mended;
}

// RatingAttempts is left out on purpose of the check for negatives: -999 is a valid value there,
// meaning that the prompts are over.
void GameState::RepairCounters(GameStateData& d, bool& mended) {
    auto atLeastZero = [&](int& value, std::string_view name) {
        if (value >= 0) return;
        log_.Write("GameState: saved game state repaired: " + std::string(name) + " " +
                   std::to_string(value) + " raised to 0");
        value = 0;
        mended = true;
    };
    atLeastZero(d.Coins, "_Coins");
    atLeastZero(d.Score, "_Score");
    atLeastZero(d.CurrLevelScore, "_CurrLevelScore");
    atLeastZero(d.OpenLevelScore, "_OpenLevelScore");
    atLeastZero(d.LevelScoreDelta, "_LevelScoreDelta");
    atLeastZero(d.ToolRevealCnt, "_ToolRevealCnt");
    atLeastZero(d.ToolRotateCnt, "_ToolRotateCnt");
    atLeastZero(d.ToolPaintCnt, "_ToolPaintCnt");
}

void GameState::RepairLevels(GameStateData& d, bool& mended) {
    // One past the last level is where a player stands who has finished them all.
    const int last = SaturatingAdd(levels_.MaxLvl(), 1);
    const int curr = std::clamp(d.CurrLevel, 1, last);
    // The open level may not lie behind the current one. With CurrLevel 30 and OpenLevel 12 in a
    // game of 100 levels, OpenLevel becomes 30. With CurrLevel 150, both end at 101.
    const int open = std::clamp(std::max(d.OpenLevel, curr), 1, last);
    if (open != d.OpenLevel) {
        log_.Write("GameState: saved game state repaired: _OpenLevel " +
                   std::to_string(d.OpenLevel) + " set to " + std::to_string(open));
        d.OpenLevel = open;
        mended = true;
    }
    // When only the open level was wrong, the saved board and its snapshots still belong to
    // CurrLevel and are kept.
    if (curr == d.CurrLevel) return;
    log_.Write("GameState: saved game state repaired: _CurrLevel " + std::to_string(d.CurrLevel) +
               " set to " + std::to_string(curr) + ", with its own board");
    d.CurrLevel = curr;
    d.CurrLevelData = levels_.GetLevel(curr);
    d.UndoStack.emplace();  // snapshots of another level must not come back on this one
    mended = true;
}

// Faulty snapshots are dropped one by one and the sound ones keep their order, so undo still steps
// back through what is left. Replacing the live board does not empty the stack.
void GameState::RepairBoards(GameStateData& d, bool& mended) {
    auto repaired = [&](const std::string& what) {
        log_.Write("GameState: saved game state repaired: " + what);
        mended = true;
    };
    if (auto fault = LH::BoardFault(d.CurrLevelData)) {
        d.CurrLevelData = levels_.GetLevel(d.CurrLevel);
        repaired("live board (" + *fault + ") replaced by level " + std::to_string(d.CurrLevel));
    }

    std::vector<JSLvlData>& stack = *d.UndoStack;
    std::vector<JSLvlData> sound;
    std::size_t dropped = 0;
    std::string firstFault;
    for (JSLvlData& snapshot : stack) {
        if (auto fault = LH::BoardFault(snapshot)) {
            // Only the first fault is kept for the log; the others are just counted.
            if (dropped++ == 0) firstFault = *fault;
        } else {
            sound.push_back(std::move(snapshot));
        }
    }
    stack = std::move(sound);
    if (dropped > 0)
        repaired(std::to_string(dropped) + " undo snapshot(s) dropped (first: " + firstFault + ")");
}

// A level beyond the open one is not taken: CurrLevel stays and its board is loaded afresh.
void GameState::LoadLevelNo(int LvlNo) {
    if (data_.OpenLevel >= LvlNo) {
        data_.CurrLevel = LvlNo;
        // Compares CurrLevel with the last level, so it must follow the assignment above.
        SetIsLastLvlComplete(false);
        data_.CurrLevelScore = 0;
        data_.CurrLevelPlaying = false;
        SaveState();
    }
    LoadLevel(true);
}

void GameState::LoadLevel(bool SyncMerges) {
    // The level is read before LoadBoard changes anything, so if reading throws, the board and its
    // undo stack stay as they were.
    LoadBoard(levels_.GetLevel(data_.CurrLevel), SyncMerges);
}

void GameState::LoadBoard(JSLvlData Board, bool SyncMerges) {
    data_.CurrLevelData = std::move(Board);
    data_.UndoStack.emplace();
    // Reads the header of the board just put in place, so it cannot come earlier. With SyncMerges
    // false the HUD keeps showing the old count.
    UpdateMerges(data_, SyncMerges);
    // A replay keeps nothing worth saving until its first move.
    if (data_.OpenLevel == data_.CurrLevel) {
        data_.OpenLevelScore = 0;
        data_.NoReward = false;
        SaveState();
    }
}

// Restarts the current level. Unlike LoadBoard it saves on a replay too, and it leaves NoReward as
// it is.
void GameState::ReloadLevel() {
    data_.CurrLevelData = levels_.GetLevel(data_.CurrLevel);
    data_.UndoStack.emplace();
    UpdateMerges(data_, true);
    if (data_.OpenLevel == data_.CurrLevel) data_.OpenLevelScore = 0;
    SaveState();
}

void GameState::UpdateGameState(const JSHexData& MergeHexDataTap,
                                std::span<const JSHexData> MergeSidesList,
                                std::span<const std::uint8_t> MergeMaskList) {
    // The replay test is made here, before EndOfMergeTurn can move CurrLevel on. No merge is taken
    // on this path; DecrementMerges does that.
    UpdateLevelScore(MergeHexDataTap, MergeSidesList, MergeMaskList,
                     data_.OpenLevel != data_.CurrLevel);
    UpdateToolBtnState();
    EndOfMergeTurn(true);
}

// The score includes the merges left, so its place relative to the decrement matters. With 10
// merges left and two slices taken from a side that is not emptied, an ordinary merge scores 10 +
// 2 = 12; one that completes the tapped tile is scored after the decrement, 9 + 3 + 2 = 14.
void GameState::CommitMerge(const JSHexData& MergeHexDataTap,
                            std::span<const JSHexData> MergeSidesList,
                            std::span<const std::uint8_t> MergeMaskList) {
    const bool replay = data_.OpenLevel != data_.CurrLevel;
    const bool completesTile = MergeHexDataTap.Inner(LH::IdxHISliceMask) == 0;
    if (!completesTile) UpdateLevelScore(MergeHexDataTap, MergeSidesList, MergeMaskList, replay);
    data_.Merges -= 1;
    WriteMergesByte(data_.CurrLevelData, data_.Merges);
    if (completesTile) UpdateLevelScore(MergeHexDataTap, MergeSidesList, MergeMaskList, replay);
    // Replays of levels below the open one earn no coin.
    if (completesTile && data_.CurrLevel >= data_.OpenLevel)
        data_.Coins = SaturatingAdd(data_.Coins, CoinsTileCompleted);
    // Makes the next start return to this board instead of the open level.
    data_.CurrLevelPlaying = true;
    SaveState();
    ports_.Hud->SyncMerges();
}

// Second half of a committed merge. CommitMerge has already saved, so another save is made here
// only when the level is over.
void GameState::SettleMerge() {
    UpdateToolBtnState();
    EndOfMergeTurn(false);
}

void GameState::EndOfMergeTurn(bool SaveAnyway) {
    // On a win this has already advanced CurrLevel and loaded the next board, so the lines below
    // see the new level's number.
    const bool complete = IsLevelCompleteEx();
    if (complete || SaveAnyway) SaveState();
    if (!complete) return;
    analytics_.LogLevelEnd(data_.CurrLevel, true);
    if (data_.OpenLevel == data_.CurrLevel) analytics_.LogLevelUp(data_.CurrLevel);
    ports_.ScoreScreen->Show();
}

// Points are the merges left, 3 for a completed tap, 1 for each slice a side gave and 2 for each
// side emptied. With 10 merges left, an unfinished tap and sides giving masks 0x03 and 0x01, the
// second one emptied, that is 10 + 2 + 1 + 2 = 15.
void GameState::UpdateLevelScore(const JSHexData& Tap, std::span<const JSHexData> Sides,
                                 std::span<const std::uint8_t> Masks, bool IsReplay) {
    int points = data_.Merges;
    if (Tap.Inner(LH::IdxHISliceMask) == 0) points += PointsTapCompleted;
    // Sides and masks are paired by index; surplus entries in the longer list count for nothing.
    const std::size_t givers = std::min(Sides.size(), Masks.size());
    for (std::size_t i = 0; i < givers; ++i) {
        // Only the six low bits stand for slices: a mask of 0xC3 counts as 2, not 4.
        points += std::popcount(static_cast<std::uint8_t>(Masks[i] & SliceBits));
        if (Sides[i].Inner(LH::IdxHISliceMask) == 0) points += PointsSideEmptied;
    }
    // Only OpenLevelScore is added to the total Score at a win; a replay's points stay in
    // CurrLevelScore until it is reset.
    int& score = IsReplay ? data_.CurrLevelScore : data_.OpenLevelScore;
    score = SaturatingAdd(score, points);
}

bool GameState::IsLevelComplete() const {
    return IsBoardWon(data_.CurrLevelData);
}

// Not a plain query: on a won board it moves the record to the next level. Winning level 12 while
// 12 is open makes both levels 13 and banks the score; winning level 5 then only moves CurrLevel
// to 6 and marks a replay.
bool GameState::IsLevelCompleteEx() {
    if (!IsLevelComplete()) return false;
    const int next = SaturatingAdd(data_.CurrLevel, 1);
    JSLvlData board;
    try {
        // Read before the record is touched, so a level that fails to load leaves nothing half
        // moved.
        board = levels_.GetLevel(next);
    } catch (const LevelDataError& e) {
        // Nothing moves: the won board stays, in memory as in the file, so the next start moves
        // on from it, or names the pack that is missing.
        ReportLevelProblem(next, e.what());
        return false;
    }
    data_.IsReplay = true;
    data_.CurrLevel = next;
    // Uses the new CurrLevel: after level 100 of 100 it is 101, which raises the flag and stores
    // 100.
    SetIsLastLvlComplete(false);
    if (data_.OpenLevel < data_.CurrLevel) {  // the completed level was the open one
        data_.IsReplay = false;
        data_.OpenLevel = SaturatingAdd(data_.OpenLevel, 1);
        // The score must be banked before LoadBoard below, which sets OpenLevelScore to 0 when the
        // next level is the open one.
        data_.LevelScoreDelta = data_.OpenLevelScore;
        data_.Score = SaturatingAdd(data_.Score, data_.OpenLevelScore);
    }
    data_.CurrLevelScore = 0;
    LoadBoard(std::move(board), false);  // the score screen shows its merges when it closes
    ports_.LevelSelect->SetCurrLevel(data_.CurrLevel);
    return true;
}

// The flag alone is not enough, as it stays up during replays: with PrevLastLvlNo 100, level 101
// is past the end but a replay of level 50 is not.
bool GameState::IsCurrLvlPastEnd() const {
    return data_.IsLastLvlComplete && data_.PrevLastLvlNo > 0 &&
           data_.PrevLastLvlNo < data_.CurrLevel;
}

// Compares cells only, not the header, so a changed merge count does not matter, and a board that
// undo has brought back to its first cells counts as untouched.
bool GameState::IsBoardAsLevelBegan() const {
    try {
        const JSLvlData shipped = levels_.GetLevel(data_.CurrLevel);
        const std::vector<JSHexData>& live = data_.CurrLevelData.LvlDtl;
        // With both ends given, lists of different lengths compare unequal instead of running past
        // the shorter one.
        return std::equal(live.begin(), live.end(), shipped.LvlDtl.begin(), shipped.LvlDtl.end(),
                          [](const JSHexData& a, const JSHexData& b) {
                              return a.HOD == b.HOD && a.HID == b.HID;
                          });
    } catch (const std::exception&) {
        return false;  // a level that no longer reads has no beginning to compare with
    }
}

// True clears the flag. False does not set it outright: it is raised only when CurrLevel lies past
// the last level.
void GameState::SetIsLastLvlComplete(bool Reset) {
    if (Reset) {
        data_.PrevLastLvlNo = 0;
        data_.IsLastLvlComplete = false;
        SaveState();
        return;
    }
    // Once raised, the flag keeps the level count of that moment, which Initialize compares with
    // the packs to notice added levels.
    if (data_.IsLastLvlComplete || levels_.MaxLvl() >= data_.CurrLevel) return;
    data_.PrevLastLvlNo = levels_.MaxLvl();
    data_.IsLastLvlComplete = true;
    SaveState();
}

void GameState::SaveState(JSLvlData LvlData, bool UpdateLevelPlayed) {
    data_.CurrLevelData = std::move(LvlData);
    // False leaves the flag as it was; it does not clear it.
    if (UpdateLevelPlayed) data_.CurrLevelPlaying = true;
    SaveState();
}

void GameState::SaveState(GameStateData Data) {
    data_ = std::move(Data);
    // The cloud copy is outside bytes as much as the file is; mend it the same way.
    if (!data_.UndoStack) data_.UndoStack.emplace();
    // The result is not needed, since the record is saved next in any case.
    RepairRecord(data_);
    SaveState();
}

// Save errors do not reach the caller: they go to analytics, the log and the notice, and play
// continues from memory.
void GameState::SaveState() {
    if (savesHeld_) return;
    // The in-memory record stays as it is; the next save writes it again.
    try {
        store_.Save(data_);
    } catch (const std::exception& e) {
        analytics_.LogException(SaveLocation, e.what());
        ReportSaveProblem(SaveProblemText(e), e.what());
        return;
    } catch (...) {
        analytics_.LogException(SaveLocation, "unknown error");
        ReportSaveProblem(SaveProblemText(std::runtime_error("")), "unknown error");
        return;
    }
    // Forgotten on success, so that the same error is logged again if it returns later.
    lastSaveError_.clear();
    if (saveProblem_.empty()) return;
    saveProblem_.clear();
    log_.Write("GameState: progress is saved again");
    ports_.Notice->HideProblem();
}

// Does not set saveProblem_, so a later successful save does not hide this notice by itself.
void GameState::ReportLevelProblem(int LvlNo, const std::string& Detail) {
    log_.Write("GameState: level " + std::to_string(LvlNo) + " cannot be loaded: " + Detail);
    analytics_.LogException(LoadLevelLocation, Detail);
    ports_.Notice->ShowProblem("Level " + std::to_string(LvlNo) +
                               " can't be loaded: the game's files are damaged");
}

// Logging and the notice are limited separately: twenty failed saves in a row with the same error
// give one log line and one notice.
void GameState::ReportSaveProblem(const std::string& Message, const std::string& Detail) {
    if (Detail != lastSaveError_) {
        lastSaveError_ = Detail;
        log_.Write("GameState: progress could not be saved: " + Detail);
    }
    if (Message == saveProblem_) return;
    saveProblem_ = Message;
    ports_.Notice->ShowProblem(saveProblem_);
}

void GameState::ResetState() {
    const GameStateData& old = data_;
    GameStateData fresh;
    // A purse below the starting amount is raised to it; a fuller one is kept.
    fresh.Coins = std::max(DefaultFreeCoins, old.Coins);
    fresh.ToolRevealCnt = old.ToolRevealCnt;
    fresh.ToolRotateCnt = old.ToolRotateCnt;
    fresh.ToolPaintCnt = old.ToolPaintCnt;
    fresh.AdsConsent = old.AdsConsent;
    fresh.RatingAttempts = old.RatingAttempts;
    fresh.RatingDownCntr = old.RatingDownCntr;
    fresh.CurrLevelData = levels_.GetLevel(1);
    // old refers to data_ itself, so whatever is carried over must be copied before this
    // assignment.
    data_ = std::move(fresh);
    UpdateMerges(data_, true);
    SaveState();
}

// After this, the next start opens the open level instead of the board left behind.
void GameState::ResetCurLevelPlaying() {
    data_.CurrLevelPlaying = false;
    SaveState();
}

void GameState::UpdateMerges(GameStateData& Data, bool SyncMerges) {
    Data.Merges = Data.CurrLevelData.Header(LH::IdxLDLvlMerges);
    if (SyncMerges) ports_.Hud->SyncMerges();
}

void GameState::DecrementMerges() {
    data_.Merges -= 1;
    WriteMergesByte(data_.CurrLevelData, data_.Merges);
    ports_.Hud->SyncMerges();
    SaveState();
}

void GameState::SetMergesCoins(int MergeDelta, int CoinDelta, bool Animate) {
    data_.Merges = SaturatingAdd(data_.Merges, MergeDelta);
    WriteMergesByte(data_.CurrLevelData, data_.Merges);
    data_.Coins = SaturatingAdd(data_.Coins, CoinDelta);
    // One save covers merges and coins, so the file does not hold one change without the other.
    SaveState();
    ports_.Hud->SyncCoins();
    if (Animate) ports_.Hud->AnimMerges(data_.Merges);
}

void GameState::CreditCoins(int Coins) {
    // The HUD is not told here, unlike in DecrementCoins.
    data_.Coins = SaturatingAdd(data_.Coins, Coins);
    SaveState();
}

void GameState::DecrementCoins(int Coins) {
    // 30 coins less 50 gives -20, held at 0. A negative amount counts as 0, so this cannot add
    // coins.
    data_.Coins = std::max(0, SaturatingAdd(data_.Coins, -std::max(Coins, 0)));
    SaveState();
    ports_.Hud->SyncCoins();
}

void GameState::DecrementToolRevealCnt() {
    DecrementStock(data_.ToolRevealCnt);
}
void GameState::DecrementToolRotateCnt() {
    DecrementStock(data_.ToolRotateCnt);
}
void GameState::DecrementToolPaintCnt() {
    DecrementStock(data_.ToolPaintCnt);
}

void GameState::DecrementStock(int& Stock) {
    Stock = std::max(0, Stock - 1);
    SaveState();
    ports_.Hud->SyncToolCnt();
}

void GameState::IncrementToolsUsage(bool Reveal, bool Rotate, bool Paint) {
    if (Reveal) Increment(data_.ToolRevealUsageCnt);
    if (Rotate) Increment(data_.ToolRotateUsageCnt);
    if (Paint) Increment(data_.ToolPaintUsageCnt);
    // Called after the increments so that the report carries the new counts.
    analytics_.LogTools(data_);
    SaveState();
}

// One pass over the cells gathers what the buttons need. Cells without slices are skipped, and
// covered tiles count for the reveal button only, adding no colours.
void GameState::UpdateToolBtnState() {
    bool anyCovered = false;
    bool anyUncovered = false;
    std::uint8_t colours = 0;
    for (const JSHexData& cell : data_.CurrLevelData.LvlDtl) {
        if (!HasSlices(cell)) continue;
        if (IsCovered(cell)) {
            anyCovered = true;
        } else {
            anyUncovered = true;
            colours |= cell.Inner(LH::IdxHISliceClrs);
        }
    }

    StateButtons& buttons = *ports_.Buttons;
    buttons.EnableButton(StateButton::ToolReveal, anyCovered);
    buttons.EnableButton(StateButton::ToolRotate, anyUncovered);
    const bool canPaint = (colours & (ClrFirst | ClrSecond | ClrThird | ClrWild)) != 0;
    buttons.EnableButton(StateButton::ToolPaint, canPaint);
    // A colour can be painted when some uncovered tile carries another colour.
    if (canPaint) {
        // With only the first colour uncovered, colours is 1: 1 & 14 is 0 and turns the first
        // paint off, while 1 & 13 and 1 & 11 leave the other two on. Without a paintable colour
        // these three keep their last state.
        buttons.EnableButton(StateButton::ToolPaint1,
                             (colours & (ClrSecond | ClrThird | ClrWild)) != 0);
        buttons.EnableButton(StateButton::ToolPaint2,
                             (colours & (ClrFirst | ClrThird | ClrWild)) != 0);
        buttons.EnableButton(StateButton::ToolPaint3,
                             (colours & (ClrFirst | ClrSecond | ClrWild)) != 0);
    }

    const bool pastEnd = IsCurrLvlPastEnd();
    ShowToolGroups();
    UpdateUndoBtnState();
    buttons.ShowButton(StateButton::Undo, !pastEnd);
    buttons.ShowButton(StateButton::Refresh, !pastEnd);
}

// A tool is offered from its first level on, except on its excluded levels, and not past the last
// level. Stock and coins play no part here.
bool GameState::OffersTool(ToolGroup Group) const {
    const int lvl = data_.CurrLevel;
    auto offered = [&](int firstLevel, std::span<const int> exclusion) {
        return !IsCurrLvlPastEnd() && lvl >= firstLevel && !Contains(exclusion, lvl);
    };
    switch (Group) {
        case ToolGroup::Reveal:
            return offered(RevealToolFirstLevel, revealToolExclusion);
        case ToolGroup::Rotate:
            return offered(RotateToolFirstLevel, rotateToolExclusion);
        case ToolGroup::Paint:
            return offered(PaintToolFirstLevel, paintToolExclusion);
    }
    return false;
}

void GameState::ShowToolGroups() {
    for (ToolGroup g : {ToolGroup::Reveal, ToolGroup::Rotate, ToolGroup::Paint})
        ports_.Buttons->ShowToolGroup(g, OffersTool(g));
}

void GameState::UpdateUndoBtnState() {
    ports_.Buttons->EnableButton(StateButton::Undo, PeekUndo() != nullptr);
}

// A full stack loses its oldest snapshot first, so its size never passes the limit by this route;
// ReadGameStateDirectly turns down a longer stack.
void GameState::PushUndo(const JSLvlData& LvlData) {
    if (!data_.UndoStack) data_.UndoStack.emplace();
    // Endless rotates could otherwise grow the save past what a start reads.
    if (data_.UndoStack->size() >= GameStateData::MaxUndoSnapshots)
        data_.UndoStack->erase(data_.UndoStack->begin());
    data_.UndoStack->push_back(CloneLvlData(LvlData));
    SaveState();
    UpdateUndoBtnState();
}

// Neither saves nor updates the undo button; both callers do that themselves.
std::optional<JSLvlData> GameState::TakeTopSnapshot() {
    if (PeekUndo() == nullptr) return std::nullopt;
    JSLvlData top = std::move(data_.UndoStack->back());
    data_.UndoStack->pop_back();
    return top;
}

// Hands the snapshot to the caller and leaves the live board alone; UndoLevelData is the one that
// puts it in place.
std::optional<JSLvlData> GameState::PopUndo() {
    std::optional<JSLvlData> top = TakeTopSnapshot();
    if (!top) return std::nullopt;
    UpdateUndoBtnState();
    SaveState();
    return top;
}

// The pointer goes stale as soon as the stack changes.
const JSLvlData* GameState::PeekUndo() const {
    if (!data_.UndoStack || data_.UndoStack->empty()) return nullptr;
    return &data_.UndoStack->back();
}

JSLvlData GameState::CloneLvlData(const JSLvlData& LvlData) {
    JSLvlData copy;
    copy.LvlHdr = LvlData.LvlHdr;
    copy.LvlDtl.reserve(LvlData.LvlDtl.size());
    for (const JSHexData& cell : LvlData.LvlDtl) copy.LvlDtl.push_back({cell.HOD, cell.HID});
    return copy;
}

void GameState::UndoLevelData() {
    // One save for the pop and the board together: the file never holds the popped stack
    // beside the board the snapshot replaced.
    std::optional<JSLvlData> top = TakeTopSnapshot();
    if (!top) return;
    data_.CurrLevelData = std::move(*top);
    UpdateUndoBtnState();
    // The snapshot's header brings its merges back: from 11 left to 12 if it was taken one merge
    // earlier. Score and coins are not undone.
    UpdateMerges(data_, true);
    SaveState();
}

void GameState::UpdateNoLvlReward() {
    // Stays set until LoadBoard next loads the open level.
    data_.NoReward = true;
    SaveState();
}

void GameState::UpdateGDPRConsent(bool Accepted) {
    data_.AdsConsent = Accepted ? EnumAdsConsent::Personalised : EnumAdsConsent::NonPersonalised;
    analytics_.SetUserProperty("npa", ToString(data_.AdsConsent));
    SaveState();
}

void GameState::UpdateHelperShownLevel(int Lvl) {
    data_.HelperShownLevel = Lvl;
    SaveState();
}

void GameState::SetLvlsAdsSkipped(int LvlsSkipped) {
    data_.LvlsADSkipped = LvlsSkipped;
    SaveState();
}

void GameState::IncrementLvlsAdsSkipped() {
    Increment(data_.LvlsADSkipped);
    SaveState();
}

void GameState::IncrementInterAds(bool DidShow) {
    Increment(DidShow ? data_.InterAdsShown : data_.InterAdsFailed);
    analytics_.LogAds(data_);
    SaveState();
}

void GameState::IncrementRewardAds(bool DidShow) {
    Increment(DidShow ? data_.RewardAdsShown : data_.RewardAdsFailed);
    analytics_.LogAds(data_);
    SaveState();
}

void GameState::IncrementRewardAdsCompleted() {
    Increment(data_.RewardAdsCompleted);
    analytics_.LogAds(data_);
    SaveState();
}

void GameState::SetThemeIndex(int Idx) {
    data_.ThemeIdx = Idx;
    SaveState();
}

void GameState::RatingDownCntrUpdate() {
    data_.RatingDownCntr = SaturatingAdd(data_.RatingDownCntr, -1);
    SaveState();
}

// Each refusal lengthens the wait by five: attempts 1 to 5 set the countdown to 5, 10, 15, 20 and
// 25. The sixth stores the same closing values as a rating does.
void GameState::RatingAttemptsUpdate(bool Rated) {
    if (Rated) {
        data_.RatingAttempts = RatingAttemptsDone;
        data_.RatingDownCntr = RatingDownCntrNever;
    } else {
        Increment(data_.RatingAttempts);
        data_.RatingDownCntr = SaturatingMul(RatingLevelsPerAttempt, data_.RatingAttempts);
        if (data_.RatingAttempts >= RatingLastAttempt) {  // five prompts are enough
            data_.RatingAttempts = RatingAttemptsDone;
            data_.RatingDownCntr = RatingDownCntrNever;
        }
    }
    SaveState();
}

void GameState::UpdateGiftClaimState(bool IsDailyGift, DateTime DGClaimDateTime, bool IsLevelGift) {
    MarkGiftClaim(IsDailyGift, DGClaimDateTime, IsLevelGift);
    SaveState();
}

// Changes the record without saving; UpdateGiftClaimState adds the save.
void GameState::MarkGiftClaim(bool IsDailyGift, DateTime DGClaimDateTime, bool IsLevelGift) {
    if (IsDailyGift) data_.PrevDGClaimDateTime = DGClaimDateTime;
    // Marked against the open level, so the level being replayed does not matter.
    if (IsLevelGift) data_.PrevLGClaimLevelNo = data_.OpenLevel;
}

}  // namespace qv
