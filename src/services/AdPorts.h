#pragma once
// What the advert controller hands to the rest of the game: the outcome of a rewarded advert
// to the offer that asked for it, the closed interstitial to the score screen, the banner's
// room at the screen's bottom.
// Each stays a do-nothing port until its owner connects it.

#include <string>

#include "engine/core/Idle.h"
#include "services/AdEnums.h"

namespace qv {

/// The out-of-merges (Merge4) and out-of-coins (Coin500) offers.
class AdRewardOffers {
  public:
    virtual ~AdRewardOffers() = default;
    /// The advert was watched to the end: the offer of that kind grants its reward.
    virtual void RewardAnim(EnumRewardType /*Reward*/) {}
    /// No advert could show: the offer of that kind shows the text on its advert strip.
    virtual void ShowAdError(EnumRewardType /*Reward*/, const std::string& /*Msg*/) {}
};

/// Where a closed interstitial leads: the score screen goes and the level's clock restarts.
class AdInterClose {
  public:
    virtual ~AdInterClose() = default;
    virtual void HideScoreScreen() {}
    virtual void ResetPlayTime() {}
};

/// The banner's backdrops came up or were sized: what sits at the screen's bottom moves above.
class AdBannerArea {
  public:
    virtual ~AdBannerArea() = default;
    virtual void BannerAreaChanged() {}
};

struct AdPorts {
    AdRewardOffers* Offers = Idle<AdRewardOffers>();
    AdInterClose* InterClose = Idle<AdInterClose>();
    AdBannerArea* BannerArea = Idle<AdBannerArea>();
};

}  // namespace qv
