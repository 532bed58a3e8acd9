/*
 * Decides when adverts may appear and turns their outcomes into game effects, leaving loading and
 * showing to a provider. Initialize creates and subscribes to the provider; once the ad service
 * has answered, Update queues the three unit-creation stages on the frame loop. Show requests go
 * down through Provider(), and outcomes come back as events that change the game state's counters
 * and call the connected ports. The game state must be bound before those events can arrive.
 */
#include "services/ADSHelper.h"

#include "state/GameState.h"

namespace qv {

ADSHelper::ADSHelper(FrameLoop& loop, const Scene& scene, AdBackdrops backdrops,
                     std::function<std::unique_ptr<IAdProvider>()> makeProvider,
                     std::function<void(const std::string&)> dbgText)
    : loop_(loop),
      scene_(scene),
      backdrops_(backdrops),
      makeProvider_(std::move(makeProvider)),
      dbgText_(std::move(dbgText)) {}

ADSHelper::~ADSHelper() {
    // The queued lambdas hold `this`, so none may stay on the loop after the controller is gone.
    for (int id : scheduled_) loop_.Cancel(id);
}

void ADSHelper::Initialize() {
    canInitAds_ = false;
    if (!providers_.empty()) return;
    std::unique_ptr<IAdProvider> p = makeProvider_();
    // Subscribed before the provider starts, so events raised during its own Initialize are
    // already heard.
    p->Subscribe(AdProviderEvents{
        .InterClosed = [this](IAdProvider&) { OnInterClosed(); },
        .RewardClosed = [this](IAdProvider&, EnumRewardType r,
                               bool can) { OnRewardClosed(r, can); },
        .SetDbgText = [this](IAdProvider&, const std::string& m) { dbgText_(m); },
        .BannerSize = [this](IAdProvider&, float w, float h) { OnBannerSize(w, h); },
        .RewardFailure = [this](IAdProvider&, bool network) { OnRewardFailure(network); }});
    IAdProvider& provider = *p;
    providers_.push_back(std::move(p));
    provider.Initialize(*this);
    currProvider_ = 0;
    initialized_ = true;
    SetProcessing(true);
}

// Acts once per answer: the flag and the processing switch go off before anything is queued. All
// three delays count from this frame, so the stages do not wait for one another.
void ADSHelper::Update(float) {
    if (!canInitAds_) return;
    canInitAds_ = false;
    SetProcessing(false);
    void (IAdProvider::*stages[3])() = {&IAdProvider::InitAds01, &IAdProvider::InitAds02,
                                        &IAdProvider::InitAds03};
    for (int i = 0; i < 3; ++i)
        scheduled_.push_back(
            loop_.After(StageDelays[i], [this, op = stages[i]] { ForEachProvider(op); }));
}

void ADSHelper::ForEachProvider(void (IAdProvider::*op)()) {
    for (auto& p : providers_) ((*p).*op)();
}

void ADSHelper::ScheduleRefresh() {
    // Further misses share the refresh that is already waiting.
    if (refreshingAds_) return;
    refreshingAds_ = true;
    scheduled_.push_back(loop_.After(RefreshDelay, [this] { RefreshAdsDelayed(); }));
}

void ADSHelper::RefreshAdsDelayed() {
    RefreshAds(EnumAdType::All);
    refreshingAds_ = false;
}

void ADSHelper::RefreshAds(EnumAdType) {
    for (auto& p : providers_) p->RefreshAds(EnumAdType::All);
}

void ADSHelper::UpdateGDPRConsent() {
    ForEachProvider(&IAdProvider::UpdateGDPRConsent);
}

void ADSHelper::Dispose() {
    for (auto& p : providers_) {
        // Unsubscribed first, so disposal cannot raise events into the controller.
        p->Unsubscribe();
        p->Dispose();
    }
    providers_.clear();
    currProvider_ = -1;
    initialized_ = false;
}

EnumAdsConsent ADSHelper::AdsConsent() const {
    return state_ ? state_->Data().AdsConsent : EnumAdsConsent::Unknown;
}

bool ADSHelper::CanShowInterAd() const {
    const GameStateData& d = state_->Data();
    // ShowInter counts a skipped level whenever this is false, and a closed interstitial or an
    // earned reward sets the count back to 0. From 0, two leavings are skipped and the third may
    // show an advert.
    return d.CurrLevel >= FirstAdLevel && d.LvlsADSkipped > 1;
}

void ADSHelper::ShowBanner() {
    IAdProvider* p = Provider();
    if (!p || !state_ || state_->Data().OpenLevel < FirstAdLevel) return;
    const bool shown = p->ShowBanner(true);
    // The backdrops come up even when nothing showed: the provider may have noted the request
    // until its banner unit exists.
    for (Node* n : {backdrops_.adBGLight, backdrops_.adBGBlack})
        if (n) n->SetActive(true);
    ports_.BannerArea->BannerAreaChanged();
    if (!shown) ScheduleRefresh();
}

void ADSHelper::OnBannerSize(float PixelsW, float PixelsH) {
    bannerPixelsW_ = PixelsW;
    bannerPixelsH_ = PixelsH;
    Node* light = backdrops_.adBGLight;
    if (!light || !light->rect) return;
    // The backdrops are sized in layout units so that on screen they frame the banner's pixels.
    const Rect onScreen = scene_.ScreenRect(*light);
    if (onScreen.w <= 0 || onScreen.h <= 0) return;
    const Vec2 layout = light->rect->sizeDelta;
    // Layout units per screen pixel, measured before the size changes. A light backdrop of 400
    // units covering 800 pixels gives 0.5, so a banner 640 pixels wide makes it (640 + 20) * 0.5 =
    // 330 units and the black one 325.
    const float perPxW = layout.x / onScreen.w, perPxH = layout.y / onScreen.h;
    light->rect.Edit().sizeDelta = {(PixelsW + 20) * perPxW, (PixelsH + 10) * perPxH};
    if (Node* black = backdrops_.adBGBlack; black && black->rect)
        black->rect.Edit().sizeDelta = {(PixelsW + 10) * perPxW, (PixelsH + 5) * perPxH};
    ports_.BannerArea->BannerAreaChanged();
}

bool ADSHelper::ShowInter() {
    IAdProvider* p = Provider();
    if (!p || !state_) return false;
    if (CanShowInterAd()) {
        const bool shown = p->ShowInter();
        state_->IncrementInterAds(shown);  // reported and saved
        // True leaves the score screen up; OnInterClosed hides it later.
        if (shown) return true;
    } else {
        state_->IncrementLvlsAdsSkipped();
    }
    ScheduleRefresh();
    return false;
}

void ADSHelper::OnInterClosed() {
    state_->SetLvlsAdsSkipped(0);
    ports_.InterClose->ResetPlayTime();
    ports_.InterClose->HideScoreScreen();
    ShowHealth();
}

bool ADSHelper::ShowReward(EnumRewardType Reward) {
    IAdProvider* p = Provider();
    if (!p || !state_) return false;
    // Set before the call, because a failure is raised inside the provider's ShowReward and
    // OnRewardFailure reads it.
    rewardType_ = Reward;
    const bool shown = p->ShowReward(Reward);
    state_->IncrementRewardAds(shown);
    if (!shown) ScheduleRefresh();
    return shown;
}

void ADSHelper::OnRewardFailure(bool NetworkError) {
    const std::string msg(NetworkError ? RewardErrorNoNetwork : RewardErrorCantShow);
    if (rewardType_ == EnumRewardType::Coin500 || rewardType_ == EnumRewardType::Merge4)
        ports_.Offers->ShowAdError(rewardType_, msg);
    ShowHealth();
}

void ADSHelper::OnRewardClosed(EnumRewardType Reward, bool CanReward) {
    ports_.InterClose->ResetPlayTime();
    // An advert that earned nothing leaves the skipped count alone; an earned one also puts off
    // the next interstitial.
    if (CanReward) {
        state_->IncrementRewardAdsCompleted();
        state_->SetLvlsAdsSkipped(0);
        ports_.Offers->RewardAnim(Reward);
    }
    ShowHealth();
}

void ADSHelper::ShowHealth() {
    if (IAdProvider* p = Provider()) dbgText_("Health: " + p->GetHealth());
}

}  // namespace qv
