/*
 * Serves the first theme's colours in two ways: slice colours by code on request, and board
 * colours written once into shared materials. Both read the constants in ThemeZero, not the table
 * of themes.
 */
#include "scene/ThemeZero.h"

namespace qv {

// Codes are single bits, so a combination such as 3 falls through to white.
Color ThemeZeroSlices::GetSliceColor(int ClrBit) const {
    switch (ClrBit) {
        case 1:
            return ThemeZero::SliceClr1;
        case 2:
            return ThemeZero::SliceClr2;
        case 4:
            return ThemeZero::SliceClr3;
        case 8:
            return ThemeZero::SliceClr4;
        default:
            return Color{1, 1, 1, 1};
    }
}

void ApplyThemeZero(MaterialLibrary& materials) {
    const Color skinDark = Scaled(ThemeZero::BtnSkinClr, 0.7f);
    materials.Get("BGBaseColorMat")->SetMainColor(ThemeZero::BGBaseColor);
    materials.Get("hexOuterMat")->SetMainColor(ThemeZero::HexTileBaseClr);
    // The highlight brightens the tile colour by a quarter; its largest channel, 187, reaches
    // about 234 and stays in range.
    materials.Get("hexOuterHighlightMat")->SetMainColor(Scaled(ThemeZero::HexTileBaseClr, 1.25f));
    materials.Get("hexFixedMat")->SetMainColor(Color{0, 0, 0, 0.8f});
    materials.Get("hexCoverMat")->SetMainColor(Color::Hex(0x2A3A8C));  // the cap over covered tiles
    materials.Get("hexOuterShadowMat")->SetMainColor(Scaled(ThemeZero::HexTileBaseClr, 0.65f));
    materials.Get("textMergesMat")->SetMainColor(Scaled(skinDark, 0.95f));
}

}  // namespace qv
