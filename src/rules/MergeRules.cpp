/*
 * Decides what a tap on a tile does and carries it out on the board bytes. DecideMerge checks the
 * target, puts the six neighbours through ValidateMergeSource in side order and lets ChooseFusion
 * pick the givers; up to there the board is only read. ApplyMerge then takes the slices from the
 * givers and adds them to the target. Both halves work on the six-bit slice mask, where bit k - 1
 * stands for place k, and on the colour set, which is the OR of the slice colours. A decision
 * holds flat indexes and masks, so it must be applied before the board changes.
 */
#include "rules/MergeRules.h"

#include <bit>

#include "levels/LevelHelper.h"

namespace qv {
namespace {

using LH = LevelHelper;

// Only these four bits count towards the one-colour limit in IsInvalidMergeTarget.
constexpr std::uint8_t OrdinaryAndWhiteClrs = 1 | 2 | 4 | WhiteClr;

// Set bits of a six-bit mask by table: the build targets no particular CPU, so std::popcount
// would be a library call in the innermost loop of the choice.
constexpr std::array<std::uint8_t, 64> SixBitCounts = [] {
    std::array<std::uint8_t, 64> counts{};
    for (unsigned m = 0; m < 64; ++m) counts[m] = static_cast<std::uint8_t>(std::popcount(m));
    return counts;
}();

// Masking with 63 keeps the index inside the 64-entry table whatever the byte holds.
int PlacesIn(std::uint8_t mask) {
    return SixBitCounts[mask & FullSliceMask];
}

constexpr std::size_t SliceClrIdx(int place) {
    return LH::IdxHISlice1Clr + static_cast<std::size_t>(place - 1);
}

int Rows(const JSLvlData& LvlData) {
    return LvlData.Header(LH::IdxLDLvlRows);
}
int Cols(const JSLvlData& LvlData) {
    return LvlData.Header(LH::IdxLDLvlCols);
}

// Writers must not index past a short array; a board cell always has its full arrays, so this
// only allocates on damaged data.
void EnsureFullArrays(JSHexData& HexData) {
    if (HexData.HID.size() < LH::InnerLength) HexData.HID.resize(LH::InnerLength, 0);
    if (HexData.HOD.size() < LH::OuterLength) HexData.HOD.resize(LH::OuterLength, 0);
}

// The set is the OR of all six colour bytes, whether or not the mask holds the place, so a vacated
// place must be zeroed first or its colour would stay in the set.
void RecomputeSliceClrs(JSHexData& HexData) {
    std::uint8_t clrs = 0;
    for (int place = 1; place <= HexSides; ++place) clrs |= HexData.HID[SliceClrIdx(place)];
    HexData.HID[LH::IdxHISliceClrs] = clrs;
}

// Whole colour sets, before any slice is looked at: a neighbour mixing the wildcard with
// another colour than the target's fails here although its wildcard slices alone would match.
bool PassesClrPreCheck(std::uint8_t SrcClrs, std::uint8_t TarClrs) {
    // For example, a source set of 9 (colours 1 and 8) fails against target 2: 9 & 2 is 0 and
    // neither set is exactly 8.
    return (SrcClrs & TarClrs) != 0 || (SrcClrs != 0 && TarClrs == WhiteClr) ||
           (SrcClrs == WhiteClr && TarClrs != 0);
}

}  // namespace

int CellIndex(const JSLvlData& LvlData, int Row, int Col) {
    const int rows = Rows(LvlData);
    const int cols = Cols(LvlData);
    if (Row < 0 || Row >= rows || Col < 0 || Col >= cols) return -1;
    const int idx = Row * cols + Col;
    // The cell list may be shorter than rows x cols, so being inside the grid is not enough to
    // index it.
    return static_cast<std::size_t>(idx) < LvlData.LvlDtl.size() ? idx : -1;
}

int SideTileIndex(const JSLvlData& LvlData, int TapRow, int TapCol, int Side) {
    const int idx = SideNeighbourIndex(Rows(LvlData), Cols(LvlData), TapRow, TapCol, Side);
    // An index of -1 becomes the largest std::size_t in the cast, fails the comparison and so
    // comes back as -1.
    return static_cast<std::size_t>(idx) < LvlData.LvlDtl.size() ? idx : -1;
}

const JSHexData* GetSideTile(const JSLvlData& LvlData, int TapRow, int TapCol, int Side) {
    const int idx = SideTileIndex(LvlData, TapRow, TapCol, Side);
    return idx < 0 ? nullptr : &LvlData.LvlDtl[static_cast<std::size_t>(idx)];
}

JSHexData* GetSideTile(JSLvlData& LvlData, int TapRow, int TapCol, int Side) {
    const int idx = SideTileIndex(LvlData, TapRow, TapCol, Side);
    return idx < 0 ? nullptr : &LvlData.LvlDtl[static_cast<std::size_t>(idx)];
}

bool IsInvalidMergeTarget(const JSHexData& HexData) {
    const std::uint8_t mask = HexData.Inner(LH::IdxHISliceMask);
    const std::uint8_t clrs = HexData.Inner(LH::IdxHISliceClrs);
    // A full mask of 63 is let through; such a target finds no giver later, because any matching
    // slice lands on a held place.
    return !IsBoardCell(HexData) || mask == 0 || mask > FullSliceMask || clrs == 0 ||
           std::popcount(static_cast<unsigned>(clrs & OrdinaryAndWhiteClrs)) > 1;
}

// `TarClr` is a target's whole colour set, which equals one slice colour only when the target has
// a single colour. Target 2 accepts slices 2 and 8 but not 1.
bool IsSliceMatch(int TarClr, std::uint8_t SliceClr) {
    return (SliceClr != 0 && TarClr == WhiteClr) || (SliceClr == WhiteClr && TarClr > 0) ||
           SliceClr == TarClr;
}

// Example with all source slices matching: a source mask of 10 (places 2 and 4) gives 10 to a
// target of mask 1, but 0 to a target of mask 3, because place 2 is already held there.
std::uint8_t GetSliceMaskMatching(std::uint8_t TarSliceMask, int TarClr,
                                  const JSHexData& HexDataSrc) {
    const std::uint8_t srcMask = HexDataSrc.Inner(LH::IdxHISliceMask);
    if (srcMask == 0 || srcMask >= FullSliceMask) return 0;
    std::uint8_t matching = 0;
    for (int place = 1; place <= HexSides; ++place) {
        const std::uint8_t bit = SliceBit(place);
        if ((srcMask & bit) != 0 && IsSliceMatch(TarClr, HexDataSrc.Inner(SliceClrIdx(place))))
            matching |= bit;
    }
    // All or nothing: a source never gives only the part of its matching slices that fits.
    return (matching & TarSliceMask) != 0 ? 0 : matching;
}

void ValidateMergeSource(const JSHexData& HexDataTar, const JSHexData* HexDataSrc,
                         SideList<const JSHexData*>& HexDataList,
                         SideList<std::uint8_t>& SliceMaskList, int& MergeCnt) {
    if (HexDataSrc != nullptr && IsBoardCell(*HexDataSrc)) {
        const std::uint8_t srcMask = HexDataSrc->Inner(LH::IdxHISliceMask);
        const std::uint8_t tarClrs = HexDataTar.Inner(LH::IdxHISliceClrs);
        if (srcMask >= 1 && srcMask <= FullSliceMask &&
            PassesClrPreCheck(HexDataSrc->Inner(LH::IdxHISliceClrs), tarClrs)) {
            const std::uint8_t m =
                GetSliceMaskMatching(HexDataTar.Inner(LH::IdxHISliceMask), tarClrs, *HexDataSrc);
            if (m != 0) {
                ++MergeCnt;
                HexDataList.push_back(HexDataSrc);
                SliceMaskList.push_back(m);
                return;
            }
        }
    }
    // A refused side still takes up an entry, so with calls made in side order, index s - 1 stays
    // side s. ChooseFusion and DecideMerge both read the lists that way.
    HexDataList.push_back(nullptr);
    SliceMaskList.push_back(0);
}

// Tries the sets in table order and keeps the first with the highest count. Example: target mask
// 48 needs 4 places and sides 1 to 3 offer 3, 12 and 1. Side 1 alone leads with 2, then sides 1
// and 2 together give 15, which fills all 4 and ends the search.
int ChooseFusion(std::uint8_t TarSliceMask, std::span<const std::uint8_t> SideMasks) {
    const int need = HexSides - PlacesIn(TarSliceMask);
    int best = -1;
    int bestCount = 0;
    for (int at = 0; at < FusionCnt; ++at) {
        std::uint8_t unionMask = 0;
        bool rejected = false;
        for (const int side : fusions[static_cast<std::size_t>(at)].List()) {
            const std::size_t i = static_cast<std::size_t>(side - 1);
            const std::uint8_t mask = i < SideMasks.size() ? SideMasks[i] : 0;
            // A side that gives nothing rules out the whole set; the same set without it stands
            // earlier in the table. Two givers may not fill the same place either.
            if (mask == 0 || (mask & unionMask) != 0) {
                rejected = true;
                break;
            }
            unionMask |= mask;
        }
        // Masks from GetSliceMaskMatching never overlap the target, so this test only matters for
        // masks obtained another way.
        if (rejected || (unionMask & TarSliceMask) != 0) continue;
        const int count = PlacesIn(unionMask);
        if (count > bestCount) {
            best = at;
            bestCount = count;
            // Nothing later can fill more, and an equal later one would lose the tie anyway.
            if (count == need) break;
        }
    }
    return best;
}

// A refused tap on the grid still returns its `Target`, with GiverCnt 0. MergeHelper relies on
// this to tell it from a tap off the grid, where `Target` is -1.
MergeDecision DecideMerge(const JSLvlData& LvlData, int TapRow, int TapCol) {
    MergeDecision decision;
    decision.Target = CellIndex(LvlData, TapRow, TapCol);
    if (decision.Target < 0) return decision;
    const JSHexData& target = LvlData.LvlDtl[static_cast<std::size_t>(decision.Target)];
    if (IsInvalidMergeTarget(target)) return decision;

    SideList<const JSHexData*> sources;
    SideList<std::uint8_t> masks;
    std::array<int, HexSides> cells{};
    int mergeCnt = 0;
    for (int side = 1; side <= HexSides; ++side) {
        const int cell = SideTileIndex(LvlData, TapRow, TapCol, side);
        cells[static_cast<std::size_t>(side - 1)] = cell;
        ValidateMergeSource(target,
                            cell < 0 ? nullptr : &LvlData.LvlDtl[static_cast<std::size_t>(cell)],
                            sources, masks, mergeCnt);
    }
    if (mergeCnt == 0) return decision;

    const int chosen = ChooseFusion(target.Inner(LH::IdxHISliceMask), masks.view());
    if (chosen < 0) return decision;
    // ChooseFusion accepts only sides with a non-zero mask, and those had a neighbour, so each
    // cell index copied here is valid for MergeSideRecords.
    for (const int side : fusions[static_cast<std::size_t>(chosen)].List()) {
        const std::size_t at = static_cast<std::size_t>(decision.GiverCnt++);
        decision.Sides[at] = side;
        decision.Cells[at] = cells[static_cast<std::size_t>(side - 1)];
        decision.Masks[at] = masks[static_cast<std::size_t>(side - 1)];
    }
    return decision;
}

// The pointers refer to records inside the board's cell list, so they hold only while that list
// keeps its storage.
std::array<JSHexData*, HexSides> MergeSideRecords(JSLvlData& LvlData,
                                                  const MergeDecision& Decision) {
    std::array<JSHexData*, HexSides> records{};
    for (int i = 0; i < Decision.GiverCnt; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        records[at] = &LvlData.LvlDtl[static_cast<std::size_t>(Decision.Cells[at])];
    }
    return records;
}

void GiveSlices(JSHexData& HexDataSrc, std::uint8_t GivenMask) {
    EnsureFullArrays(HexDataSrc);
    // Taken after EnsureFullArrays, since a resize may move the bytes and leave the reference
    // dangling.
    std::uint8_t& mask = HexDataSrc.HID[LH::IdxHISliceMask];
    mask = static_cast<std::uint8_t>(mask & ~GivenMask);
    for (int place = 1; place <= HexSides; ++place)
        if ((GivenMask & SliceBit(place)) != 0) HexDataSrc.HID[SliceClrIdx(place)] = 0;
    // Must follow the zeroing above, or the given colours would stay in the set.
    RecomputeSliceClrs(HexDataSrc);
    // Nothing is left to hide under an emptied cover.
    if (mask == 0)
        HexDataSrc.HID[LH::IdxHIProperties] &= static_cast<std::uint8_t>(~LH::BitHIPropCover);
}

bool GainSlices(JSHexData& HexDataTap, std::uint8_t GainedMask) {
    EnsureFullArrays(HexDataTap);
    const std::uint8_t newMask = HexDataTap.HID[LH::IdxHISliceMask] | GainedMask;
    // For example, a target mask of 48 that gains 15 reaches 63 and is completed.
    if (newMask == FullSliceMask) {
        HexDataTap.HID[LH::IdxHISliceClrs] = 0;
        HexDataTap.HID[LH::IdxHISliceMask] = 0;
        for (int place = 1; place <= HexSides; ++place) HexDataTap.HID[SliceClrIdx(place)] = 0;
        HexDataTap.HID[LH::IdxHIProperties] &= static_cast<std::uint8_t>(~LH::BitHIPropCover);
        // With its fill byte at 0 the cell no longer counts as a board cell, so it can be neither
        // target nor giver, and lanes end at it.
        HexDataTap.HOD[LH::IdxHOFill] = 0;
        return true;
    }
    // Gained wildcard slices take the target's colour; a wildcard target turns its gains white.
    const std::uint8_t ownClr = HexDataTap.HID[LH::IdxHISliceClrs];
    // Rewrites the slices already held as well as the gained ones, which is harmless only because
    // a valid target has a single colour.
    for (int place = 1; place <= HexSides; ++place)
        if ((newMask & SliceBit(place)) != 0) HexDataTap.HID[SliceClrIdx(place)] = ownClr;
    HexDataTap.HID[LH::IdxHISliceMask] = newMask;
    RecomputeSliceClrs(HexDataTap);
    return false;
}

bool ApplyMerge(JSHexData& HexDataTap, std::span<JSHexData* const> MergeSidesList,
                std::span<const std::uint8_t> MergeMaskList) {
    std::uint8_t gained = 0;
    // Stops at the shorter of the two lists. The masks were chosen without overlap, so the OR
    // loses no slice.
    for (std::size_t i = 0; i < MergeSidesList.size() && i < MergeMaskList.size(); ++i) {
        GiveSlices(*MergeSidesList[i], MergeMaskList[i]);
        gained |= MergeMaskList[i];
    }
    return GainSlices(HexDataTap, gained);
}

// The indexes and masks are not checked again, so the decision must come from this board in its
// present state.
bool ApplyMerge(JSLvlData& LvlData, const MergeDecision& Decision) {
    if (!Decision.Merges()) return false;
    const std::array<JSHexData*, HexSides> sides = MergeSideRecords(LvlData, Decision);
    return ApplyMerge(
        LvlData.LvlDtl[static_cast<std::size_t>(Decision.Target)],
        std::span<JSHexData* const>(sides.data(), static_cast<std::size_t>(Decision.GiverCnt)),
        Decision.MaskList());
}

}  // namespace qv
