/*
 * Carries out certificate moves with the game's merge and lane rules. Both functions find a
 * slide's lane from the move's cell and axis, and ApplyMove checks legality before it touches the
 * board.
 */
#include "Replay.h"

#include "levels/LevelHelper.h"
#include "rules/LaneRules.h"
#include "rules/MergeRules.h"

namespace qv::levelgen {

bool ApplyMove(JSLvlData& board, const Move& move) {
    if (move.Kind == MoveKind::Tap) {
        const MergeDecision d = DecideMerge(board, move.Row, move.Col);
        if (!d.Merges()) return false;
        ApplyMerge(board, d);
        return true;
    }
    const Lane lane = WalkLane(board, move.Row, move.Col, move.Axis);
    if (lane.Count == 0) return false;
    SlideLane(board, lane, move.K);
    return true;
}

int SlideLanding(const JSLvlData& board, const Move& slide) {
    const Lane lane = WalkLane(board, slide.Row, slide.Col, slide.Axis);
    const int at = lane.PositionOf(slide.Row * board.Header(LevelHelper::IdxLDLvlCols) + slide.Col);
    if (at < 0) return -1;
    // Positive K lowers the position, and the second modulo lifts negative remainders: position 1
    // of 5 with K = 3 gives -2, then 3.
    return lane.Cell(((at - slide.K) % lane.Count + lane.Count) % lane.Count);
}

}  // namespace qv::levelgen
