#pragma once
// Scene content of the settings screen under "HUDRoot/PanelSettings": a dimmed backdrop, a box
// with four switch rows (music, sound, cloud sync, personalised adverts), the reset row that is
// held down for six seconds, and the close button.
//
//   ContentRoot/Box/VGroup/Row<Name>/{Strip/TextLabel, Btn<Name>/{Icon, IconOff}}
//   ContentRoot/Box/VGroup/ResetGameProgress/Strip/{TextLabel, TextLabelEx}
//   ContentRoot/Box/BtnCloseSettings/TextCaption     tagged "BTNCLOSESETTINGS"

#include <memory>

#include "engine/anim/Timeline.h"
#include "engine/scene/Scene.h"

namespace qv {

struct SettingsRefs {
    Node* panelSettings = nullptr;    ///< built inactive
    Node* btnMusic = nullptr;         ///< tagged "BTNMUSIC"
    Node* btnSound = nullptr;         ///< "BTNSOUND"
    Node* btnSyncProgress = nullptr;  ///< "BTNSYNCPROGRESS"
    Node* btnGDPRConsent = nullptr;   ///< "BTNGDPRCONSENT"
    Node* btnClose = nullptr;         ///< "BTNCLOSESETTINGS"
    std::shared_ptr<const Timeline> panelSettingsShow, panelSettingsHide;
    /// On the reset row's own player: the hint after a hold that was too short.
    std::shared_ptr<const Timeline> resetHint;
};

/// Adds the screen under "HUDRoot" (which must exist).
SettingsRefs BuildSettingsArt(Scene& scene);

}  // namespace qv
