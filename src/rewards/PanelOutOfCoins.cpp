/*
 * Maps the two button tags, in any letter case, to the advert request or the hide; the coins are
 * passed on only in Grant, once the reward's flight has ended.
 */
#include "rewards/PanelOutOfCoins.h"

#include "engine/core/UpperCase.h"

namespace qv {

PanelOutOfCoins::PanelOutOfCoins(Scene& scene, OfferArtRefs art,
                                 std::function<void(int Coins)> giftCoins)
    : RewardOfferPanel(scene, std::move(art), EnumRewardType::Coin500),
      giftCoins_(std::move(giftCoins)) {}

void PanelOutOfCoins::OnClick(std::string_view tag) {
    const std::string name = UpperCase(tag);
    if (name == "BTNOOCCOINAD") {
        AskForAdvert();
    } else if (name == "BTNOOCCLOSE") {
        Hide();
    }
}

void PanelOutOfCoins::Grant() {
    if (giftCoins_) giftCoins_(RewardCoins);
}

}  // namespace qv
