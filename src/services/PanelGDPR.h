#pragma once
// The consent prompt: may adverts be personalised? The answer is stored, reported and passed
// to the advert partners at once.

#include <functional>

#include "render/BoardPorts.h"
#include "services/PromptPanel.h"

namespace qv {

class PanelGDPR final : public PromptPanel, public ConsentPrompt {
  public:
    /// `updateAdsConsent` is the advert controller's UpdateGDPRConsent.
    PanelGDPR(std::shared_ptr<const Timeline> show, std::shared_ptr<const Timeline> hide,
              std::function<void()> updateAdsConsent)
        : PromptPanel("PanelGDPR", std::move(show), std::move(hide)),
          updateAdsConsent_(std::move(updateAdsConsent)) {}

    void Show() override { ShowPanel(); }
    /// "BTNGDPRYES" or "BTNGDPRNO"; any tag passes the consent on and hides the prompt.
    void OnClick(std::string_view Tag) override;

  private:
    std::function<void()> updateAdsConsent_;
};

}  // namespace qv
