#pragma once
// What the consent and rating prompts share: a modal panel over the board that stops board
// play while it shows, fades in and out on its timelines and, once gone, lets the level's
// tutorial hints and tool highlight come as the gift panel does.

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/Timeline.h"
#include "engine/scene/Node.h"
#include "render/BoardPorts.h"

namespace qv {

class GameState;

struct PromptPorts {
    BoardPlay* Play = Idle<BoardPlay>();
    TutorialHelpers* Tutorial = Idle<TutorialHelpers>();
    HudTools* Tools = Idle<HudTools>();
};

class PromptPanel {
  public:
    /// `PanelName` is the panel's node under "HUDRoot" and its timelines' prefix ("PanelGDPR").
    PromptPanel(std::string_view PanelName, std::shared_ptr<const Timeline> show,
                std::shared_ptr<const Timeline> hide);
    virtual ~PromptPanel();
    PromptPanel(const PromptPanel&) = delete;
    PromptPanel& operator=(const PromptPanel&) = delete;

    /// Finds "HUDRoot/<PanelName>" from `hudRoot` and listens to its timelines.
    void Initialize(Node& hudRoot, GameState& State, PromptPorts Ports);
    void ShowPanel();
    void Hide();
    /// A button of the panel, by its tag in any case.
    virtual void OnClick(std::string_view Tag) = 0;
    bool IsShown() const { return panel_ && panel_->Active(); }

  protected:
    GameState* state_ = nullptr;

  private:
    void OnStopped(const std::string& timelineName);

    std::string name_;
    std::string hideName_;  // upper case: the stopped event's name
    std::shared_ptr<const Timeline> show_, hide_;
    Node* panel_ = nullptr;
    int stoppedId_ = 0;
    PromptPorts ports_;
};

}  // namespace qv
