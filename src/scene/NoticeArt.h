#pragma once
// Scene content of the save notice: a slim strip over the HUD's bottom bar, "HUDRoot/SaveNotice",
// that tells the player their progress is not being kept. It takes no touches, so play goes on
// beneath it. It starts hidden.

#include "engine/scene/Scene.h"

namespace qv {

struct NoticeRefs {
    Node* saveNotice = nullptr;      ///< "HUDRoot/SaveNotice"
    Node* saveNoticeText = nullptr;  ///< its label node "SaveNoticeText"
};

/// Adds the strip; "HUDRoot" must exist.
NoticeRefs BuildNoticeArt(Scene& scene);

}  // namespace qv
