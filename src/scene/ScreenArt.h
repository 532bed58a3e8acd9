#pragma once
// Pieces the screens around the board share: a screen root over the HUD with its fade-in and
// fade-out timelines, a raised button in the theme's button colours, and the game's title.

#include <memory>
#include <string>

#include "engine/anim/Timeline.h"
#include "engine/scene/Scene.h"

namespace qv {

struct ScreenArt {
    static constexpr int Order = 30;       ///< the screens draw over the HUD and the score screen
    static constexpr int ModalOrder = 60;  ///< settings draws over every other screen
};

/// "HUDRoot/<name>": fills the canvas, has an opacity group and a player; built inactive.
Node& ScreenRoot(Scene& scene, const std::string& name);

/// Fades the screen's opacity group from `from` to `to` while its `scaled` child scales
/// from `scaleFrom` to `scaleTo` (no scale track when they are equal), over `seconds`.
std::shared_ptr<Timeline> ScreenFade(std::string name, float from, float to, float scaleFrom,
                                     float scaleTo, float seconds,
                                     std::string scaled = "PanelRoot");

/// A raised rounded button tagged `tag` with a caption child named `captionName`; its skin,
/// side and caption take the themed button materials.
Node& ScreenButton(Scene& scene, Node& parent, const std::string& name, const std::string& tag,
                   Vec2 pos, Vec2 size, const std::string& caption, const std::string& captionName,
                   float fontSize, int order = ScreenArt::Order);

/// The game's name in the two themed title colours, centred at `pos`.
Node& GameTitle(Scene& scene, Node& parent, Vec2 pos, float fontSize);

}  // namespace qv
