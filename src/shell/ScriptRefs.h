/*
 * Holds plain pointers and owns nothing: the controllers are members of Manager, which hands the
 * table out by const reference through Refs(). Forward declarations are enough for pointers, so
 * including this header pulls in no controller's own header.
 */
#pragma once
// One reference per controller of the game, filled by the game controller as it starts them.
// Screens and helpers reach each other through it.

namespace qv {

class AudioHelper;
class BGHelper;
class CoinsHelper;
class FeedbackHelper;
class GameLogic;
class GameMergeSequence;
class GamePrefs;
class GameRenderer;
class GameState;
class HUDButtons;
class LetterBox;
class LevelHelper;
class MergeHelper;
class PanelDailyGift;
class PanelOutOfCoins;
class PanelOutOfMerges;
class ThemeHelper;
class MaterialHelper;
class PanelEntry;
class PanelLevels;
class PanelScore;
class PanelSettings;
class PanelTool;
class QVHelperRoot;

// Every pointer starts null, so code that runs before a controller's entry is filled must expect
// null there. A copy of the struct taken during start-up keeps the nulls it had then, whereas a
// reference to the table sees later entries.
struct ScriptRefs {
    LetterBox* letterBox = nullptr;
    LevelHelper* levelHelper = nullptr;
    ThemeHelper* themeHelper = nullptr;
    GameLogic* gameLogic = nullptr;
    MergeHelper* mergeHelper = nullptr;
    GameMergeSequence* mergeSequence = nullptr;
    GameRenderer* gameRndr = nullptr;
    GameState* gameState = nullptr;
    GamePrefs* gamePrefs = nullptr;
    MaterialHelper* matHelper = nullptr;
    BGHelper* bgHelper = nullptr;
    AudioHelper* audioHelper = nullptr;
    PanelEntry* panelEntry = nullptr;
    PanelLevels* panelLevels = nullptr;
    PanelScore* panelScore = nullptr;
    PanelSettings* panelSettings = nullptr;
    PanelTool* panelTool = nullptr;
    PanelDailyGift* panelDailyGift = nullptr;
    PanelOutOfCoins* panelOOC = nullptr;
    PanelOutOfMerges* panelOOM = nullptr;
    FeedbackHelper* feedbackHelper = nullptr;
    CoinsHelper* coinsHelper = nullptr;
    HUDButtons* hudBtns = nullptr;
    QVHelperRoot* helperRoot = nullptr;
};

}  // namespace qv
