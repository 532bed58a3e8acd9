#pragma once
// Scene content of the entry screen under "HUDRoot/PanelEntry": the game's name, the player's
// total score in a slowly turning hexagon and the button that names the next level.
//
//   PanelRoot/GameName
//   PanelRoot/ScoreGroup/ScoreHex        turns (its own player runs PanelEntryHexAnim)
//   PanelRoot/ScoreGroup/TextScore
//   PanelRoot/BtnPlayNextLevel/TextPlayLevel   tagged "BTNPLAYNEXTLEVEL"

#include <memory>

#include "engine/anim/Timeline.h"
#include "engine/scene/Scene.h"

namespace qv {

struct EntryRefs {
    Node* panelEntry = nullptr;                         ///< built inactive
    std::shared_ptr<const Timeline> panelEntryShow;     ///< "PanelEntryShow"
    std::shared_ptr<const Timeline> panelEntryHide;     ///< "PanelEntryHide"
    std::shared_ptr<const Timeline> panelEntryHexAnim;  ///< one seamless turn, looped
};

/// Adds the screen under "HUDRoot" (which must exist).
EntryRefs BuildEntryArt(Scene& scene);

}  // namespace qv
