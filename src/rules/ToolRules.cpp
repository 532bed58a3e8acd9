/*
 * Decides which cells a tool may act on and edits the inner bytes of a tile in place. ToolTargets
 * puts each cell through IsToolTarget, while RotateTile and PaintTile check only what they need to
 * write, not cover or slices, so a caller has to ask IsToolTarget first.
 */
#include "rules/ToolRules.h"

#include "levels/LevelHelper.h"

namespace qv {

namespace {

using LH = LevelHelper;

constexpr std::uint8_t SixPlaces = 63;

}  // namespace

std::uint8_t PaintColorBit(int PaintClrIdx) {
    return PaintClrIdx >= 1 && PaintClrIdx <= 4 ? static_cast<std::uint8_t>(1 << (PaintClrIdx - 1))
                                                : 0;
}

bool IsToolTarget(const JSHexData& HexData, EnumToolType TType, int PaintClrIdx) {
    if (!HasSlices(HexData)) return false;
    switch (TType) {
        case EnumToolType::Reveal:
            return IsCovered(HexData);
        case EnumToolType::Rotate:
            return !IsCovered(HexData);
        case EnumToolType::Paint: {
            // With a colour set of 5, paint numbers 1 and 3 (bits 1 and 4) are turned down, while
            // 2 and 4 are offered.
            const std::uint8_t bit = PaintColorBit(PaintClrIdx);
            // A tile that already carries the colour, even among others, is not offered.
            return bit != 0 && !IsCovered(HexData) &&
                   (HexData.Inner(LH::IdxHISliceClrs) & bit) == 0;
        }
        case EnumToolType::None:
            break;
    }
    return false;
}

std::vector<int> ToolTargets(const JSLvlData& LvlData, EnumToolType TType, int PaintClrIdx) {
    std::vector<int> out;
    for (std::size_t i = 0; i < LvlData.LvlDtl.size(); ++i)
        if (IsToolTarget(LvlData.LvlDtl[i], TType, PaintClrIdx)) out.push_back(static_cast<int>(i));
    return out;
}

std::uint8_t RotateSliceMask(std::uint8_t SliceMask, bool IsCW) {
    const unsigned m = SliceMask & SixPlaces;
    // Mask 33 holds places 1 and 6: the shift and the 62 leave 2, and the wrapped sixth bit adds
    // 1, giving 3.
    if (IsCW) return static_cast<std::uint8_t>(((m << 1) & 62u) | ((m & 32u) ? 1u : 0u));
    return static_cast<std::uint8_t>((m >> 1) | ((m & 1u) ? 32u : 0u));
}

bool RotateTile(JSHexData& HexData, bool IsCW) {
    if (HexData.HID.size() < LH::InnerLength) return false;
    std::uint8_t* clr = &HexData.HID[LH::IdxHISlice1Clr];
    HexData.HID[LH::IdxHISliceMask] = RotateSliceMask(HexData.HID[LH::IdxHISliceMask], IsCW);
    if (IsCW) {
        const std::uint8_t last = clr[5];
        // Runs from the top down so that each colour is copied before it is overwritten; the other
        // direction runs upwards for the same reason.
        for (int k = 5; k > 0; --k) clr[k] = clr[k - 1];
        clr[0] = last;
    } else {
        const std::uint8_t first = clr[0];
        for (int k = 0; k < 5; ++k) clr[k] = clr[k + 1];
        clr[5] = first;
    }
    return true;
}

bool PaintTile(JSHexData& HexData, int PaintClrIdx) {
    const std::uint8_t bit = PaintColorBit(PaintClrIdx);
    if (bit == 0 || HexData.HID.size() < LH::InnerLength) return false;
    const std::uint8_t mask = HexData.HID[LH::IdxHISliceMask];
    HexData.HID[LH::IdxHISliceClrs] = bit;
    // Places without a slice keep their old colour byte; the mask alone tells which bytes count.
    for (int k = 0; k < 6; ++k)
        if ((mask >> k) & 1) HexData.HID[LH::IdxHISlice1Clr + static_cast<std::size_t>(k)] = bit;
    return true;
}

}  // namespace qv
