#pragma once
// The tap entry of a merge: refuses a second tap while one runs, decides on the live board and
// hands the decision to the merge sequence, which animates it and then clears the flag.

#include <cstdint>
#include <functional>
#include <span>

#include "levels/LevelData.h"

namespace qv {

/// What plays a decided tap. Implemented by the merge sequence.
class MergeSequence {
  public:
    virtual ~MergeSequence() = default;
    /// A merge was chosen; nothing on the board has changed yet. The givers and the places each
    /// gives are in increasing side order; the spans live only for the call, so keep copies.
    virtual void AnimateMerge(JSHexData& HexDataTap, std::span<JSHexData* const> MergeSidesList,
                              std::span<const std::uint8_t> MergeMaskList) = 0;
    /// The tap was turned down; the board is unchanged. The sequence clears the merging flag.
    virtual void AnimateNoMerge(JSHexData& HexData) = 0;
};

class MergeHelper {
  public:
    /// Reaches the board being played; asked afresh on every tap.
    using LiveBoard = std::function<JSLvlData&()>;

    /// `sequence` must outlive the helper.
    void Initialize(LiveBoard liveBoard, MergeSequence& sequence);

    /// A tap on (TapRow, TapCol), both from 0. Ignored while a merge runs.
    void MergeSides(int TapRow, int TapCol);

    /// True from a tap until the sequence has finished it or turned it down.
    bool IsMerging() const { return isMerging_; }

    /// Called by the sequence when it is done with the tap.
    void ClearMerging() { isMerging_ = false; }

  private:
    LiveBoard liveBoard_;
    MergeSequence* sequence_ = nullptr;
    bool isMerging_ = false;
};

}  // namespace qv
