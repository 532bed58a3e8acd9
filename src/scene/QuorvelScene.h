#pragma once
// The whole scene of the game, built once at start-up: the board's part, the lanes, the
// effects, the HUD, the tool caption, the score screen, the entry screen, level select, settings,
// the overlays and the game controller's own labels. Every controller finds its nodes in here.

#include "engine/scene/Scene.h"
#include "levels/LetterBox.h"
#include "scene/AdArt.h"
#include "scene/BoardArt.h"
#include "scene/EffectsArt.h"
#include "scene/EntryArt.h"
#include "scene/GiftArt.h"
#include "scene/HudArt.h"
#include "scene/LaneArt.h"
#include "scene/LevelsArt.h"
#include "scene/NoticeArt.h"
#include "scene/OfferArt.h"
#include "scene/OverlayArt.h"
#include "scene/PromptArt.h"
#include "scene/ScoreArt.h"
#include "scene/SettingsArt.h"
#include "scene/SyncArt.h"
#include "scene/ToolArt.h"
#include "scene/TutorialArt.h"

namespace qv {

struct SceneRefs {
    BoardRefs board;
    LaneRefs lane;
    EffectRefs effects;
    HudRefs hud;
    ToolArtRefs tools;
    ScoreRefs score;
    BGRefs overlays;
    GiftArtRefs gift;
    OfferArtRefs outOfMerges, outOfCoins;
    EntryRefs entry;
    LevelsRefs levels;
    SettingsRefs settings;
    TutorialArtRefs tutorial;
    SyncRefs sync;
    NoticeRefs notice;
    AdArtRefs ads;
    PromptArtRefs prompts;
    Node* txtDbgMngr = nullptr;  ///< "HUDRoot/HUDButtons/DbgGroup/TxtDbgMngr" (hidden)
    Node* txtDbg = nullptr;      ///< "HUDRoot/HUDButtons/DbgGroup/TxtDbg": the services' line
};

/// Builds every node of the game into `scene` for the visible world `world`.
SceneRefs BuildQuorvelScene(Scene& scene, const ScreenWMetrics& world);

}  // namespace qv
