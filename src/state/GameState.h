#pragma once
// Owner of the player's progress record: start-up, level loading and completion, scoring,
// merges, coins, tools, undo snapshots and the advert, rating, consent and gift counters.
// Every change is written through the store at once, so the file is always current.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <string>

#include "engine/DateTime.h"
#include "engine/DeviceLog.h"
#include "engine/core/Idle.h"
#include "levels/LevelData.h"
#include "levels/LevelHelper.h"
#include "services/Analytics.h"
#include "state/GameStateData.h"
#include "state/GameStatePorts.h"
#include "state/GameStateStore.h"

namespace qv {

/// The screens the game state calls out to; each stays a do-nothing port until its screen exists.
struct StatePorts {
    StateHud* Hud = Idle<StateHud>();
    StateButtons* Buttons = Idle<StateButtons>();
    StateLevelSelect* LevelSelect = Idle<StateLevelSelect>();
    StateScoreScreen* ScoreScreen = Idle<StateScoreScreen>();
    StateNotice* Notice = Idle<StateNotice>();

    /// The ports still idle, as "StatePorts.Name" for the start-up log.
    std::string IdleOnes() const {
        return IdlePorts(
            "StatePorts",
            {Port_("Hud", Hud), Port_("Buttons", Buttons), Port_("LevelSelect", LevelSelect),
             Port_("ScoreScreen", ScoreScreen), Port_("Notice", Notice)});
    }
};

class GameState {
  public:
    static constexpr int DefaultFreeCoins = 500;
    /// Levels from which each tool group is offered (by the current level).
    static constexpr int RevealToolFirstLevel = 26;
    static constexpr int RotateToolFirstLevel = 36;
    static constexpr int PaintToolFirstLevel = 46;
    /// Levels on which a tool is hidden although its first level has passed.
    static constexpr std::array<int, 0> revealToolExclusion{};
    static constexpr std::array<int, 2> rotateToolExclusion{71, 96};
    static constexpr std::array<int, 10> paintToolExclusion{71, 76,  81,  85,  87,
                                                            96, 107, 109, 117, 251};
    static constexpr std::string_view SaveLocation = "GameState.SaveState";
    static constexpr std::string_view LoadLevelLocation = "GameState.LoadLevel";

    /// Every reference must outlive the game state. Nothing happens until Initialize().
    GameState(const LevelHelper& levels, GameStateStore& store, Analytics& analytics,
              DeviceLog& log, StatePorts ports = {});

    /// Builds the first-start record, adopts the saved one when it reads, and mends what a
    /// damaged or outdated file left behind. Throws LevelDataError for a missing or broken
    /// shipped pack, before anything else happens.
    void Initialize();
    /// Replaces the ports; the game controller connects the screens made after the game state.
    void Connect(StatePorts ports) { ports_ = ports; }
    const StatePorts& Ports() const { return ports_; }

    GameStateData& Data() { return data_; }
    const GameStateData& Data() const { return data_; }
    JSLvlData& CurrLevelData() { return data_.CurrLevelData; }
    const JSLvlData& CurrLevelData() const { return data_.CurrLevelData; }

    // Loading levels. Level select's call takes a number and the board reload takes a flag; they
    // carry distinct names because an int converts silently to bool, and a number passed to the
    // flag form would reload the board instead of switching level. The deleted overload turns
    // that slip into a compile error.
    /// Level chosen in level select; a locked level reloads the current one.
    void LoadLevelNo(int LvlNo);
    /// The current level's board afresh, with an empty undo stack.
    void LoadLevel(bool SyncMerges);
    void LoadLevel(int) = delete;
    /// Restart of the current level; leaves the replay score, the no-reward and playing marks.
    void ReloadLevel();

    /// Bookkeeping after a merge: points, tool buttons, completion and the move to the next level.
    /// `MergeSidesList` and `MergeMaskList` run in the same order: the givers and what each gave.
    void UpdateGameState(const JSHexData& MergeHexDataTap,
                         std::span<const JSHexData> MergeSidesList,
                         std::span<const std::uint8_t> MergeMaskList);
    /// The same bookkeeping split for a merge that is saved at the tap and animated afterwards.
    /// CommitMerge: the points and the merge used, in the order the landing gives them (a merge
    /// that completes its tile scores after the count went down), the coin a completed tile
    /// earns outside replays (its flight to the counter only shows it), and one save of the
    /// whole record with the live board as it now stands, marked as played.
    void CommitMerge(const JSHexData& MergeHexDataTap, std::span<const JSHexData> MergeSidesList,
                     std::span<const std::uint8_t> MergeMaskList);
    /// SettleMerge, when the animation has ended: the tool buttons and, on an empty board, the
    /// move to the next level with its save and the score screen.
    void SettleMerge();
    /// No filled cell still holds a slice. No save.
    bool IsLevelComplete() const;
    /// When the level is complete, moves on to the next level (opening it if this was the open
    /// level) and returns true; otherwise changes nothing. A next level whose pack does not
    /// read changes nothing either: it is logged, reported and shown in the notice.
    bool IsLevelCompleteEx();
    /// The player has finished every level there was and stands beyond the last one.
    bool IsCurrLvlPastEnd() const;
    /// The current level has this tool: its first level has come and the level is no exception.
    bool OffersTool(ToolGroup Group) const;
    /// The live board's cells are still those the level ships with: nothing merged or slid.
    bool IsBoardAsLevelBegan() const;
    void SetIsLastLvlComplete(bool Reset);

