#include "BoardBuilder.h"

#include <algorithm>
#include <array>
#include <bit>

#include "levels/LevelHelper.h"
#include "rules/LaneRules.h"
#include "rules/MergeRules.h"

namespace qv::levelgen {
namespace {

using LH = LevelHelper;

constexpr std::uint8_t DataVersion = 1;
constexpr std::array<std::uint8_t, 3> OrdinaryClrs{1, 2, 4};

std::size_t SliceIdx(int place) {
    return LH::IdxHISlice1Clr + static_cast<std::size_t>(place - 1);
}

std::uint8_t Mask(const JSHexData& hex) {
    return hex.Inner(LH::IdxHISliceMask);
}
std::uint8_t Clrs(const JSHexData& hex) {
    return hex.Inner(LH::IdxHISliceClrs);
}

void RecomputeClrs(JSHexData& hex) {
    std::uint8_t clrs = 0;
    for (int place = 1; place <= HexSides; ++place) clrs |= hex.HID[SliceIdx(place)];
    hex.HID[LH::IdxHISliceClrs] = clrs;
}

template <class T>
void Shuffle(std::vector<T>& v, Rng& rng) {
    for (int i = static_cast<int>(v.size()) - 1; i > 0; --i)
        std::swap(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(rng.Between(0, i))]);
}

class Builder {
  public:
    Builder(const LevelPlan& plan, Rng& rng) : plan_(plan), rng_(rng) {}

    std::optional<BuiltBoard> Build() {
        LayOutGrid();
        std::vector<int> holes = PickTargets();
        if (static_cast<int>(holes.size()) < plan_.Targets) return std::nullopt;
        whiteLeft_ = plan_.WhiteTargets;
        std::vector<std::vector<Move>> gaps;  // forward moves, last merge first
        while (!holes.empty()) {
            std::vector<Move> gap;
            if (!UnmergeOne(holes, gap)) return std::nullopt;
            gaps.push_back(std::move(gap));
        }
        if (!CoverTiles()) return std::nullopt;
        BuiltBoard out;
        out.Level = board_;
        for (auto it = gaps.rbegin(); it != gaps.rend(); ++it)
            out.Intended.insert(out.Intended.end(), it->begin(), it->end());
        return out;
    }

  private:
    int Rows() const { return plan_.Shape.Rows; }
    int Cols() const { return plan_.Shape.Cols; }
    JSHexData& Cell(int idx) { return board_.LvlDtl[static_cast<std::size_t>(idx)]; }

    void LayOutGrid() {
        board_.LvlHdr = {static_cast<std::uint8_t>(plan_.Level % 256),
                         static_cast<std::uint8_t>(Rows()),
                         static_cast<std::uint8_t>(Cols()),
                         DataVersion,
                         0,
                         static_cast<std::uint8_t>(plan_.Reveal),
                         static_cast<std::uint8_t>(plan_.Rotate),
                         static_cast<std::uint8_t>(plan_.Paint)};
        board_.LvlDtl.assign(static_cast<std::size_t>(Rows() * Cols()), {});
        for (int r = 0; r < Rows(); ++r)
            for (int c = 0; c < Cols(); ++c) {
                JSHexData& hex = Cell(r * Cols() + c);
                const bool onBoard = plan_.Shape.On(r, c);
                // Edge mask: the sides that face no board cell, out of the grid or into a hole.
                std::uint8_t edge = 0;
                for (int side = 1; side <= HexSides; ++side) {
                    const SideOffset step = SideOffsets[static_cast<std::size_t>(side - 1)];
                    if (!plan_.Shape.On(r + step.Row, c + step.Col)) edge |= SliceBit(side);
                }
                hex.HOD = {static_cast<std::uint8_t>(r + 1), static_cast<std::uint8_t>(c + 1),
                           onBoard ? edge : std::uint8_t{0},
                           onBoard ? std::uint8_t{1} : std::uint8_t{0}};
                if (onBoard) {
                    hex.HID.assign(LH::InnerLength, 0);
                    hex.HID[LH::IdxHIProperties] = LH::BitHIPropMovable;
                    boardCells_.push_back(r * Cols() + c);
                }
            }
    }

    // The won board: the targets' cells have left the board, every other cell is empty.
    std::vector<int> PickTargets() {
        std::vector<int> cells = boardCells_;
        Shuffle(cells, rng_);
        const int n = std::min<int>(plan_.Targets, static_cast<int>(cells.size()) - 1);
        std::vector<int> holes(cells.begin(), cells.begin() + std::max(0, n));
        for (std::size_t i = 0; i < holes.size(); ++i) {
            JSHexData& hex = Cell(holes[i]);
            hex.HOD[LH::IdxHOFill] = 0;
            // A fixed tile stays in its cell for the whole level, so it is one of the targets.
            if (static_cast<int>(i) < plan_.Fixed) hex.HID[LH::IdxHIProperties] = 0;
        }
        return holes;
    }

