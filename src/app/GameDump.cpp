/*
 * Gathers a running game's state into one JSON object for scripts. Levels, scores and cell bytes
 * come from the game state, cell centres from the renderer, and drag steps from the side offsets
 * scaled by the tile metrics. Positions are rounded, and rows and columns are renumbered from 0 on
 * the way out.
 */
#include "app/GameDump.h"

#include <cmath>
#include <string>

#include "levels/LevelHelper.h"
#include "play/GameLogic.h"
#include "render/GameRenderer.h"
#include "rules/BoardSides.h"
#include "rules/MergeHelper.h"
#include "shell/Manager.h"
#include "shell/ThemeHelper.h"
#include "state/GameState.h"

namespace qv {

namespace {

using LH = LevelHelper;

// Widening to double before rounding keeps float noise out of the JSON text: 12.345678 becomes
// 1234.5678, then 1235, then 12.35.
double Round2(float v) {
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

/// The screens that are up over the board.
nlohmann::json Screens(const Manager& manager) {
    nlohmann::json up = nlohmann::json::array();
    for (const char* path : {"HUDRoot/PanelEntry", "HUDRoot/PanelLevels", "HUDRoot/PanelScore",
                             "HUDRoot/PanelSettings", "HUDRoot/PanelTool", "HUDRoot/PanelDailyGift",
                             "HUDRoot/PanelOutOfMerges", "HUDRoot/PanelOutOfCoins",
                             "HUDRoot/PanelGDPR", "HUDRoot/PanelRating", "HUDRoot/SaveNotice"}) {
        const Node* panel = manager.GetScene().Find(path);
        // Dropping 8 characters removes "HUDRoot/", so "HUDRoot/PanelScore" is listed as
        // "PanelScore"; a path added above needs that same prefix. A panel not found in the scene
        // is skipped.
        if (panel && panel->ActiveInHierarchy()) up.push_back(std::string(path).substr(8));
    }
    return up;
}

}  // namespace

nlohmann::json DumpGame(const Manager& manager) {
    const ScriptRefs& refs = manager.Refs();
    // Until the game state exists the dump holds just these two keys, so a reader should test
    // "started" before asking for others.
    if (!refs.gameState) return {{"scene", "game"}, {"started", false}};
    const GameStateData& d = refs.gameState->Data();
    const GameMetrics& m = manager.Metrics();

    nlohmann::json cells = nlohmann::json::array();
    for (const JSHexData& h : d.CurrLevelData.LvlDtl) {
        // The level data counts rows and columns from 1, the dump from 0: a stored row 3 is
        // written as 2. GetTilePPos takes the stored numbering, hence the + 1 below.
        const int row = h.Outer(LH::IdxHORow) - 1, col = h.Outer(LH::IdxHOCol) - 1;
        nlohmann::json cell = {{"row", row},
                               {"col", col},
                               {"fill", h.Outer(LH::IdxHOFill)},
                               {"mask", h.Inner(LH::IdxHISliceMask)}};
        // Cells without this object get no "px" and "py" keys at all, rather than zeros that could
        // pass for a real position.
        if (h.HOGO) {
            const Vec3 p = refs.gameRndr->GetTilePPos(row + 1, col + 1);
            cell["px"] = Round2(p.x);
            cell["py"] = Round2(p.y);
        }
        cells.push_back(std::move(cell));
    }
    // One step of a lane towards the upper end of each axis, so drags can be aimed.
    nlohmann::json axes = nlohmann::json::object();
    // Axes are side numbers counted from 1, while the table starts at 0, so axis 6 reads entry 5.
    // Rows grow downwards but y grows upwards, which is why the row offset is negated: a Row of -1
    // becomes a step of +PTileYOff.
    for (int axis : {1, 2, 6}) {
        const SideOffset up = SideOffsets[static_cast<std::size_t>(axis - 1)];
        axes[std::to_string(axis)] = {Round2(static_cast<float>(up.Col) * m.PTileXOff()),
                                      Round2(-static_cast<float>(up.Row) * m.PTileYOff())};
    }
    // "levelScore" depends on which level is being played: with open level 7 and current level 3
    // it is CurrLevelScore, and with both at 7 it is OpenLevelScore. A "theme" of -1 means there
    // is no theme helper yet.
    return {{"scene", "game"},
            {"started", true},
            {"level", d.CurrLevel},
            {"openLevel", d.OpenLevel},
            {"merges", d.Merges},
            {"coins", d.Coins},
            {"score", d.Score},
            {"levelScore", d.OpenLevel == d.CurrLevel ? d.OpenLevelScore : d.CurrLevelScore},
            {"merging", refs.mergeHelper->IsMerging()},
            {"playing", refs.gameLogic->IsProcessing()},
            {"screens", Screens(manager)},
            {"saveProblem", refs.gameState->SaveProblem()},
            {"theme", refs.themeHelper ? refs.themeHelper->ThemeIdx() : -1},
            {"rows", GameRenderer::Rows()},
            {"cols", GameRenderer::Cols()},
            {"axisSteps", axes},
            {"cells", cells}};
}

}  // namespace qv
