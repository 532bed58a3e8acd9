#pragma once
// The player's whole progress. Members are in the order of the saved form.

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/DateTime.h"
#include "levels/LevelData.h"
#include "services/AdEnums.h"

namespace qv {

struct GameStateData {
    /// A stack read from outside keeps this many of its newest snapshots: no level allows that
    /// many merges, rotates and paints, and a stack of any length in a file costs no more.
    static constexpr std::size_t MaxUndoSnapshots = 500;

    int Coins = 500;
    int Score = 0;
    int ThemeIdx = 0;
    int CurrLevel = 1;
    int CurrLevelScore = 0;
    bool CurrLevelPlaying = false;
    int OpenLevel = 1;
    int OpenLevelScore = 0;
    int LevelScoreDelta = 0;
    int Merges = 0;
    bool IsReplay = false;
    bool NoReward = false;
    EnumAdsConsent AdsConsent = EnumAdsConsent::Unknown;
    int InterAdsShown = 0;
    int InterAdsFailed = 0;
    int RewardAdsShown = 0;
    int RewardAdsFailed = 0;
    int RewardAdsCompleted = 0;
    int LvlsADSkipped = 0;
    int ToolRevealCnt = 0;
    int ToolRotateCnt = 0;
    int ToolPaintCnt = 0;
    int ToolRevealUsageCnt = 0;
    int ToolRotateUsageCnt = 0;
    int ToolPaintUsageCnt = 0;
    int HelperShownLevel = 0;
    DateTime PrevDGClaimDateTime = DateTime::MinValue();
    int PrevLGClaimLevelNo = 0;
    JSLvlData CurrLevelData;  ///< the live board ("_CurrLvlData" in the file)
    /// Undo snapshots, bottom first (the top is back()); absent when a file held a null stack.
    std::optional<std::vector<JSLvlData>> UndoStack = std::vector<JSLvlData>{};
    bool IsLastLvlComplete = false;
    int PrevLastLvlNo = 0;
    int RatingAttempts = 1;
    int RatingDownCntr = 20;

    /// Not saved: how many of the oldest snapshots a stream read held beyond MaxUndoSnapshots,
    /// left out by the reader for the game state to log.
    std::size_t UndoSnapshotsLeftOut = 0;
};

struct GamePrefsData {
    bool MusicON = true;
    bool SoundON = true;
    bool SyncON = false;
};

}  // namespace qv
