#pragma once
// Scene content of the backgrounds and overlays under "GameRoot": the theme picture behind the
// board ("Background") and the full-screen covers over it ("GameOverlay", "GameOverlayHUD",
// "GameOverlayThemeSwitch", "ToolOverlay", "HelperOverlay"), the overlay timelines, the two
// button-shade materials and the sorting layer that lifts the backdrop particles over the covers.
//
// Every cover is a world sprite of 6 x 10.66667 units scaled to cover the visible world, drawn
// in this order: background (-100), backdrop particles (-90), board, tool overlay, helper
// overlay (both under the target rings, so a marked cell still shows), game overlay, HUD
// overlay, theme-switch overlay. World sprites draw under every interface canvas; the HUD and
// the screens therefore stay over the covers and hide their own groups while a screen is up.

#include <memory>

#include "engine/anim/Timeline.h"
#include "engine/core/Color.h"
#include "engine/core/Material.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/Scene.h"
#include "levels/LetterBox.h"

namespace qv {

struct OverlayArt {
    static constexpr float BGWidth = 6.0f;        ///< world units of a cover at scale 1
    static constexpr float BGHeight = 10.66667f;  ///< world units of a cover at scale 1
    static constexpr int BackgroundOrder = -100;
    static constexpr int ToolOverlayOrder = 8;    ///< over the tiles (0..5), under the rings (10)
    static constexpr int HelperOverlayOrder = 9;  ///< the same, over the tool overlay
    static constexpr int GameOverlayOrder = 100;  ///< over everything the board draws
    static constexpr int GameOverlayHUDOrder = 110;
    static constexpr int ThemeSwitchOrder = 120;
    /// Sorting layer of the backdrop particles while a cover is up: after "Default", so over
    /// every world sprite.
    static constexpr const char* ParticleForeground = "Particle Foreground";
    /// The backdrop particles' resting place. This engine numbers its layers from "Default"
    /// upwards, so nothing can sort under it; the particles rest in "Default" at their backdrop
    /// order, between the background picture and the board.
    static constexpr const char* ParticleBackground = "Default";
    /// Darkness of the tool and helper overlays when shown (they start at (0, 0, 0, 0)).
    static constexpr Color ToolOverlayShown{0, 0, 0, 0.55f};
    static constexpr Color HelperOverlayShown{0, 0, 0, 0.6f};
    static constexpr Color ShadeHidden{1, 1, 1, 0};  ///< both button shades at start
};

/// What the backgrounds controller is handed: the particle layers, the node whose player runs
/// the overlay timelines, the timelines and the shade materials.
struct BGRefs {
    ParticleEffect* hexCrisp = nullptr;  ///< "Particles/HexCrisp" (null when not built)
    ParticleEffect* hexMed = nullptr;    ///< "Particles/HexMed"
    ParticleEffect* hexBlur = nullptr;   ///< "Particles/HexBlur"
    /// "GameRoot": its player runs every overlay timeline; the tracks address its children.
    Node* hexRoot = nullptr;
    std::shared_ptr<const Timeline> gameOverlayShow;         ///< "GameOverlayShow", 0.3 s
    std::shared_ptr<const Timeline> gameOverlayHide;         ///< "GameOverlayHide", 0.4 s
    std::shared_ptr<const Timeline> helperOverlayShow;       ///< "HelperOverlayShow", 0.3 s
    std::shared_ptr<const Timeline> helperOverlayHide;       ///< "HelperOverlayHide", 0.3 s
    std::shared_ptr<const Timeline> gameOverlayHUDShow;      ///< both covers in, 0.3 s
    std::shared_ptr<const Timeline> gameOverlayHUDOnlyShow;  ///< the HUD cover in, 0.3 s
    std::shared_ptr<const Timeline> gameOverlayHUDHideOnly;  ///< the HUD cover out, 0.3 s
    /// On the theme-switch overlay's own player (tracks address that node itself).
    std::shared_ptr<const Timeline> gameOverlayThemeSwitchHide;  ///< 0.6 s
    std::shared_ptr<const Timeline> gameOverlayThemeSwitchShow;  ///< 0.4 s, for the theme switch
    std::shared_ptr<const Timeline> toolOverlayShow;             ///< "ToolOverlayShow", 0.25 s
    std::shared_ptr<const Timeline> toolOverlayHide;             ///< "ToolOverlayHide", 0.25 s
    std::shared_ptr<Material> btnOverlayMat;      ///< shade over the regular HUD buttons
    std::shared_ptr<Material> btnOverlayToolMat;  ///< shade over the tool buttons
};

/// Scale that makes a 6 x 10.66667 cover fill the visible world, keeping its proportions.
float CoverScale(const ScreenWMetrics& world);

/// The theme picture behind the board, "GameRoot/Background", in the first theme's picture.
Node& AddBackground(Node& gameRoot, const ScreenWMetrics& world);

/// Adds the covers under "GameRoot" (which must exist, as must "Background"), the timelines and
/// the materials. The theme-switch overlay starts up and opaque; the others start hidden. Run it
/// after the effects (for the particle layers) and the HUD (for its tool overlay) are built.
BGRefs BuildOverlayArt(Scene& scene, const ScreenWMetrics& world);

/// Gives "HUDRoot/HUDButtons/HUDOthers/ToolOverlayHUD" (or ".../ToolRoot/ToolOverlayHUD") an
/// invisible sprite over its rectangle that takes the touches meant for what lies under it (undo
/// and restart while a tool is in use); the node starts inactive. Does nothing without the node.
void FillToolOverlayHUD(Scene& scene);

}  // namespace qv
