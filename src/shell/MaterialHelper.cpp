#include "shell/MaterialHelper.h"

namespace qv {

void MaterialHelper::UpdateTheme(const GameTheme& theme, int themeIdx) {
    MaterialLibrary& m = scene_.materials;
    m.Get("BGBaseColorMat")->color = theme.BGBaseColor;
    m.Get("btnSkinMat")->color = theme.BtnSkinClr;
    m.Get("btnSkinDarkMat")->color = theme.BtnSkinDarkClr;
    m.Get("btnIconTextMat")->color = theme.BtnIconClr;
    m.Get("hexOuterMat")->color = theme.HexTileBaseClr;
    m.Get("UIHexOuterMat")->color = theme.HexTileBaseClr;
    // Brighter than the tile itself, and left unclamped as the lane highlight expects.
    const Color base = theme.HexTileBaseClr;
    m.Get("hexOuterHighlightMat")->color = {base.r * 1.25f, base.g * 1.25f, base.b * 1.25f, 1};
    m.Get("hexFixedMat")->color = Color{0, 0, 0, 0.8f};
    m.Get("hexOuterShadowMat")->color = theme.HexTileShadowClr;
    m.Get("textMergesMat")->color = theme.TextMergeClr;
    m.Get("gameNameMat")->color = theme.GameName;
    m.Get("gameNameExMat")->color = theme.GameNameEx;
    m.Get("progBarLightMat")->color = theme.ProgBarLight;
    m.Get("progBarDarkMat")->color = theme.ProgBarDark;
    m.Get("UIHexScoreMat")->color = theme.HexScore;
    const Color tint = ParticleTint(theme, themeIdx);
    m.Get("particleStarMat")->Set("_EmisColor", tint);
    m.Get("particleDotMat")->Set("_EmisColor", tint);
    // The cap over covered tiles and the colour around the pictures follow the theme too.
    m.Get("hexCoverMat")->color = Scaled(theme.HexTileBaseClr, 0.75f);
    scene_.clearColor = Scaled(theme.BGBaseColor, 0.6f);
}

}  // namespace qv
