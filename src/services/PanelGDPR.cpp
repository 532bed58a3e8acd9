/*
 * Records a yes or no in the game state first, then runs the advert callback and hides the prompt.
 */
#include "services/PanelGDPR.h"

#include "engine/core/UpperCase.h"
#include "state/GameState.h"

namespace qv {

void PanelGDPR::OnClick(std::string_view Tag) {
    const std::string tag = UpperCase(Tag);
    if (tag == "BTNGDPRYES") state_->UpdateGDPRConsent(true);
    if (tag == "BTNGDPRNO") state_->UpdateGDPRConsent(false);
    if (updateAdsConsent_) updateAdsConsent_();
    Hide();
}

}  // namespace qv
