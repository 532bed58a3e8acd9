/*
 * Plays, checks and converts moves, so that a recorded list can be read and replayed on a board
 * without a scene. ApplyMove sends taps to the merge rules and slides to the lane rules.
 */
#include "rules/Move.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "levels/LevelHelper.h"
#include "rules/LaneRules.h"
#include "rules/MergeRules.h"

namespace qv {

bool ApplyMove(JSLvlData& board, const Move& move) {
    if (move.Kind == MoveKind::Tap) {
        const MergeDecision d = DecideMerge(board, move.Row, move.Col);
        if (!d.Merges()) return false;
        ApplyMerge(board, d);
        return true;
    }
    const Lane lane = WalkLane(board, move.Row, move.Col, move.Axis);
    // Only a missing lane is refused; a slide by a multiple of the lane's length returns true
    // though no tile moves.
    if (lane.Count == 0) return false;
    SlideLane(board, lane, move.K);
    return true;
}

int SlideLanding(const JSLvlData& board, const Move& slide) {
    const Lane lane = WalkLane(board, slide.Row, slide.Col, slide.Axis);
    const int at = lane.PositionOf(slide.Row * board.Header(LevelHelper::IdxLDLvlCols) + slide.Col);
    // Also catches an empty lane, so the modulo below never divides by zero.
    if (at < 0) return -1;
    // Cell j takes the tile from j + K, so the tile at `at` lands on at - K. In a lane of 3,
    // position 0 with K = 1 gives -1, which wraps to 2.
    return lane.Cell(((at - slide.K) % lane.Count + lane.Count) % lane.Count);
}

bool IsBoardWon(const JSLvlData& board) {
    return std::ranges::none_of(board.LvlDtl, HasSlices);
}

std::string MoveText(const Move& move) {
    const std::string cell = std::to_string(move.Row) + ", " + std::to_string(move.Col);
    if (move.Kind == MoveKind::Tap) return "[\"tap\", " + cell + "]";
    return "[\"slide\", " + cell + ", " + std::to_string(move.Axis) + ", " +
           std::to_string(move.K) + "]";
}

Move ReadMove(const nlohmann::json& entry) {
    Move m;
    // The entries are read in the order MoveText writes them; at() throws when one is missing.
    const std::string kind = entry.at(0).get<std::string>();
    m.Row = entry.at(1).get<int>();
    m.Col = entry.at(2).get<int>();
    if (kind == "slide") {
        m.Kind = MoveKind::Slide;
        m.Axis = entry.at(3).get<int>();
        m.K = entry.at(4).get<int>();
    } else if (kind != "tap") {
        throw std::runtime_error("unknown move \"" + kind + "\"");
    }
    return m;
}

}  // namespace qv
