/*
 * Keeps a level's play statistics; failed and extra merges are also reported to the game state at
 * once, whereas ResetStats clears only the fields here and restores no reward.
 */
#include "rules/MergeSequenceStats.h"

#include "state/GameState.h"

namespace qv {

void MergeSequenceStats::IncrFailedMerges() {
    failedMerges_ += 1;
    state_.UpdateNoLvlReward();
}

void MergeSequenceStats::SetExtraMerges() {
    extraMerges_ = true;
    state_.UpdateNoLvlReward();
}

void MergeSequenceStats::SetMergeStart(DateTime Now) {
    if (!IsMergeStartSet()) mergeStart_ = Now;
}

void MergeSequenceStats::ResetStats(bool IsReplay) {
    failedMerges_ = 0;
    ClearMergeStart();
    replayed_ = IsReplay;
    extraMerges_ = false;
}

}  // namespace qv
