/*
 * Holds the start back while the cloud copy loads, as a small state machine on action_. Begin
 * enters the fetch state, Update polls the save each frame and turns the outcome into a message
 * through ShowMessage, and after the message time it restores the overlay and continues the start.
 */
#include "shell/GameSyncWait.h"

#include "engine/scene/Label.h"
#include "shell/QVUtils.h"

namespace qv {

namespace {

Node& Group(Node& text) {
    return *text.Parent()->Parent();
}

}  // namespace

GameSyncWait::GameSyncWait(Node& textGameSync, Node& startupOverlay, const CloudSave* front,
                           Steps steps)
    : textGameSync_(textGameSync),
      startupOverlay_(startupOverlay),
      front_(front),
      steps_(std::move(steps)) {}

void GameSyncWait::Begin() {
    startupOverlay_.SetActive(false);
    Group(textGameSync_).SetActive(true);
    if (Node* icon = textGameSync_.Parent()->Find("IconGameSync")) icon->SetActive(true);
    playTime_ = 0;
    action_ = "GAMESYNCFETCH";
}

void GameSyncWait::Update(float dt) {
    if (action_ == "GAMESYNCFETCH") {
        playTime_ += dt;
        // A finished load is looked at before the timeout, so a copy that arrives in the very
        // frame the time runs out still counts.
        if (front_ && front_->Loaded()) {
            if (!front_->LoadStatus()) {
                ShowMessage("Fetching game progress - failed");
            } else if (front_->GameState()) {
                QVUtils::Log("Sync Game - Has cloud data");
                ShowMessage(steps_.ResolveGameState(*front_->GameState())
                                ? "Synching game progress"
                                : "Game progress upto date");
            } else {
                QVUtils::Log("Sync Game - Empty cloud data");
                ShowMessage("Game progress upto date");
            }
        } else if (playTime_ / GameSyncLoadTime >= 1) {
            ShowMessage("Fetching game progress - timed out");
        }
    } else if (action_ == "GAMESYNCMSG") {
        playTime_ += dt;
        if (playTime_ / GameSyncMsgShowTime < 1) return;
        // Cleared before ContinueStart runs, so Action() is already empty when the start goes on.
        action_.clear();
        Group(textGameSync_).SetActive(false);
        startupOverlay_.SetActive(true);
        steps_.ContinueStart();
    }
}

void GameSyncWait::ShowMessage(std::string Msg) {
    gameSyncMsg_ = std::move(Msg);
    if (Node* icon = textGameSync_.Parent()->Find("IconGameSync")) icon->SetActive(false);
    if (textGameSync_.label) textGameSync_.label.Edit().text = gameSyncMsg_;
    // The message gets its own clock; otherwise a long fetch would already have used up its 1.5 s.
    playTime_ = 0;
    action_ = "GAMESYNCMSG";
}

}  // namespace qv
