/*
 * Runs a modal panel from its first fade to its removal. Showing stops board play and starts the
 * show timeline; hiding gives play back at once, but the node stays active until the player
 * reports the hide timeline stopped. Until Initialize has found the node, showing and hiding do
 * nothing.
 */
#include "services/PromptPanel.h"

#include "engine/anim/TimelinePlayer.h"
#include "engine/core/UpperCase.h"
#include "state/GameState.h"

namespace qv {

PromptPanel::PromptPanel(std::string_view PanelName, std::shared_ptr<const Timeline> show,
                         std::shared_ptr<const Timeline> hide)
    : name_(PanelName),
      hideName_(UpperCase(std::string(PanelName) + "Hide")),
      show_(std::move(show)),
      hide_(std::move(hide)) {}

PromptPanel::~PromptPanel() {
    // The handler captures `this`, so it must not stay with the player; the node has to be alive
    // still.
    if (panel_ && stoppedId_) panel_->Player().Unsubscribe(stoppedId_);
}

void PromptPanel::Initialize(Node& hudRoot, GameState& State, PromptPorts Ports) {
    state_ = &State;
    ports_ = Ports;
    panel_ = &hudRoot.Require(name_);
    if (stoppedId_) panel_->Player().Unsubscribe(stoppedId_);
    stoppedId_ = panel_->Player().OnStopped(
        [this](TimelinePlayer&, const std::string& name) { OnStopped(name); });
}

void PromptPanel::ShowPanel() {
    if (!panel_) return;
    ports_.Play->EnablePlay(false);
    panel_->SetAlpha(0);
    panel_->SetActive(true);
    panel_->Player().Play(show_, WrapMode::None);
}

void PromptPanel::Hide() {
    if (!panel_) return;
    ports_.Play->EnablePlay(true);
    panel_->Player().Play(hide_, WrapMode::None);
}

void PromptPanel::OnStopped(const std::string& timelineName) {
    // The show timeline's stop arrives here too. For "PanelRating" only "PANELRATINGHIDE" passes,
    // whatever the case of the timeline's name.
    if (UpperCase(timelineName) != hideName_) return;
    panel_->SetActive(false);
    // The same ending as the gift panel's: the level's hints and tool highlight come now.
    const int lvl = state_->Data().CurrLevel;
    ports_.Tutorial->ShowHelpers(lvl);
    ports_.Tools->HighlightToolButton();
    ports_.Tools->BalloonToolShow(true, lvl);
}

}  // namespace qv
