#pragma once
// Scene content of the game's effects: the three slow background particle fields under
// "Particles" (their emission areas are sized to the visible world at start-up), the three
// merge bursts over the board, and the praise ribbon with its flash timeline on the HUD.

#include <memory>

#include "engine/anim/Timeline.h"
#include "engine/scene/Scene.h"

namespace qv {

struct EffectRefs {
    Node* particleMergeDots = nullptr;           ///< "GameRoot/MergeDots": a copy lands
    Node* particleMergeFinalDots = nullptr;      ///< "GameRoot/MergeFinalDots": a tile completes
    Node* particleMergeLevelOverDots = nullptr;  ///< "GameRoot/MergeLevelOverDots": level won
    Node* feedbackRibbon = nullptr;              ///< "HUDRoot/FeedbackRibbon"
    Node* feedbackText = nullptr;                ///< its label node "FeedbackText"
    std::shared_ptr<const Timeline> feedbackFlash;
};

/// Paths of the background particle fields, children of the scene root.
inline constexpr const char* BackgroundParticlePaths[] = {"Particles/HexBlur", "Particles/HexMed",
                                                          "Particles/HexCrisp"};

/// Adds the nodes; "GameRoot" and "HUDRoot" must exist. The background fields start playing.
EffectRefs BuildEffectsArt(Scene& scene);

/// Puts the praise ribbon between the bars where it meets no slot of the board, made lower down
/// to a least height when the room is short; a board that leaves no such room has it clear of
/// the tile completing now. Call it before the flash.
void PlaceFeedbackRibbon(Scene& scene);

}  // namespace qv
