#pragma once
// The rating prompt: rate the game on its store page now, or later. Only an https address is
// ever opened; any other configured address is refused with a log line.

#include <string>

#include "engine/Device.h"
#include "render/BoardPorts.h"
#include "services/Analytics.h"
#include "services/PromptPanel.h"

namespace qv {

class PanelRating final : public PromptPanel, public RatingPrompt {
  public:
    /// The device, analytics and address must outlive the panel.
    PanelRating(std::shared_ptr<const Timeline> show, std::shared_ptr<const Timeline> hide,
                DeviceServices& device, Analytics& analytics, std::string storePage)
        : PromptPanel("PanelRating", std::move(show), std::move(hide)),
          device_(device),
          analytics_(analytics),
          storePage_(std::move(storePage)) {}

    void Show() override { ShowPanel(); }
    /// "BTNRATENOW" opens the store page and ends the prompts; "BTNRATELATER" only answers;
    /// every tag hides the prompt.
    void OnClick(std::string_view Tag) override;

    /// "https://" followed by a host, and nothing that could end the address early.
    static bool IsHttpsAddress(std::string_view Address);

  private:
    void ShowAppPage();

    DeviceServices& device_;
    Analytics& analytics_;
    std::string storePage_;
};

}  // namespace qv
