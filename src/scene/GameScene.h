#pragma once
// The game's scene tree as far as the board needs it, and the camera set-up:
//   GameRoot/Background     theme picture behind the board (scene/OverlayArt)
//   GameRoot/HexRoot        the board root; the board builder's pools live under it
//   ScriptRoot              the node that carries the controllers
//   HUDRoot/ImgTopRef       the top bar; its bottom edge bounds the game area
//   HUDRoot/ImgBottomRef    the bottom bar; its top edge bounds the game area

#include "engine/scene/Scene.h"
#include "levels/GameMetrics.h"
#include "levels/LetterBox.h"
#include "scene/BoardArt.h"

namespace qv {

/// The visible world for the scene's screen, the camera set to it, and the metrics' view.
void SetUpView(Scene& scene, LetterBox& letterBox, ScreenWMetrics& world, GameMetrics& metrics);

/// Builds the tree into the scene (first theme's materials included) and returns what the
/// board builder is handed. `world` sizes the background.
BoardRefs BuildGameScene(Scene& scene, const ScreenWMetrics& world);

}  // namespace qv