    // Neighbours of `target` that could give a target of colour `clr`: board cells holding no
    // slice that would match it too, with a free place left.
    std::vector<int> Givers(int target, std::uint8_t clr) {
        std::vector<int> out;
        for (int side = 1; side <= HexSides; ++side) {
            const int idx =
                SideNeighbourIndex(Rows(), Cols(), target / Cols(), target % Cols(), side);
            if (idx < 0 || !IsBoardCell(Cell(idx))) continue;
            const JSHexData& hex = Cell(idx);
            const std::uint8_t held = Clrs(hex);
            if (Mask(hex) == FullSliceMask || std::popcount(static_cast<unsigned>(Mask(hex))) >= 5)
                continue;
            if (clr == WhiteClr ? held != 0 : (held & (clr | WhiteClr)) != 0) continue;
            out.push_back(idx);
        }
        return out;
    }

    std::uint8_t PickClr() {
        if (whiteLeft_ > 0 && rng_.Chance(0.5)) return WhiteClr;
        return OrdinaryClrs[static_cast<std::size_t>(rng_.Between(0, plan_.Colours - 1))];
    }

    // Splits the six places between the target and its givers: every giver gets at least one
    // place it has free, the target keeps at least one, and no giver ends up full.
    bool SplitPlaces(const std::vector<int>& givers, std::array<int, 7>& owner) {
        for (int tries = 0; tries < 20; ++tries) {
            std::array<std::uint8_t, 6> gets{};
            owner.fill(-1);
            std::vector<int> places{1, 2, 3, 4, 5, 6};
            Shuffle(places, rng_);
            bool ok = true;
            for (std::size_t g = 0; g < givers.size() && ok; ++g) {
                ok = false;
                for (const int p : places)
                    if (owner[static_cast<std::size_t>(p)] == -1 &&
                        (Mask(Cell(givers[g])) & SliceBit(p)) == 0) {
                        owner[static_cast<std::size_t>(p)] = static_cast<int>(g);
                        gets[g] |= SliceBit(p);
                        ok = true;
                        break;
                    }
            }
            if (!ok) continue;
            int own = 0;
            for (const int p : places) {
                if (owner[static_cast<std::size_t>(p)] != -1) continue;
                const int g = rng_.Between(-1, static_cast<int>(givers.size()) - 1);
                if (g >= 0 && own > 0 &&
                    (Mask(Cell(givers[static_cast<std::size_t>(g)])) & SliceBit(p)) == 0 &&
                    rng_.Chance(0.6)) {
                    owner[static_cast<std::size_t>(p)] = g;
                    gets[static_cast<std::size_t>(g)] |= SliceBit(p);
                } else {
                    owner[static_cast<std::size_t>(p)] = 6;  // the target's own
                    ++own;
                }
            }
            bool full = false;
            for (std::size_t g = 0; g < givers.size(); ++g)
                full = full || (Mask(Cell(givers[g])) | gets[g]) == FullSliceMask;
            if (own > 0 && !full) return true;
        }
        return false;
    }

    // The merge that completes `target`, taken back: the target returns with its own places and
    // the givers get the places they gave. Kept only when the rules, played forwards, choose
    // exactly these givers and land back on the board as it was.
    bool TryUnmerge(int target, std::uint8_t clr) {
        std::vector<int> givers = Givers(target, clr);
        if (givers.empty()) return false;
        Shuffle(givers, rng_);
        // Prefer givers that already hold another colour when the plan asks for mixed tiles.
        std::stable_sort(givers.begin(), givers.end(), [&](int a, int b) {
            const bool mixA = Mask(Cell(a)) != 0, mixB = Mask(Cell(b)) != 0;
            return mixA != mixB && mixA == (plan_.MixChance >= 0.5);
        });
        if (static_cast<int>(givers.size()) < plan_.MinGivers) return false;
        int count =
            rng_.Between(1, std::min<int>(plan_.MaxGivers, static_cast<int>(givers.size())));
        if (count > 1 && !rng_.Chance(plan_.MixChance + 0.3)) --count;
        count = std::max(count, plan_.MinGivers);
        givers.resize(static_cast<std::size_t>(count));

        std::array<int, 7> owner{};
        if (!SplitPlaces(givers, owner)) return false;

        const JSLvlData after = board_;
        JSHexData& tap = Cell(target);
        tap.HOD[LH::IdxHOFill] = 1;
        for (int place = 1; place <= HexSides; ++place) {
            const int o = owner[static_cast<std::size_t>(place)];
            if (o == 6) {
                tap.HID[SliceIdx(place)] = clr;
                tap.HID[LH::IdxHISliceMask] |= SliceBit(place);
                continue;
            }
            JSHexData& giver = Cell(givers[static_cast<std::size_t>(o)]);
            giver.HID[SliceIdx(place)] = GivenClr(clr);
            giver.HID[LH::IdxHISliceMask] |= SliceBit(place);
        }
        RecomputeClrs(tap);
        for (const int g : givers) {
            JSHexData& giver = Cell(g);
            // A giver that keeps another colour must show the target's colour, or the colour
            // check turns it away: a lone wildcard beside other colours never gives.
            if (Clrs(after.LvlDtl[static_cast<std::size_t>(g)]) != 0 && clr != WhiteClr) {
                for (int place = 1; place <= HexSides; ++place)
                    if (giver.HID[SliceIdx(place)] == WhiteClr) {
                        giver.HID[SliceIdx(place)] = clr;
                        break;
                    }
            }
            RecomputeClrs(giver);
        }

        JSLvlData forward = board_;
        const MergeDecision d = DecideMerge(forward, target / Cols(), target % Cols());
        if (d.Merges() && ApplyMerge(forward, d) && SameBytes(forward, after)) return true;
        board_ = after;
        return false;
    }

