/*
 * Creates the advert units in stages, picks which one to show and passes their outcomes on as
 * events. Initialize hands consent to the mediation partners and starts the service, whose answer
 * goes back to the ADSHelper; that in turn calls InitAds01 to InitAds03. Each kind of advert keeps
 * its units with a current and a next index, and ShowFrom walks them in a ring. Units report
 * closings, sizes and messages through the provider, which forwards them to the subscriber if
 * there is one.
 */
#include "services/AdMobProvider.h"

#include <exception>

#include "services/ADSHelper.h"
#include "shell/QVUtils.h"

namespace qv {

AdMobProvider::AdMobProvider(AdService& service, const ServiceConfig& config, Analytics& analytics,
                             std::function<EnumAdsConsent()> consent)
    : service_(service), config_(config), analytics_(analytics), consent_(std::move(consent)) {}

AdMobProvider::~AdMobProvider() = default;

// Catches std::exception and its subclasses; anything else passes through. Callers hand results
// out through captured variables that start as false, so a call cut short by an exception reads as
// not shown.
bool AdMobProvider::Guard(const char* Prefix, const char* Location,
                          const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        QVUtils::Log(std::string(Prefix) + e.what());
        analytics_.LogException(Location, e.what());
        return false;
    }
}

void AdMobProvider::Initialize(ADSHelper& Helper) {
    Guard("Initialize Error: ", "AdMobProvider.Initialize", [&] {
        controller_ = &Helper;
        appId_ = config_.AppId;
        deviceId_ = config_.TestDeviceIds.empty() ? std::string() : config_.TestDeviceIds.front();
        // No unit has shown yet, and the first search starts at unit 0.
        for (Kind* k : {&banners_, &inters_, &rewards_}) k->current = -1, k->next = 0;
        for (bool& done : stages_) done = false;
        bannerShowPending_ = false;
        if (config_.AdBuildType == EnumAdBuildType::TestDevice)
            service_.SetPartnerOption("AdColony", "test_mode", "true");
        QVUtils::Log("Before Initialize Ads: " + std::string(stages_[0] ? "True" : "False"));
        // Consent goes to the partners before the service starts, so they already have it when it
        // comes up.
        UpdateGDPRConsent();
        service_.Initialize([this] {
            QVUtils::Log("OnInitAds: ADSHelper.OnInitAds");
            if (controller_) controller_->OnInitAds();
        });
    });
}

// Each partner takes the answer in its own form, and Chartboost's is inverted because it asks
// whether to restrict. NonPersonalised sends "0" to AdColony and Tapjoy, "2" to Vungle, "true" to
// Chartboost and "false" to the others.
void AdMobProvider::UpdateGDPRConsent() {
    // Unknown counts as not personalised.
    const bool yes = consent_() == EnumAdsConsent::Personalised;
    const char* flag = yes ? "true" : "false";
    const char* digit = yes ? "1" : "0";
    service_.SetPartnerOption("AdColony", "gdpr_consent_string", digit);
    service_.SetPartnerOption("AdColony", "gdpr_required", "true");
    service_.SetPartnerOption("Vungle", "consent_status", yes ? "1" : "2");
    service_.SetPartnerOption("Chartboost", "restrict_data_collection", yes ? "false" : "true");
    for (const char* network : {"ironSource", "myTarget", "AppLovin"})
        service_.SetPartnerOption(network, "consent", flag);
    service_.SetPartnerOption("Tapjoy", "user_consent", digit);
    service_.SetPartnerOption("UnityAds", "gdpr.consent", flag);
}

template <class Unit>
void AdMobProvider::AddUnit(Kind& kind, const char* KeyName, const char* LogLine) {
    QVUtils::Log(LogLine);
    auto unit = std::make_unique<Unit>();
    // The reference stays valid after the move, since only ownership of the heap object changes
    // hands. The unit is in the list before it starts loading.
    IAdlet& ref = *unit;
    kind.units.push_back(std::move(unit));
    ref.Initialize(*this, KeyName);
}

// N counts from 1. Spreading the units over three stages keeps their first loads from all starting
// together; a stage already done only writes its debug line.
void AdMobProvider::InitStage(int N) {
    static const char* const Prefixes[] = {
        "Initialize Error 01: ", "Initialize Error 02: ", "Initialize Error 03: "};
    static const char* const Locations[] = {"AdMobProvider.InitAds01", "AdMobProvider.InitAds02",
                                            "AdMobProvider.InitAds03"};
    bool& done = stages_[N - 1];
    SetDbgText("Initialize Ads 0" + std::to_string(N) + ": " + (done ? "True" : "False"));
    if (done) return;
    Guard(Prefixes[N - 1], Locations[N - 1], [&] {
        if (N == 1) {
            AddUnit<AdMobBanner>(banners_, "Banner1", "Initializing Banner Ads");
            // A banner asked for before this unit existed is shown now. It need not have finished
            // loading, as AdMobBanner::ShowAd refuses only after a failed load.
            if (bannerShowPending_) {
                bannerShowPending_ = false;
                ShowBanner(true);
            }
            AddUnit<AdMobInter>(inters_, "Inter1", "Initializing Interstitial Ads 1/2");
            AddUnit<AdMobReward>(rewards_, "Reward1", "Initializing Reward Ads 1/3");
        } else if (N == 2) {
            AddUnit<AdMobInter>(inters_, "Inter2", "Initializing Interstitial Ads 2/2");
            AddUnit<AdMobReward>(rewards_, "Reward2", "Initializing Reward Ads 2/3");
        } else {
            AddUnit<AdMobReward>(rewards_, "Reward3", "Initializing Reward Ads 3/3");
        }
        done = true;
    });
}

