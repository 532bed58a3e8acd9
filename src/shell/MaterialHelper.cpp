#include "shell/MaterialHelper.h"

namespace qv {

void MaterialHelper::UpdateTheme(const GameTheme& theme, int themeIdx) {
    MaterialLibrary& m = scene_.materials;
    m.Get("BGBaseColorMat")->SetMainColor(theme.BGBaseColor);
    m.Get("btnSkinMat")->SetMainColor(theme.BtnSkinClr);
    m.Get("btnSkinDarkMat")->SetMainColor(theme.BtnSkinDarkClr);
    m.Get("btnIconTextMat")->SetMainColor(theme.BtnIconClr);
    m.Get("hexOuterMat")->SetMainColor(theme.HexTileBaseClr);
    m.Get("UIHexOuterMat")->SetMainColor(theme.HexTileBaseClr);
    // Brighter than the tile itself, and left unclamped as the lane highlight expects.
    const Color base = theme.HexTileBaseClr;
    m.Get("hexOuterHighlightMat")
        ->SetMainColor({base.r * 1.25f, base.g * 1.25f, base.b * 1.25f, 1});
    m.Get("hexFixedMat")->SetMainColor(Color{0, 0, 0, 0.8f});
    m.Get("hexOuterShadowMat")->SetMainColor(theme.HexTileShadowClr);
    m.Get("textMergesMat")->SetMainColor(theme.TextMergeClr);
    m.Get("gameNameMat")->SetMainColor(theme.GameName);
    m.Get("gameNameExMat")->SetMainColor(theme.GameNameEx);
    m.Get("progBarLightMat")->SetMainColor(theme.ProgBarLight);
    m.Get("progBarDarkMat")->SetMainColor(theme.ProgBarDark);
    m.Get("UIHexScoreMat")->SetMainColor(theme.HexScore);
    const Color tint = ParticleTint(theme, themeIdx);
    m.Get("particleStarMat")->Set("_EmisColor", tint);
    m.Get("particleDotMat")->Set("_EmisColor", tint);
    // The cap over covered tiles and the colour around the pictures follow the theme too.
    m.Get("hexCoverMat")->SetMainColor(Scaled(theme.HexTileBaseClr, 0.75f));
    scene_.clearColor = Scaled(theme.BGBaseColor, 0.6f);
}

}  // namespace qv
