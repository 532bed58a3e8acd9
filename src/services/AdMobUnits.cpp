/*
 * Wraps one service advert per unit and keeps it loaded. Initialize looks up the ad unit id for
 * the kind and starts the first load; the handlers of each kind then feed load failures and
 * closings back. A failure sets flags that RefreshAd and the provider's search read later. A
 * closed interstitial or rewarded advert is reported to the provider first and then replaced by a
 * new one. Units hold a plain pointer to their provider, which owns them.
 */
#include "services/AdMobUnits.h"

#include <algorithm>
#include <cctype>

#include "services/AdMobProvider.h"

namespace qv {

namespace {

// Ignores case by upper-casing its own copy: "Network error: timeout" matches, "No fill" does not.
// The unsigned char parameter matters, because toupper is undefined for negative values.
bool MentionsNetworkError(std::string message) {
    std::transform(message.begin(), message.end(), message.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return message.find("NETWORK ERROR") != std::string::npos;
}

}  // namespace

AdService& AdMobAbstractAd::Service() const {
    return provider_->Service();
}

void AdMobAbstractAd::Initialize(AdMobProvider& AdProvider, std::string KeyName) {
    provider_ = &AdProvider;
    keyName_ = std::move(KeyName);
    adUnitId_ =
        AdProvider.Config().AdUnitId(Kind() == AdUnitKind::Banner         ? EnumAdType::Banner
                                     : Kind() == AdUnitKind::Interstitial ? EnumAdType::Interstitial
                                                                          : EnumAdType::Reward);
    LoadAd(true);
}

AdRequest AdMobAbstractAd::BuildRequest() const {
    AdRequest r;
    if (provider_->AdBuildType() == EnumAdBuildType::TestDevice) {
        r.TestDevices = provider_->Config().TestDeviceIds;
        return r;
    }
    // The answer is read at every request, so a changed consent applies from the next load.
    if (provider_->AdsConsent() != EnumAdsConsent::Personalised)
        r.Extras = {{"npa", "1"}, {"rdp", "1"}};
    return r;
}

void AdMobAbstractAd::LoadAd(bool FullLoad) {
    if (FullLoad || !ad_) {
        if (ad_) Service().Release(*ad_);
        ad_ = Service().Create(Kind(), adUnitId_, Handlers());
    }
    // Cleared before the load starts, so a failure reported during Load is not wiped out.
    hasNetworkError_ = false;
    hasLoadError_ = false;
    Service().Load(*ad_, BuildRequest());
}

void AdMobAbstractAd::RefreshAd(bool Force) {
    // Force both skips the error check and replaces the advert object; an unforced refresh loads
    // again into the existing one.
    if (hasLoadError_ || Force) LoadAd(Force);
}

void AdMobAbstractAd::DisposeAd() {
    ad_.reset();
}

void AdMobAbstractAd::OnLoadFailed(const std::string& Message) {
    provider_->SetDbgText(LoadPrefix() + Message);
    hasLoadError_ = true;
    if (MentionsNetworkError(Message)) hasNetworkError_ = true;
}

// ---- banner ----

AdHandlers AdMobBanner::Handlers() {
    return {.LoadFailed = [this](const std::string& m) { OnLoadFailed(m); }};
}

void AdMobBanner::LoadAd(bool FullLoad) {
    // Noted before the base call, which creates the advert and would make this false.
    const bool first = !ad_;
    AdMobAbstractAd::LoadAd(FullLoad);
    if (first) Service().Hide(*ad_);  // created hidden: it shows when the policy says so
    if (bannerSizeCompute_ && ad_) {
        bannerSizeCompute_ = false;
        const Vec2 px = Service().BannerPixels(*ad_);
        provider_->BannerSizeReady(px.x, px.y);
    }
}

bool AdMobBanner::ShowAd(EnumRewardType) {
    // Loading need not have finished, but after a failed load the refusal lets the provider report
    // a miss.
    if (!ad_ || hasLoadError_) return false;
    Service().Show(*ad_);
    return true;
}

void AdMobBanner::HideAd() {
    if (ad_) Service().Hide(*ad_);
}

// ---- interstitial ----

AdHandlers AdMobInter::Handlers() {
    return {.LoadFailed = [this](const std::string& m) { OnLoadFailed(m); },
            .Closed =
                [this] {
                    provider_->SetDbgText("Inter Closed: " + keyName_);
                    provider_->InterClosed();
                    LoadAd(true);
                }};
}

bool AdMobInter::CanShow() const {
    return ad_ && Service().IsLoaded(*ad_);
}

bool AdMobInter::ShowAd(EnumRewardType) {
    if (!CanShow()) return false;
    Service().Show(*ad_);
    return true;
}

void AdMobInter::DisposeAd() {
    if (ad_) Service().Release(*ad_);
    ad_.reset();
}

// ---- rewarded ----

AdHandlers AdMobReward::Handlers() {
    // The reward is settled at closing time: RewardEarned only sets the flag, and Closed passes it
    // on with the type given to ShowAd. Closing a Coin500 advert early therefore reports Coin500
    // with false.
    return {.LoadFailed = [this](const std::string& m) { OnLoadFailed(m); },
            .Closed =
                [this] {
                    provider_->SetDbgText("Reward Closed: " + keyName_);
                    provider_->RewardClosed(rewardType_, canReward_);
                    LoadAd(true);
                },
            .RewardEarned = [this] { canReward_ = true; }};
}

bool AdMobReward::CanShow() const {
    return ad_ && Service().IsLoaded(*ad_);
}

bool AdMobReward::ShowAd(EnumRewardType RewardType) {
    // Reset on each attempt, so a reward earned from an earlier advert cannot count for this one.
    canReward_ = false;
    rewardType_ = RewardType;
    if (!CanShow()) return false;
    Service().Show(*ad_);
    return true;
}

}  // namespace qv