    /// Makes `LvlData` the live board, marking the level as played when asked; saves.
    void SaveState(JSLvlData LvlData, bool UpdateLevelPlayed);
    /// Replaces the whole record (the cloud copy won); saves.
    void SaveState(GameStateData Data);
    /// Writes the record. A failed write is reported, logged and shown to the player in a small
    /// notice until a save succeeds again; the next save tries again.
    void SaveState();
    /// The notice's text while progress is not being kept; empty while saves go through.
    const std::string& SaveProblem() const { return saveProblem_; }

    /// Progress reset: keeps coins (at least the free amount), tools, consent and rating counters.
    void ResetState();
    void ResetCurLevelPlaying();

    /// Merges left := header byte 4 of `Data`'s live board. No save.
    void UpdateMerges(GameStateData& Data, bool SyncMerges);
    void DecrementMerges();
    void SetMergesCoins(int MergeDelta, int CoinDelta, bool Animate);
    /// Credits coins that a reward has decided and saves at once, so that a process end before
    /// their animation lands loses none. The counters are left to the animation that shows them.
    void CreditCoins(int Coins);
    void DecrementCoins(int Coins);
    void DecrementToolRevealCnt();
    void DecrementToolRotateCnt();
    void DecrementToolPaintCnt();
    void IncrementToolsUsage(bool Reveal, bool Rotate, bool Paint);

    /// Enables and shows the tool, paint colour, undo and restart buttons from the board. No save.
    void UpdateToolBtnState();
    /// Undo is enabled exactly when a snapshot is there. No save.
    void UpdateUndoBtnState();

    /// Keeps the newest GameStateData::MaxUndoSnapshots; the oldest goes first.
    void PushUndo(const JSLvlData& LvlData);
    /// Removes and returns the newest snapshot; nothing, and no save, when there is none.
    std::optional<JSLvlData> PopUndo();
    /// The newest snapshot, or null when there is none. Valid until the stack next changes.
    const JSLvlData* PeekUndo() const;
    /// A copy of the bytes with the scene handles left empty.
    static JSLvlData CloneLvlData(const JSLvlData& LvlData);
    /// The live board goes back to the newest snapshot, merges left with it.
    void UndoLevelData();

    void UpdateNoLvlReward();
    void UpdateGDPRConsent(bool Accepted);
    void UpdateHelperShownLevel(int Lvl);
    void SetLvlsAdsSkipped(int LvlsSkipped);
    void IncrementLvlsAdsSkipped();
    void IncrementInterAds(bool DidShow);
    void IncrementRewardAds(bool DidShow);
    void IncrementRewardAdsCompleted();
    void SetThemeIndex(int Idx);
    /// One level end closer to the next rating prompt.
    void RatingDownCntrUpdate();
    /// After a rating prompt: rated ends the prompts, a dismissal spaces the next one further.
    void RatingAttemptsUpdate(bool Rated);
    void UpdateGiftClaimState(bool IsDailyGift, DateTime DGClaimDateTime, bool IsLevelGift);
    /// The same without the save, for a claim that the next save writes with its coins.
    void MarkGiftClaim(bool IsDailyGift, DateTime DGClaimDateTime, bool IsLevelGift);

  private:
    GameStateData FirstStartRecord() const;
    /// Adopts the saved record, or the one saved before it when the last does not decode;
    /// false when the record in memory is not the file's own and should be saved.
    bool LoadState();
    /// Drops boards that cannot be drawn and brings values into range; true when something was
    /// mended. Each mend is one device-log line.
    bool RepairRecord(GameStateData& Data);
    void RepairCounters(GameStateData& Data, bool& mended);
    void RepairLevels(GameStateData& Data, bool& mended);
    void RepairBoards(GameStateData& Data, bool& mended);
    void ReportSaveProblem(const std::string& Message, const std::string& Detail);
    void ReportLevelProblem(int LvlNo, const std::string& Detail);
    /// `Board` becomes the live board with an empty undo stack; the open level's marks reset.
    void LoadBoard(JSLvlData Board, bool SyncMerges);
    /// After the tool buttons: moves on when the board is empty, saves, reports, opens the
    /// score screen. `SaveAnyway` saves also when the level goes on.
    void EndOfMergeTurn(bool SaveAnyway);
    void UpdateLevelScore(const JSHexData& Tap, std::span<const JSHexData> Sides,
                          std::span<const std::uint8_t> Masks, bool IsReplay);
    std::optional<JSLvlData> TakeTopSnapshot();
    void ShowToolGroups();
    /// One tool from a stock, never below 0; saves and refreshes the HUD's counters.
    void DecrementStock(int& Stock);

    const LevelHelper& levels_;
    GameStateStore& store_;
    Analytics& analytics_;
    DeviceLog& log_;
    StatePorts ports_;
    GameStateData data_;
    std::string saveProblem_;
    std::string lastSaveError_;  // logged once until it changes or a save succeeds
    // The saved game is there but could not be read: its bytes may be sound, so nothing is
    // written over it during this run.
    bool savesHeld_ = false;
};

}  // namespace qv
