/*
 * Turns a compact table of ten base colours per theme into full theme records. BuildGameThemes
 * copies each row and derives the darker shades through Scaled, so a change to one base colour
 * carries through to its shades. The table's row order is the theme index, which ParticleTint
 * relies on as well when it chooses by number.
 */
#include "scene/ThemeTable.h"

#include <cstdint>

namespace qv {

namespace {

constexpr Color Bytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, float a = 1.0f) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, a};
}

// The rows below fill these fields by position and all share one type, so reordering them would
// swap colours without a compile error.
struct BaseColors {
    Color bg, skin, icon, name, nameEx, score, tile, slice1, slice2, slice3;
};

// Button faces are deep enough, and their captions light enough, for 4.5:1 under the gloss.
constexpr BaseColors Bases[] = {
    {Bytes(93, 209, 75), Bytes(140, 66, 66), Bytes(228, 255, 223), Bytes(114, 35, 40),
     Bytes(244, 239, 129), Bytes(196, 255, 94), Bytes(56, 78, 187), Bytes(99, 204, 255),
     Bytes(250, 127, 94), Bytes(52, 214, 107)},
    {Bytes(237, 111, 93), Bytes(178, 0, 81), Bytes(255, 232, 230), Bytes(132, 0, 60),
     Bytes(221, 243, 161), Bytes(212, 243, 130), Bytes(255, 228, 89), Bytes(76, 141, 210),
     Bytes(64, 158, 45), Bytes(227, 94, 92)},
    {Bytes(175, 140, 255), Bytes(133, 0, 154), Bytes(232, 223, 255), Bytes(104, 0, 120),
     Bytes(105, 255, 244), Bytes(0, 255, 236), Bytes(255, 229, 123), Bytes(255, 120, 48),
     Bytes(0, 171, 145), Bytes(110, 128, 228)},
    {Bytes(227, 157, 82), Bytes(151, 56, 55), Bytes(255, 240, 223), Bytes(111, 41, 40),
     Bytes(237, 240, 151), Bytes(236, 240, 129), Bytes(0, 84, 175), Bytes(120, 185, 255),
     Bytes(250, 132, 5), Bytes(4, 217, 114)},
};

constexpr Color ParticleMagenta = Bytes(191, 0, 191);

}  // namespace

// Nothing is clamped, so a factor above 1 can push a channel past 1. The source's alpha is
// dropped.
Color Scaled(Color c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, 1.0f};
}

std::vector<GameTheme> BuildGameThemes() {
    std::vector<GameTheme> themes;
    for (const BaseColors& b : Bases) {
        GameTheme t;
        t.BGBaseColor = b.bg;
        t.BtnSkinClr = b.skin;
        t.BtnIconClr = b.icon;
        t.GameName = b.name;
        t.GameNameEx = b.nameEx;
        t.HexScore = b.score;
        t.HexTileBaseClr = b.tile;
        t.SliceClr1 = b.slice1;
        t.SliceClr2 = b.slice2;
        t.SliceClr3 = b.slice3;
        t.SliceClr4 = WildcardSliceClr;
        // The dark skin has to be set before the merge text, which is scaled from it: a red of 140
        // becomes 98 and then about 93, or 0.665 of the skin.
        t.BtnSkinDarkClr = Scaled(t.BtnSkinClr, 0.7f);
        t.TextMergeClr = Scaled(t.BtnSkinDarkClr, 0.95f);
        t.HexTileShadowClr = Scaled(t.HexTileBaseClr, 0.65f);
        t.ProgBarDark = Scaled(t.BGBaseColor, 0.8f);
        t.ProgBarLight = t.HexScore;
        themes.push_back(t);
    }
    return themes;
}

// The index alone picks the case, and the record is read only for 0 and 3, so the caller must pass
// a matching pair.
Color ParticleTint(const GameTheme& theme, int idx) {
    if (idx == 0 || idx == 3) return theme.HexScore;
    if (idx == 1 || idx == 2) return ParticleMagenta;
    return Color{1, 1, 1, 1};
}

}  // namespace qv
