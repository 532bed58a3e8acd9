#pragma once
// The ad units the provider owns: a banner, interstitials and rewarded adverts, each one ad
// object of the ad service under a key name ("Banner1", "Inter2", "Reward3").

#include <optional>
#include <string>

#include "services/AdEnums.h"
#include "services/AdService.h"

namespace qv {

class AdMobProvider;

class IAdlet {
  public:
    virtual ~IAdlet() = default;
    virtual const std::string& KeyName() const = 0;
    virtual bool CanShow() const = 0;
    virtual bool HasNetworkError() const = 0;
    virtual void Initialize(AdMobProvider& AdProvider, std::string KeyName) = 0;
    virtual void LoadAd(bool FullLoad) = 0;
    virtual void RefreshAd(bool Force) = 0;
    virtual void DisposeAd() = 0;
    virtual bool ShowAd(EnumRewardType RewardType) = 0;
    virtual void HideAd() = 0;
};

/// What the three units share: the key, the unit identifier, the load errors and the request.
class AdMobAbstractAd : public IAdlet {
  public:
    const std::string& KeyName() const override { return keyName_; }
    bool HasNetworkError() const override { return hasNetworkError_; }
    bool HasLoadError() const { return hasLoadError_; }
    const std::string& AdUnitId() const { return adUnitId_; }
    void Initialize(AdMobProvider& AdProvider, std::string KeyName) override;
    void LoadAd(bool FullLoad) override;
    void RefreshAd(bool Force) override;
    void DisposeAd() override;
    void HideAd() override {}

  protected:
    virtual AdUnitKind Kind() const = 0;
    /// "Banner Load: ", "Inter Load: ", "Reward Load: "
    virtual const char* LoadPrefix() const = 0;
    virtual AdHandlers Handlers() = 0;
    /// Test devices in build mode TestDevice; else "npa"/"rdp" unless the consent is personalised.
    AdRequest BuildRequest() const;
    void OnLoadFailed(const std::string& Message);
    AdService& Service() const;

    AdMobProvider* provider_ = nullptr;
    std::string keyName_;
    bool hasNetworkError_ = false;
    bool hasLoadError_ = false;
    std::string adUnitId_;
    std::optional<AdService::AdId> ad_;
};

class AdMobBanner final : public AdMobAbstractAd {
  public:
    bool CanShow() const override { return true; }
    void LoadAd(bool FullLoad) override;
    bool ShowAd(EnumRewardType RewardType) override;
    void HideAd() override;

  private:
    AdUnitKind Kind() const override { return AdUnitKind::Banner; }
    const char* LoadPrefix() const override { return "Banner Load: "; }
    AdHandlers Handlers() override;
    bool bannerSizeCompute_ = true;
};

class AdMobInter final : public AdMobAbstractAd {
  public:
    bool CanShow() const override;
    bool ShowAd(EnumRewardType RewardType) override;
    void DisposeAd() override;

  private:
    AdUnitKind Kind() const override { return AdUnitKind::Interstitial; }
    const char* LoadPrefix() const override { return "Inter Load: "; }
    AdHandlers Handlers() override;
};

class AdMobReward final : public AdMobAbstractAd {
  public:
    bool CanShow() const override;
    bool ShowAd(EnumRewardType RewardType) override;

  private:
    AdUnitKind Kind() const override { return AdUnitKind::Rewarded; }
    const char* LoadPrefix() const override { return "Reward Load: "; }
    AdHandlers Handlers() override;
    bool canReward_ = false;
    EnumRewardType rewardType_ = EnumRewardType::None;
};

}  // namespace qv