void AdMobProvider::InitAds01() {
    InitStage(1);
}
void AdMobProvider::InitAds02() {
    InitStage(2);
}
void AdMobProvider::InitAds03() {
    InitStage(3);
}

// Tries each unit at most once, starting at `next`. With three units and next = 2, a miss on unit
// 2 wraps next to (2 + 1) % 3 = 0; if unit 0 then shows, current becomes 0 and, with Advance, next
// becomes 1. When all miss, next is back where it began. With no units the loop never runs, so the
// modulo never sees zero.
bool AdMobProvider::ShowFrom(Kind& kind, bool Advance, EnumRewardType RewardType,
                             bool* NetworkError) {
    const int count = static_cast<int>(kind.units.size());
    for (int tries = 0; tries < count; ++tries) {
        const int at = kind.next;
        IAdlet& unit = *kind.units[static_cast<std::size_t>(at)];
        bool shown = false;
        // Caught per unit, so one that throws counts as a miss and the search goes on; the
        // caller's Guard would end it.
        try {
            shown = unit.ShowAd(RewardType);
        } catch (const std::exception& e) {
            QVUtils::Log(std::string("ShowAd Error: ") + e.what());
            analytics_.LogException(&kind == &inters_    ? "AdMobProvider.ShowInter"
                                    : &kind == &rewards_ ? "AdMobProvider.ShowReward"
                                                         : "AdMobProvider.ShowBannerEx",
                                    e.what());
        }
        // One unit with a network error is enough to set this, whatever the others report.
        if (NetworkError && unit.HasNetworkError()) *NetworkError = true;
        if (shown) {
            kind.current = at;
            // Interstitials and rewarded adverts alternate; the banner stays the same one.
            if (Advance) kind.next = (at + 1) % count;
            return true;
        }
        kind.next = (at + 1) % count;
    }
    return false;
}

bool AdMobProvider::ShowBanner(bool Show) {
    if (!Show) {
        Guard("HideBanner Error: ", "AdMobProvider.HideBannerEx", [&] {
            if (banners_.current >= 0)
                banners_.units[static_cast<std::size_t>(banners_.current)]->HideAd();
        });
        return true;
    }
    // Stage 1 has not made the banner yet: the request is remembered and reported as a miss.
    if (banners_.units.empty()) {
        bannerShowPending_ = true;
        return false;
    }
    bool shown = false;
    Guard("ShowBanner Error: ", "AdMobProvider.ShowBannerEx",
          [&] { shown = ShowFrom(banners_, false, EnumRewardType::None, nullptr); });
    return shown;
}

bool AdMobProvider::ShowInter() {
    bool shown = false;
    Guard("ShowInter Error: ", "AdMobProvider.ShowInter",
          [&] { shown = ShowFrom(inters_, true, EnumRewardType::None, nullptr); });
    return shown;
}

bool AdMobProvider::ShowReward(EnumRewardType RewardType) {
    bool shown = false, networkError = false;
    Guard("ShowReward Error: ", "AdMobProvider.ShowReward",
          [&] { shown = ShowFrom(rewards_, true, RewardType, &networkError); });
    // Raised before returning, so the offer has its message by the time the caller sees false.
    // With no units yet, networkError is still false.
    if (!shown && events_.RewardFailure) events_.RewardFailure(*this, networkError);
    return shown;
}

// The units call this and the three forwarders below; after Unsubscribe the handlers are empty and
// the calls end here.
void AdMobProvider::InterClosed() {
    if (events_.InterClosed) events_.InterClosed(*this);
}

void AdMobProvider::RewardClosed(EnumRewardType RewardType, bool CanReward) {
    if (events_.RewardClosed) events_.RewardClosed(*this, RewardType, CanReward);
}

void AdMobProvider::SetDbgText(const std::string& TextMsg) {
    if (events_.SetDbgText) events_.SetDbgText(*this, TextMsg);
}

void AdMobProvider::BannerSizeReady(float PixelsW, float PixelsH) {
    if (events_.BannerSize) events_.BannerSize(*this, PixelsW, PixelsH);
}

void AdMobProvider::RefreshAds(EnumAdType AdType) {
    Guard("RefreshAds Error: ", "AdMobProvider.RefreshAds", [&] {
        // Before the stages ran (the service never answered), the first refresh makes stage 1.
        if (!stages_[0]) return InitAds01();
        // Passing false reloads just the units whose last load failed; loaded or loading ones are
        // left alone.
        const bool all = AdType == EnumAdType::All;
        if (all || AdType == EnumAdType::Banner)
            for (auto& u : banners_.units) u->RefreshAd(false);
        if (all || AdType == EnumAdType::Interstitial)
            for (auto& u : inters_.units) u->RefreshAd(false);
        if (all || AdType == EnumAdType::Reward)
            for (auto& u : rewards_.units) u->RefreshAd(false);
    });
}

// Lists whether each unit can show, then the index last shown: two interstitials with the first
// ready and none shown yet give "[True, False]-1".
std::string AdMobProvider::Health(const Kind& kind) {
    std::string out;
    for (const auto& u : kind.units) {
        if (!out.empty()) out += ", ";
        out += u->CanShow() ? "True" : "False";
    }
    return "[" + out + "]" + std::to_string(kind.current);
}

std::string AdMobProvider::GetHealth() const {
    return "I" + Health(inters_) + ", R" + Health(rewards_);
}

void AdMobProvider::Dispose() {
    for (Kind* k : {&banners_, &inters_, &rewards_}) {
        for (auto& u : k->units) u->DisposeAd();
        k->units.clear();
    }
}

}  // namespace qv
