#pragma once
// The rules of a merge over the level record: which tile may be tapped, which neighbours may
// give, which combination of givers is chosen, and what the chosen merge does to the board.
// No scene and no engine: the game, the level generator and the solver all decide through here.

#include <array>
#include <cassert>
#include <cstdint>
#include <span>

#include "levels/LevelData.h"
#include "rules/BoardSides.h"

namespace qv {

/// The wildcard colour: a wildcard slice goes to any target, a wildcard target takes any colour.
inline constexpr std::uint8_t WhiteClr = 8;

/// At most one entry per side in fixed storage, so that a decision allocates nothing.
template <class T>
class SideList {
  public:
    /// A seventh entry is a caller's fault; it is dropped rather than written past the end.
    void push_back(T value) {
        assert(size_ < HexSides);
        if (size_ < HexSides) items_[size_++] = value;
    }
    std::size_t size() const { return size_; }
    T operator[](std::size_t i) const { return items_[i]; }
    std::span<const T> view() const { return {items_.data(), size_}; }

  private:
    std::array<T, HexSides> items_{};
    std::size_t size_ = 0;
};

/// One set of sides that may give together.
struct Fusion {
    int Count = 0;                      ///< number of sides, 1 to 6
    std::array<int, HexSides> Sides{};  ///< side numbers in increasing order; the first Count hold
    std::span<const int> List() const { return {Sides.data(), static_cast<std::size_t>(Count)}; }
};

inline constexpr int FusionCnt = 63;

/// Every non-empty set of sides, ordered by size and then lexicographically.
constexpr std::array<Fusion, FusionCnt> BuildFusions() {
    std::array<Fusion, FusionCnt> table{};
    int at = 0;
    for (int size = 1; size <= HexSides; ++size) {
        Fusion f;
        f.Count = size;
        for (int i = 0; i < size; ++i) f.Sides[i] = i + 1;
        while (true) {
            table[at++] = f;
            // Next combination: bump the rightmost side that still has room, reset those after it.
            int i = size - 1;
            while (i >= 0 && f.Sides[i] == HexSides - (size - 1 - i)) --i;
            if (i < 0) break;
            ++f.Sides[i];
            for (int j = i + 1; j < size; ++j) f.Sides[j] = f.Sides[j - 1] + 1;
        }
    }
    return table;
}

/// The order of this table is the tie-break of the choice: fewer givers, then lower sides.
inline constexpr std::array<Fusion, FusionCnt> fusions = BuildFusions();

/// The record on side `Side` (1 to 6) of (TapRow, TapCol), or nullptr when the side leaves the
/// grid. Cells whose fill byte is not 1 are returned too; the caller rejects them.
const JSHexData* GetSideTile(const JSLvlData& LvlData, int TapRow, int TapCol, int Side);
JSHexData* GetSideTile(JSLvlData& LvlData, int TapRow, int TapCol, int Side);

/// Flat index of (row, col), or -1 when it lies outside the grid or past the cell list.
int CellIndex(const JSLvlData& LvlData, int Row, int Col);

/// Flat index of the neighbour that GetSideTile returns, or -1 for none.
int SideTileIndex(const JSLvlData& LvlData, int TapRow, int TapCol, int Side);

/// True when the tile cannot be tapped into a merge: no board cell, no slice, a mask above 63,
/// no colour, or more than one colour. Cover and movability play no part.
bool IsInvalidMergeTarget(const JSHexData& HexData);

/// Whether a source slice of colour `SliceClr` may go to a target of colour `TarClr`.
bool IsSliceMatch(int TarClr, std::uint8_t SliceClr);

/// The places that the source would give to a target of mask `TarSliceMask` and colour `TarClr`:
/// all its matching slices, or 0 when it is empty, full, or one of them lands on a held place.
std::uint8_t GetSliceMaskMatching(std::uint8_t TarSliceMask, int TarClr,
                                  const JSHexData& HexDataSrc);

/// Checks one side's neighbour (nullptr: none) as a source for the target. Appends exactly one
/// entry to each list: the neighbour and its matching mask (and counts it in `MergeCnt`), or
/// nullptr and 0.
void ValidateMergeSource(const JSHexData& HexDataTar, const JSHexData* HexDataSrc,
                         SideList<const JSHexData*>& HexDataList,
                         SideList<std::uint8_t>& SliceMaskList, int& MergeCnt);

/// The position in `fusions` of the combination that fills the most empty places of the target,
/// or -1 when none fills any. `SideMasks[s - 1]` is side s's matching mask, 0 for no source
/// (missing entries count as 0).
int ChooseFusion(std::uint8_t TarSliceMask, std::span<const std::uint8_t> SideMasks);

/// What a tap does: nothing (GiverCnt 0) or the givers, in increasing side order.
struct MergeDecision {
    int Target = -1;   ///< flat index of the tapped cell; -1 when the tap is off the grid
    int GiverCnt = 0;  ///< number of givers; 0 means no merge
    std::array<int, HexSides> Sides{};           ///< each giver's side, 1 to 6
    std::array<int, HexSides> Cells{};           ///< each giver's flat index
    std::array<std::uint8_t, HexSides> Masks{};  ///< the places each giver gives

    bool Merges() const { return GiverCnt > 0; }
    std::span<const std::uint8_t> MaskList() const {
        return {Masks.data(), static_cast<std::size_t>(GiverCnt)};
    }
};

/// Decides the tap on (TapRow, TapCol) of the board; the board is only read.
MergeDecision DecideMerge(const JSLvlData& LvlData, int TapRow, int TapCol);

/// The givers' records in the board, in the decision's order; the first GiverCnt are set.
std::array<JSHexData*, HexSides> MergeSideRecords(JSLvlData& LvlData,
                                                  const MergeDecision& Decision);

/// A giver loses `GivenMask`: those places empty, the colour set follows, and an emptied
/// covered giver loses its cover. It stays a board cell even when empty.
void GiveSlices(JSHexData& HexDataSrc, std::uint8_t GivenMask);

/// The target gains `GainedMask` in its own colour. Returns true when that completes it: the
/// tile is then zeroed, uncovered and its cell leaves the board (fill byte 0).
bool GainSlices(JSHexData& HexDataTap, std::uint8_t GainedMask);

/// The whole outcome of a chosen merge: every giver gives, then the target gains.
/// Returns true when the target is completed.
bool ApplyMerge(JSHexData& HexDataTap, std::span<JSHexData* const> MergeSidesList,
                std::span<const std::uint8_t> MergeMaskList);
/// The same on a board from a decision; a decision without merge changes nothing.
bool ApplyMerge(JSLvlData& LvlData, const MergeDecision& Decision);

}  // namespace qv
