#pragma once
// The advert provider: it talks to the ad service, creates the units in three stages, chooses
// the unit to show, passes the consent to the mediation partners and raises the outcome events.
// Every call into the ad service is guarded: an exception is logged, reported and counts as
// not done.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/AdEnums.h"
#include "services/AdMobUnits.h"
#include "services/AdService.h"
#include "services/Analytics.h"
#include "services/ServiceConfig.h"

namespace qv {

class ADSHelper;
class IAdProvider;

/// The provider's five events; each passes the provider first. Unset: nobody listens.
struct AdProviderEvents {
    std::function<void(IAdProvider&)> InterClosed;
    std::function<void(IAdProvider&, EnumRewardType, bool CanReward)> RewardClosed;
    std::function<void(IAdProvider&, const std::string& Msg)> SetDbgText;
    std::function<void(IAdProvider&, float PixelsW, float PixelsH)> BannerSize;
    std::function<void(IAdProvider&, bool NetworkError)> RewardFailure;
};

class IAdProvider {
  public:
    virtual ~IAdProvider() = default;
    virtual const std::string& AppId() const = 0;
    virtual EnumAdBuildType AdBuildType() const = 0;
    virtual EnumAdsConsent AdsConsent() const = 0;
    virtual const std::string& DeviceId() const = 0;
    virtual void Initialize(ADSHelper& Helper) = 0;
    virtual void UpdateGDPRConsent() = 0;
    virtual void InitAds01() = 0;
    virtual void InitAds02() = 0;
    virtual void InitAds03() = 0;
    virtual bool ShowBanner(bool Show) = 0;
    virtual bool ShowInter() = 0;
    virtual bool ShowReward(EnumRewardType RewardType) = 0;
    virtual void InterClosed() = 0;
    virtual void RewardClosed(EnumRewardType RewardType, bool CanReward) = 0;
    virtual void SetDbgText(const std::string& TextMsg) = 0;
    virtual void BannerSizeReady(float PixelsW, float PixelsH) = 0;
    virtual void RefreshAds(EnumAdType AdType) = 0;
    virtual std::string GetHealth() const = 0;
    virtual void Dispose() = 0;
    virtual void Subscribe(AdProviderEvents Events) = 0;
    virtual void Unsubscribe() = 0;
};

class AdMobProvider final : public IAdProvider {
  public:
    /// The service, configuration and crash sink must outlive the provider; `consent` reads the
    /// game state's answer at each request.
    AdMobProvider(AdService& service, const ServiceConfig& config, Analytics& analytics,
                  std::function<EnumAdsConsent()> consent);
    ~AdMobProvider() override;

    const std::string& AppId() const override { return appId_; }
    EnumAdBuildType AdBuildType() const override { return config_.AdBuildType; }
    EnumAdsConsent AdsConsent() const override { return consent_(); }
    const std::string& DeviceId() const override { return deviceId_; }
    void Initialize(ADSHelper& Helper) override;
    void UpdateGDPRConsent() override;
    void InitAds01() override;
    void InitAds02() override;
    void InitAds03() override;
    bool ShowBanner(bool Show) override;
    bool ShowInter() override;
    bool ShowReward(EnumRewardType RewardType) override;
    void InterClosed() override;
    void RewardClosed(EnumRewardType RewardType, bool CanReward) override;
    void SetDbgText(const std::string& TextMsg) override;
    void BannerSizeReady(float PixelsW, float PixelsH) override;
    void RefreshAds(EnumAdType AdType) override;
    std::string GetHealth() const override;
    void Dispose() override;
    void Subscribe(AdProviderEvents Events) override { events_ = std::move(Events); }
    void Unsubscribe() override { events_ = {}; }

    AdService& Service() const { return service_; }
    const ServiceConfig& Config() const { return config_; }
    bool StageDone(int Stage) const { return stages_[Stage - 1]; }

  private:
    struct Kind {
        std::vector<std::unique_ptr<IAdlet>> units;
        int current = -1;
        int next = 0;
    };
    template <class Unit>
    void AddUnit(Kind& kind, const char* KeyName, const char* LogLine);
    /// Stage N; false when it was done already or failed.
    void InitStage(int N);
    /// Tries the kind's units from its next index; the result is whether one showed.
    bool ShowFrom(Kind& kind, bool Advance, EnumRewardType RewardType, bool* NetworkError);
    /// Runs `fn`; an exception is logged with `Prefix` and reported at `Location`.
    bool Guard(const char* Prefix, const char* Location, const std::function<void()>& fn);
    static std::string Health(const Kind& kind);

    AdService& service_;
    const ServiceConfig& config_;
    Analytics& analytics_;
    std::function<EnumAdsConsent()> consent_;
    ADSHelper* controller_ = nullptr;
    std::string appId_, deviceId_;
    Kind banners_, inters_, rewards_;
    bool stages_[3] = {false, false, false};
    bool bannerShowPending_ = false;
    AdProviderEvents events_;
};

}  // namespace qv
