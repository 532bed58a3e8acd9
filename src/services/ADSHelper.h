#pragma once
// The advert controller: when a banner or interstitial may appear, what a watched rewarded
// advert grants, the counters it keeps and what the player is told when no advert can show.
// It drives its providers (one: AdMobProvider) and stages their set-up on the frame loop.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Controller.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "screens/ScorePorts.h"
#include "services/AdEnums.h"
#include "services/AdMobProvider.h"
#include "services/AdPorts.h"
#include "services/RewardAds.h"

namespace qv {

class GameState;

/// The two backdrops behind the banner; either may be absent.
struct AdBackdrops {
    Node* adBGLight = nullptr;
    Node* adBGBlack = nullptr;
};

class ADSHelper final : public Controller, public ScoreAdverts, public RewardAds {
  public:
    static constexpr int FirstAdLevel = 16;       ///< banner by open level, interstitial by current
    static constexpr double RefreshDelay = 10.0;  ///< seconds before a refresh after a miss
    static constexpr double StageDelays[3] = {0.1, 10.1, 20.1};

    /// `makeProvider` creates the provider at Initialize; `dbgText` is the debug label.
    ADSHelper(FrameLoop& loop, const Scene& scene, AdBackdrops backdrops,
              std::function<std::unique_ptr<IAdProvider>()> makeProvider,
              std::function<void(const std::string&)> dbgText);
    ~ADSHelper() override;

    void Connect(AdPorts ports) { ports_ = ports; }
    /// Binds the game state.
    void PreInitialize(GameState& State) { state_ = &State; }
    /// Creates the provider once, listens to it and starts it; then waits for the service.
    void Initialize() override;
    /// Once the service has answered: the three creation stages go on the frame loop.
    void Update(float dt) override;
    /// The service's completion: only noted, the next frame acts on it.
    void OnInitAds() { canInitAds_ = true; }

    /// From open level 16: the banner and its backdrops.
    void ShowBanner() override;
    /// Leaving the score screen: true when an interstitial is on screen now.
    bool ShowInter() override;
    /// The offers' advert buttons: false when none showed (the offer was told why).
    bool ShowReward(EnumRewardType Reward) override;
    void RefreshAds() override { RefreshAds(EnumAdType::All); }
    /// Always refreshes every kind.
    void RefreshAds(EnumAdType AdType);
    void UpdateGDPRConsent();
    void Dispose();

    bool CanShowInterAd() const;
    EnumAdsConsent AdsConsent() const;
    bool Initialized() const { return initialized_; }
    bool RefreshingAds() const { return refreshingAds_; }
    Vec2 BannerPixels() const { return {bannerPixelsW_, bannerPixelsH_}; }
    IAdProvider* Provider() const { return providers_.empty() ? nullptr : providers_[0].get(); }

  private:
    void RefreshAdsDelayed();
    void ScheduleRefresh();
    void ShowHealth();
    void OnInterClosed();
    void OnRewardClosed(EnumRewardType Reward, bool CanReward);
    void OnRewardFailure(bool NetworkError);
    void OnBannerSize(float PixelsW, float PixelsH);
    void ForEachProvider(void (IAdProvider::*op)());

    FrameLoop& loop_;
    const Scene& scene_;
    AdBackdrops backdrops_;
    std::function<std::unique_ptr<IAdProvider>()> makeProvider_;
    std::function<void(const std::string&)> dbgText_;
    AdPorts ports_;
    GameState* state_ = nullptr;
    std::vector<std::unique_ptr<IAdProvider>> providers_;
    int currProvider_ = -1;
    EnumRewardType rewardType_ = EnumRewardType::None;
    float bannerPixelsW_ = 0, bannerPixelsH_ = 0;
    bool canInitAds_ = false;
    bool refreshingAds_ = false;
    bool initialized_ = false;
    std::vector<int> scheduled_;  // the staged calls, cancelled when the controller goes
};

}  // namespace qv
