#pragma once
// Scene content of the start-up sync message: "HUDRoot/GameSync/SyncPanel" with the label
// "TextGameSync" and its sibling, the busy icon "IconGameSync". Hidden until a start with cloud
// sync on shows it.

#include "engine/scene/Scene.h"

namespace qv {

struct SyncRefs {
    Node* textGameSync = nullptr;  ///< the message label; its grandparent is the group
};

SyncRefs BuildSyncArt(Scene& scene);

}  // namespace qv
