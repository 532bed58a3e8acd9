#pragma once
// The first colour theme, which the board wears until the theme switcher exists: its slice
// colours and the shared board materials it writes.

#include "engine/core/Color.h"
#include "engine/core/Material.h"
#include "scene/SliceColorSource.h"
#include "scene/ThemeTable.h"

namespace qv {

struct ThemeZero {
    static constexpr Color BGBaseColor = Color::Hex(0x5DD14B);     // 93, 209, 75
    static constexpr Color HexTileBaseClr = Color::Hex(0x384EBB);  // 56, 78, 187
    static constexpr Color BtnSkinClr = Color::Hex(0x8C4242);      // 140, 66, 66
    static constexpr Color BtnIconClr = Color::Hex(0xE4FFDF);      // 228, 255, 223
    static constexpr Color SliceClr1 = Color::Hex(0x63CCFF);       // 99, 204, 255
    static constexpr Color SliceClr2 = Color::Hex(0xFA7F5E);       // 250, 127, 94
    static constexpr Color SliceClr3 = Color::Hex(0x34D66B);       // 52, 214, 107
    static constexpr Color SliceClr4 = WildcardSliceClr;
};

/// Slice colours of the first theme.
class ThemeZeroSlices final : public SliceColorSource {
  public:
    Color GetSliceColor(int ClrBit) const override;
};

/// Writes the first theme into the board's shared materials (made on first use): the cell
/// hexagon, its lane highlight, its shadow, the fixed mark, the merges number and the background.
void ApplyThemeZero(MaterialLibrary& materials);

}  // namespace qv
