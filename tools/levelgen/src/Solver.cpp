#include "Solver.h"

#include <array>
#include <bit>
#include <bitset>
#include <unordered_map>

#include "levels/LevelHelper.h"
#include "rules/LaneRules.h"
#include "rules/MergeRules.h"

namespace qv::levelgen {
namespace {

using LH = LevelHelper;

int SliceCount(const JSHexData& hex) {
    return IsBoardCell(hex) ? std::popcount(static_cast<unsigned>(hex.Inner(LH::IdxHISliceMask)))
                            : 0;
}

std::uint8_t GivenPlaces(const MergeDecision& d) {
    std::uint8_t given = 0;
    for (const std::uint8_t mask : d.MaskList()) given |= mask;
    return given;
}

// Boards up to this many cells get the neighbourhood pruning; larger ones are searched without.
constexpr std::size_t NearBits = 256;

// A lane with the cells a tap must target to use it: the lane's cells and their neighbours.
struct LaneInfo {
    Lane L;
    std::bitset<NearBits> Near;
};

// The cells a merge may change: its target and up to six givers.
struct MergeUndo {
    int Count = 0;
    std::array<int, 1 + HexSides> Cells{};
    std::array<JSHexData, 1 + HexSides> Saved{};
};

class Search {
  public:
    Search(const JSLvlData& level, const SolverLimits& limits)
        : board_(level),
          limits_(limits),
          rows_(level.Header(LH::IdxLDLvlRows)),
          cols_(level.Header(LH::IdxLDLvlCols)) {
        slices_ = CountSlices(board_);
        const int depth = level.Header(LH::IdxLDLvlMerges) + limits_.MaxSlides + 2;
        undo_.resize(static_cast<std::size_t>(depth));
        lanes_.resize(static_cast<std::size_t>(depth));
        targets_.resize(static_cast<std::size_t>(depth));
        prune_ = board_.LvlDtl.size() <= NearBits;
        cellHash_.resize(board_.LvlDtl.size(), 0);
        for (int i = 0; i < static_cast<int>(board_.LvlDtl.size()); ++i) Rehash(i);
    }

    SolverResult Run() {
        SolverResult result;
        const int allowance = board_.Header(LH::IdxLDLvlMerges);
        const int completions = slices_ / 6;
        if (slices_ % 6 == 0 && completions <= allowance) {
            // Fewest merges first: every merge a completion; only then spend spare merges.
            result.Won = SearchWithin(completions) ||
                         (!aborted_ && allowance > completions && SearchWithin(allowance));
        }
        result.Nodes = nodes_;
        result.NodeLimitHit = aborted_;
        if (result.Won) {
            result.Moves = path_;
            for (const Move& m : path_) (m.Kind == MoveKind::Tap ? result.Merges : result.Slides)++;
        }
        return result;
    }

  private:
    // Iterative deepening on slides, so the first win found has the fewest.
    bool SearchWithin(int merges) {
        failed_.clear();
        for (int budget = 0; budget <= limits_.MaxSlides && !aborted_; ++budget)
            if (Dfs(merges, budget, 0, nullptr, nullptr, nullptr, 0)) return true;
        return false;
    }

    // Zobrist-style: the board's hash is the XOR of its cells' hashes, so a move rehashes only
    // the cells it touched.
    std::uint64_t CellHash(int idx) const {
        const JSHexData& hex = board_.LvlDtl[static_cast<std::size_t>(idx)];
        std::uint64_t h =
            1469598103934665603ull ^ (static_cast<std::uint64_t>(idx) * 0x9E3779B97F4A7C15ull);
        h = (h ^ hex.Outer(LH::IdxHOFill)) * 1099511628211ull;
        if (IsBoardCell(hex))
            for (const std::uint8_t b : hex.HID) h = (h ^ b) * 1099511628211ull;
        return h ^ (h >> 29);
    }

    void Rehash(int idx) {
        std::uint64_t& cell = cellHash_[static_cast<std::size_t>(idx)];
        hash_ ^= cell;
        cell = CellHash(idx);
        hash_ ^= cell;
    }

    void Slide(const Lane& lane, int k) {
        SlideLane(board_, lane, k);
        for (int j = 0; j < lane.Count; ++j) Rehash(lane.Cell(j));
    }

