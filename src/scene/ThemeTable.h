#pragma once
// The four colour themes the packs take in turn: background, buttons, titles, board hexagons,
// slices, progress bars. The themed materials, the HUD, level select and the particles all take
// their colours from these records.

#include <vector>

#include "engine/core/Color.h"

namespace qv {

/// One colour theme; a new record has every colour at (0, 0, 0, 0).
struct GameTheme {
    static constexpr Color None{0, 0, 0, 0};
    Color BGBaseColor = None;
    Color BtnSkinClr = None;
    Color BtnSkinDarkClr = None;
    Color BtnIconClr = None;
    Color HexScore = None;
    Color TextMergeClr = None;
    Color HexTileBaseClr = None;
    Color HexTileShadowClr = None;
    Color SliceClr1 = None;
    Color SliceClr2 = None;
    Color SliceClr3 = None;
    Color SliceClr4 = None;
    Color GameName = None;
    Color GameNameEx = None;
    Color ProgBarLight = None;
    Color ProgBarDark = None;
};

/// The wildcard slice's colour, the same in every theme: a bright magenta no theme gives its
/// ordinary slices, so a joker never reads as an empty place or as one of the three colours.
inline constexpr Color WildcardSliceClr = Color::Hex(0xD63CC4);

/// Red, green and blue times `factor` in floats, alpha 1 (how a theme derives its darker
/// colours).
Color Scaled(Color c, float factor);

/// The four themes, index 0 to 3.
std::vector<GameTheme> BuildGameThemes();

/// Tint of the merge particles in theme `idx`: the score hexagon's colour in themes 0 and 3,
/// magenta in 1 and 2, white for any other index.
Color ParticleTint(const GameTheme& theme, int idx);

}  // namespace qv
