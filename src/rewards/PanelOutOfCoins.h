#pragma once
// The out-of-coins offer: opened by a tool, undo or the bulb the player cannot pay for. It
// offers 500 coins for a rewarded advert; the coins fly into the counter through the HUD.

#include <functional>
#include <string_view>

#include "rewards/RewardOfferPanel.h"
#include "tutorial/HelperPorts.h"

namespace qv {

class PanelOutOfCoins final : public RewardOfferPanel, public OutOfCoinsOffer {
  public:
    static constexpr int RewardCoins = 500;

    /// `giftCoins` is the HUD's gift-items animation for coins: it credits, saves, flies them.
    PanelOutOfCoins(Scene& scene, OfferArtRefs art, std::function<void(int Coins)> giftCoins);

    void Show() override { ShowPanel(); }
    /// "BTNOOCCOINAD", "BTNOOCCLOSE".
    void OnClick(std::string_view tag);

  private:
    void Grant() override;

    std::function<void(int)> giftCoins_;
};

}  // namespace qv
