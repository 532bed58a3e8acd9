#pragma once
// Rewarded adverts as the offers see them. An offer asks for an advert of its kind; the advert
// controller answers the offer of that kind, on the main thread: with an error text when no
// advert could show, or with the reward animation when one was watched to the end. Until the
// advert controller is connected, no advert ever shows.

#include <string>
#include <string_view>

#include "services/AdEnums.h"
#include "services/AdPorts.h"

namespace qv {

/// The texts an offer shows when no rewarded advert could show.
inline constexpr std::string_view RewardErrorNoNetwork = "No Network";
inline constexpr std::string_view RewardErrorCantShow = "Can't show Ads. Try again";

/// An offer that grants the reward of one advert kind.
class RewardOffer {
  public:
    virtual ~RewardOffer() = default;
    /// No advert could show: `ErrMsg` flashes on the offer's advert strip; nothing is granted.
    virtual void ShowRewardError(std::string_view ErrMsg) = 0;
    /// The advert was watched to the end: the offer animates and grants its reward.
    virtual void AnimateReward() = 0;
};

/// Shows rewarded adverts.
class RewardAds {
  public:
    virtual ~RewardAds() = default;
    /// Asks for an advert granting `Reward`; false when none showed (the asking offer has then
    /// been told why).
    virtual bool ShowReward(EnumRewardType Reward) = 0;
};

/// A game without an advert service: every request fails and the asking offer says it cannot
/// show.
class NoRewardAds final : public RewardAds {
  public:
    /// `offers` must outlive this.
    explicit NoRewardAds(AdRewardOffers& offers) : offers_(offers) {}
    bool ShowReward(EnumRewardType Reward) override {
        offers_.ShowAdError(Reward, std::string(RewardErrorCantShow));
        return false;
    }

  private:
    AdRewardOffers& offers_;
};

/// The advert controller's outcomes handed to the offer of each kind.
class RewardOfferRouter final : public AdRewardOffers {
  public:
    /// Either offer may be null; they must outlive this.
    RewardOfferRouter(RewardOffer* merge4, RewardOffer* coin500)
        : merge4_(merge4), coin500_(coin500) {}
    void RewardAnim(EnumRewardType Reward) override {
        if (RewardOffer* o = OfferOf(Reward)) o->AnimateReward();
    }
    void ShowAdError(EnumRewardType Reward, const std::string& Msg) override {
        if (RewardOffer* o = OfferOf(Reward)) o->ShowRewardError(Msg);
    }

  private:
    RewardOffer* OfferOf(EnumRewardType Reward) const {
        return Reward == EnumRewardType::Merge4    ? merge4_
               : Reward == EnumRewardType::Coin500 ? coin500_
                                                   : nullptr;
    }
    RewardOffer* merge4_;
    RewardOffer* coin500_;
};

}  // namespace qv