    // A slice given to a target of colour `clr`: that colour, sometimes the wildcard; a white
    // target takes slices of any colour (its givers held nothing else, see Givers).
    std::uint8_t GivenClr(std::uint8_t clr) {
        if (clr == WhiteClr) {
            const std::uint8_t pick =
                OrdinaryClrs[static_cast<std::size_t>(rng_.Between(0, plan_.Colours - 1))];
            return rng_.Chance(plan_.WildSlice) ? WhiteClr : pick;
        }
        return rng_.Chance(plan_.WildSlice) ? WhiteClr : clr;
    }

    bool UnmergeOne(std::vector<int>& holes, std::vector<Move>& gap) {
        std::vector<int> order(holes.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        Shuffle(order, rng_);
        for (const int at : order) {
            const int target = holes[static_cast<std::size_t>(at)];
            for (int tries = 0; tries < 6; ++tries) {
                const std::uint8_t clr = PickClr();
                if (!TryUnmerge(target, clr)) continue;
                if (clr == WhiteClr) --whiteLeft_;
                holes.erase(holes.begin() + at);
                Scramble(target, gap);
                gap.push_back({MoveKind::Tap, target / Cols(), target % Cols()});
                return true;
            }
        }
        return false;
    }

    // Slides that move the target or one of its neighbours away; played forwards they are the
    // opposite slides in the opposite order, so they come first in the gap.
    void Scramble(int target, std::vector<Move>& gap) {
        if (plan_.MaxSlidesPerGap == 0 || !rng_.Chance(plan_.SlideChance)) return;
        const int slides = rng_.Between(1, plan_.MaxSlidesPerGap);
        std::vector<Move> forward;
        for (int s = 0; s < slides; ++s) {
            std::vector<int> near{target};
            for (int side = 1; side <= HexSides; ++side) {
                const int idx =
                    SideNeighbourIndex(Rows(), Cols(), target / Cols(), target % Cols(), side);
                if (idx >= 0 && Mask(Cell(idx)) != 0) near.push_back(idx);
            }
            std::vector<Lane> lanes;
            for (const int cell : near)
                for (const int axis : LaneAxes) {
                    const Lane lane = WalkLane(board_, cell / Cols(), cell % Cols(), axis);
                    if (lane.Count >= 2) lanes.push_back(lane);
                }
            if (lanes.empty()) break;
            const Lane lane = lanes[static_cast<std::size_t>(
                rng_.Between(0, static_cast<int>(lanes.size()) - 1))];
            const int k = rng_.Between(1, lane.Count - 1);
            SlideLane(board_, lane, k);
            forward.push_back(
                {MoveKind::Slide, lane.FlatIdxS / Cols(), lane.FlatIdxS % Cols(), lane.Axis, -k});
        }
        gap.insert(gap.end(), forward.rbegin(), forward.rend());
    }

    // Covers go on tiles that hold slices: a cover over an empty cell would hide nothing.
    bool CoverTiles() {
        std::vector<int> tiles;
        for (const int idx : boardCells_)
            if (Mask(Cell(idx)) != 0) tiles.push_back(idx);
        if (static_cast<int>(tiles.size()) < plan_.Covered) return plan_.Covered == 0;
        Shuffle(tiles, rng_);
        for (int i = 0; i < plan_.Covered; ++i)
            Cell(tiles[static_cast<std::size_t>(i)]).HID[LH::IdxHIProperties] |= LH::BitHIPropCover;
        return true;
    }

    const LevelPlan& plan_;
    Rng& rng_;
    JSLvlData board_;
    std::vector<int> boardCells_;
    int whiteLeft_ = 0;
};

}  // namespace

std::optional<BuiltBoard> BuildBoard(const LevelPlan& plan, Rng& rng) {
    return Builder(plan, rng).Build();
}

}  // namespace qv::levelgen
