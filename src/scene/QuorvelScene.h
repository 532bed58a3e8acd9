#pragma once
// The whole scene of the game, built once at start-up: the board's part, the lanes, the
// effects and the game controller's own labels. Every controller finds its nodes in here.

#include "engine/scene/Scene.h"
#include "levels/LetterBox.h"
#include "render/GameRenderer.h"
#include "scene/EffectsArt.h"
#include "scene/LaneArt.h"

namespace qv {

struct SceneRefs {
    BoardRefs board;
    LaneRefs lane;
    EffectRefs effects;
    Node* txtDbgMngr = nullptr;  ///< "HUDRoot/DbgGroup/TxtDbgMngr", the debug line (hidden)
};

/// Builds every node of the game into `scene` for the visible world `world`.
SceneRefs BuildQuorvelScene(Scene& scene, const ScreenWMetrics& world);

}  // namespace qv