    void CollectLanes(std::vector<LaneInfo>& lanes) const {
        lanes.clear();
        for (const int axis : LaneAxes) {
            const int off = LaneFlatIdxOff(cols_, axis);
            for (int r = 0; r < rows_; ++r)
                for (int c = 0; c < cols_; ++c) {
                    const Lane lane = WalkLane(board_, r, c, axis);
                    // Each lane once: from its Up end.
                    if (lane.Count < 2 || lane.FlatIdxS != r * cols_ + c || lane.FlatIdxOff != off)
                        continue;
                    LaneInfo info{lane, {}};
                    for (int j = 0; j < lane.Count && prune_; ++j) {
                        const int cell = lane.Cell(j);
                        info.Near.set(static_cast<std::size_t>(cell));
                        for (int side = 1; side <= HexSides; ++side) {
                            const int n =
                                SideNeighbourIndex(rows_, cols_, cell / cols_, cell % cols_, side);
                            if (n >= 0) info.Near.set(static_cast<std::size_t>(n));
                        }
                    }
                    lanes.push_back(info);
                }
        }
    }

    bool Involves(const LaneInfo* info, const MergeDecision& d) const {
        if (info == nullptr) return true;
        if (info->L.PositionOf(d.Target) >= 0) return true;
        for (int i = 0; i < d.GiverCnt; ++i)
            if (info->L.PositionOf(d.Cells[static_cast<std::size_t>(i)]) >= 0) return true;
        return false;
    }

    void ApplyWithUndo(const MergeDecision& d, MergeUndo& u) {
        u.Count = 0;
        auto save = [&](int cell) {
            const std::size_t at = static_cast<std::size_t>(u.Count++);
            u.Cells[at] = cell;
            u.Saved[at].HOD = board_.LvlDtl[static_cast<std::size_t>(cell)].HOD;
            u.Saved[at].HID = board_.LvlDtl[static_cast<std::size_t>(cell)].HID;
        };
        save(d.Target);
        for (int i = 0; i < d.GiverCnt; ++i) save(d.Cells[static_cast<std::size_t>(i)]);
        ApplyMerge(board_, d);
        for (int i = 0; i < u.Count; ++i) Rehash(u.Cells[static_cast<std::size_t>(i)]);
    }

    void Restore(const MergeUndo& u) {
        for (int i = 0; i < u.Count; ++i) {
            JSHexData& hex =
                board_.LvlDtl[static_cast<std::size_t>(u.Cells[static_cast<std::size_t>(i)])];
            hex.HOD = u.Saved[static_cast<std::size_t>(i)].HOD;
            hex.HID = u.Saved[static_cast<std::size_t>(i)].HID;
            Rehash(u.Cells[static_cast<std::size_t>(i)]);
        }
    }

    // Cheap necessary condition for a completing tap: the neighbours hold slices in every place
    // the target lacks. Most cells fail it, which spares the full decision.
    bool CouldComplete(int cell) const {
        const std::uint8_t need = static_cast<std::uint8_t>(~Mask(cell) & FullSliceMask);
        std::uint8_t held = 0;
        for (int side = 1; side <= HexSides; ++side) {
            const int n = SideNeighbourIndex(rows_, cols_, cell / cols_, cell % cols_, side);
            if (n >= 0 && IsBoardCell(board_.LvlDtl[static_cast<std::size_t>(n)])) held |= Mask(n);
        }
        return (held & need) == need;
    }

    std::uint8_t Mask(int cell) const {
        return board_.LvlDtl[static_cast<std::size_t>(cell)].Inner(LH::IdxHISliceMask);
    }

    // Targets worth trying: every cell, or after slides only cells next to every lane slid.
    void CandidateTargets(const LaneInfo* last, const LaneInfo* earlier,
                          std::vector<int>& out) const {
        out.clear();
        const int n = static_cast<int>(board_.LvlDtl.size());
        if (last == nullptr || !prune_) {
            for (int i = 0; i < n; ++i) out.push_back(i);
            return;
        }
        const std::bitset<NearBits> near =
            earlier == nullptr ? last->Near : last->Near & earlier->Near;
        for (int i = 0; i < n; ++i)
            if (near.test(static_cast<std::size_t>(i))) out.push_back(i);
    }

