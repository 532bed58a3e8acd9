/*
 * Turns a tap into a decision on the live board and hands it to the merge sequence, leaving the
 * board itself unchanged.
 */
#include "rules/MergeHelper.h"

#include <array>
#include <utility>

#include "rules/MergeRules.h"

namespace qv {

void MergeHelper::Initialize(LiveBoard liveBoard, MergeSequence& sequence) {
    liveBoard_ = std::move(liveBoard);
    sequence_ = &sequence;
}

void MergeHelper::MergeSides(int TapRow, int TapCol) {
    if (isMerging_ || !liveBoard_ || sequence_ == nullptr) return;
    // Set before the sequence is called, because the sequence may call ClearMerging before its own
    // call returns.
    isMerging_ = true;

    JSLvlData& board = liveBoard_();
    const MergeDecision decision = DecideMerge(board, TapRow, TapCol);
    // Board play only lets taps inside the grid through; anything else has no record to refuse.
    if (decision.Target < 0) {
        // The sequence is not told about this tap, so the flag has to be cleared here or later
        // taps would be ignored.
        isMerging_ = false;
        return;
    }
    JSHexData& target = board.LvlDtl[static_cast<std::size_t>(decision.Target)];
    if (!decision.Merges()) {
        sequence_->AnimateNoMerge(target);
        return;
    }
    const std::array<JSHexData*, HexSides> sides = MergeSideRecords(board, decision);
    sequence_->AnimateMerge(
        target,
        std::span<JSHexData* const>(sides.data(), static_cast<std::size_t>(decision.GiverCnt)),
        decision.MaskList());
}

}  // namespace qv
