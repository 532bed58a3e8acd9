#pragma once
// The start with cloud sync on: the sync message comes up while the cloud copy is fetched (at
// most 15 s), tells the outcome for 1.5 s, and then the start goes on as without sync.

#include <functional>
#include <string>

#include "engine/scene/Node.h"
#include "services/CloudSave.h"

namespace qv {

class GameSyncWait {
  public:
    static constexpr float GameSyncLoadTime = 15.0f;    ///< seconds
    static constexpr float GameSyncMsgShowTime = 1.5f;  ///< seconds

    struct Steps {
        /// Chooses between the local record and the cloud one; true when the cloud one was taken.
        std::function<bool(const GameStateData& CloudData)> ResolveGameState;
        /// The start as it goes without sync (entry screen or board).
        std::function<void()> ContinueStart;
    };

    /// `textGameSync` has the busy icon "IconGameSync" beside it and the group as grandparent;
    /// `front` is null when the build has no saved-games service (the wait then times out).
    GameSyncWait(Node& textGameSync, Node& startupOverlay, const CloudSave* front, Steps steps);

    /// Hides the start-up overlay and shows the sync message group.
    void Begin();
    /// Each frame while Action() is not empty.
    void Update(float dt);
    /// "GAMESYNCFETCH", "GAMESYNCMSG" or empty.
    const std::string& Action() const { return action_; }
    const std::string& Message() const { return gameSyncMsg_; }

  private:
    void ShowMessage(std::string Msg);

    Node& textGameSync_;
    Node& startupOverlay_;
    const CloudSave* front_;
    Steps steps_;
    std::string action_;
    float playTime_ = 0;
    std::string gameSyncMsg_;
};

}  // namespace qv
