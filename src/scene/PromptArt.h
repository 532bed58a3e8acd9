#pragma once
// Scene content of the two one-question prompts over the board: "HUDRoot/PanelGDPR" (advert
// consent, buttons "BTNGDPRYES" and "BTNGDPRNO") and "HUDRoot/PanelRating" (rate the game,
// "BTNRATENOW" and "BTNRATELATER"), each with its show and hide timelines. Hidden at first.

#include <memory>

#include "engine/anim/Timeline.h"
#include "engine/scene/Scene.h"

namespace qv {

struct PromptArtRefs {
    std::shared_ptr<const Timeline> panelGDPRShow, panelGDPRHide;      ///< "PanelGDPRShow" ...
    std::shared_ptr<const Timeline> panelRatingShow, panelRatingHide;  ///< "PanelRatingShow" ...
};

PromptArtRefs BuildPromptArt(Scene& scene);

}  // namespace qv
