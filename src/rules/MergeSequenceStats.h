#pragma once
// The per-level play statistics of the play controller: failed merges, when the first touch of
// the level came, whether the level is a replay and whether extra merges were granted. Memory
// only; a failed merge or granted merges also cost the level its reward.

#include "engine/DateTime.h"

namespace qv {

class GameState;

class MergeSequenceStats {
  public:
    /// `state` must outlive the statistics.
    explicit MergeSequenceStats(GameState& state) : state_(state) {}

    /// A tap was turned down: one more failed merge, and the level gives no reward.
    void IncrFailedMerges();
    /// Merges were granted by the out-of-merges offer: the level gives no reward.
    void SetExtraMerges();
    /// An accepted touch begin: remembers `Now` unless a start is already set.
    void SetMergeStart(DateTime Now);
    /// The start goes back to unset (a merge sequence ended).
    void ClearMergeStart() { mergeStart_ = DateTime::MinValue(); }
    /// After each build and on restart.
    void ResetStats(bool IsReplay);

    int FailedMerges() const { return failedMerges_; }
    /// Unset while it holds the earliest date-time.
    DateTime MergeStart() const { return mergeStart_; }
    bool IsMergeStartSet() const { return mergeStart_ != DateTime::MinValue(); }
    bool Replayed() const { return replayed_; }
    bool ExtraMerges() const { return extraMerges_; }

  private:
    GameState& state_;
    int failedMerges_ = 0;
    DateTime mergeStart_ = DateTime::MinValue();
    bool replayed_ = false;
    bool extraMerges_ = false;
};

}  // namespace qv