    // `lastLane` and `earlierLane` are the slides made since the last merge, newest first; the
    // next tap must use both, or it could have been made before them.
    bool Dfs(int mergesLeft, int slidesLeft, int gap, const std::vector<LaneInfo>* lanes,
             const LaneInfo* lastLane, const LaneInfo* earlierLane, int depth) {
        if (slices_ == 0) return true;
        if (++nodes_ > limits_.MaxNodes) aborted_ = true;
        if (aborted_ || mergesLeft < slices_ / 6) return false;

        // A position that can only tap is cheaper to try than to remember.
        const bool canSlide = slidesLeft > 0 && gap < limits_.MaxSlidesBetweenMerges;
        const std::uint64_t key =
            hash_ ^ (static_cast<std::uint64_t>(gap) << 56) ^
            (static_cast<std::uint64_t>(mergesLeft) << 48) ^
            (lastLane == nullptr
                 ? 0
                 : static_cast<std::uint64_t>(lastLane->L.FlatIdxS * 8 + lastLane->L.Axis) *
                       0x9E3779B97F4A7C15ull);
        if (canSlide)
            if (const auto it = failed_.find(key); it != failed_.end() && it->second >= slidesLeft)
                return false;

        const bool spare = mergesLeft > slices_ / 6;
        std::vector<int>& targets = targets_[static_cast<std::size_t>(depth)];
        CandidateTargets(lastLane, earlierLane, targets);
        for (const int cell : targets) {
            const JSHexData& hex = board_.LvlDtl[static_cast<std::size_t>(cell)];
            if (IsInvalidMergeTarget(hex) || (!spare && !CouldComplete(cell))) continue;
            const MergeDecision d = DecideMerge(board_, cell / cols_, cell % cols_);
            if (!d.Merges() || !Involves(lastLane, d) || !Involves(earlierLane, d)) continue;
            const bool completes =
                (hex.Inner(LH::IdxHISliceMask) | GivenPlaces(d)) == FullSliceMask;
            if (!completes && !spare) continue;
            MergeUndo& u = undo_[static_cast<std::size_t>(depth)];
            ApplyWithUndo(d, u);
            if (completes) slices_ -= 6;
            path_.push_back({MoveKind::Tap, cell / cols_, cell % cols_});
            if (Dfs(mergesLeft - 1, slidesLeft, 0, nullptr, nullptr, nullptr, depth + 1))
                return true;
            path_.pop_back();
            if (completes) slices_ += 6;
            Restore(undo_[static_cast<std::size_t>(depth)]);
        }

        if (!canSlide) return false;
        if (lanes == nullptr) {
            CollectLanes(lanes_[static_cast<std::size_t>(depth)]);
            lanes = &lanes_[static_cast<std::size_t>(depth)];
        }
        for (const LaneInfo& info : *lanes) {
            const Lane& lane = info.L;
            if (lastLane != nullptr && lane.FlatIdxS == lastLane->L.FlatIdxS &&
                lane.Axis == lastLane->L.Axis)
                continue;  // two slides of one lane in a row are one slide
            // The tap after both slides must target a cell next to both lanes.
            if (lastLane != nullptr && prune_ && (info.Near & lastLane->Near).none()) continue;
            for (int k = 1; k < lane.Count; ++k) {
                path_.push_back(SlideMove(lane, k));
                Slide(lane, k);
                if (Dfs(mergesLeft, slidesLeft - 1, gap + 1, lanes, &info, lastLane, depth + 1))
                    return true;
                Slide(lane, -k);
                path_.pop_back();
            }
        }
        int& best = failed_[key];
        if (best < slidesLeft) best = slidesLeft;
        return false;
    }

    // Named by a lane cell that holds a tile, so that a hint arrow can start on it; k is written
    // as the shorter way round.
    Move SlideMove(const Lane& lane, int k) const {
        int at = 0;
        for (int j = 0; j < lane.Count; ++j)
            if (SliceCount(board_.LvlDtl[static_cast<std::size_t>(lane.Cell(j))]) > 0) {
                at = j;
                break;
            }
        const int cell = lane.Cell(at);
        return {MoveKind::Slide, cell / cols_, cell % cols_, lane.Axis,
                k * 2 > lane.Count ? k - lane.Count : k};
    }

    JSLvlData board_;
    SolverLimits limits_;
    int rows_ = 0, cols_ = 0;
    int slices_ = 0;
    std::int64_t nodes_ = 0;
    bool aborted_ = false;
    std::vector<Move> path_;
    std::vector<MergeUndo> undo_;
    std::vector<std::vector<LaneInfo>> lanes_;
    std::vector<std::vector<int>> targets_;
    bool prune_ = true;
    std::unordered_map<std::uint64_t, int> failed_;
    std::vector<std::uint64_t> cellHash_;
    std::uint64_t hash_ = 0;
};

}  // namespace

int CountSlices(const JSLvlData& level) {
    int n = 0;
    for (const JSHexData& hex : level.LvlDtl) n += SliceCount(hex);
    return n;
}

SolverResult SolveLevel(const JSLvlData& level, const SolverLimits& limits) {
    return Search(level, limits).Run();
}

}  // namespace qv::levelgen
