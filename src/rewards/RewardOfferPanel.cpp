/*
 * Drives an offer card through its show and hide timelines and flies the reward icon. ShowPanel
 * and Hide start a timeline, and OnStopped finishes the step by matching its name. AnimateReward
 * arms the flight, which Update advances and ends with the derived panel's Grant. Without Connect
 * no timeline end is heard, and a hidden card would stay active.
 */
#include "rewards/RewardOfferPanel.h"

#include <algorithm>

#include "engine/anim/TimelinePlayer.h"
#include "engine/core/UpperCase.h"
#include "rewards/WorldCentre.h"

namespace qv {

namespace {

// The clamp keeps a curve that overshoots 0 to 1 from carrying the icon past either end.
float Blend(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

RewardOfferPanel::RewardOfferPanel(Scene& scene, OfferArtRefs art, EnumRewardType kind)
    : scene_(scene), art_(std::move(art)), kind_(kind) {
    errorLabel_ = &art_.adStrip->Require("Strip/TextLabelEx");
    showName_ = UpperCase(art_.show->name);
    hideName_ = UpperCase(art_.hide->name);
}

RewardOfferPanel::~RewardOfferPanel() {
    if (stoppedId_) art_.panel->Player().Unsubscribe(stoppedId_);
}

void RewardOfferPanel::Connect(OfferPorts ports) {
    ports_ = std::move(ports);
    if (stoppedId_) art_.panel->Player().Unsubscribe(stoppedId_);
    stoppedId_ = art_.panel->Player().OnStopped(
        [this](TimelinePlayer&, const std::string& name) { OnStopped(name); });
}

// A card on its way out may be shown again; one already open is left alone, without a second
// sound.
void RewardOfferPanel::ShowPanel() {
    if (IsShowing() && !hiding_) return;
    hiding_ = false;
    ports_.Sound->PlaySound(EnumSoundEnum::Negative);
    if (ports_.BoardTouch) ports_.BoardTouch(false);
    art_.panel->SetAlpha(0);
    art_.panel->SetActive(true);
    art_.panel->Player().Play(art_.show, WrapMode::None);
}

void RewardOfferPanel::Hide() {
    if (!IsShowing() || hiding_) return;
    hiding_ = true;
    if (ports_.BoardTouch) ports_.BoardTouch(true);
    art_.panel->Player().Play(art_.hide, WrapMode::None);
}

void RewardOfferPanel::OnStopped(const std::string& timelineName) {
    const std::string name = UpperCase(timelineName);
    if (name == showName_) {
        PlaceIconOnStrip();
    } else if (name == hideName_) {
        art_.panel->SetActive(false);
        hiding_ = false;
    }
}

void RewardOfferPanel::AskForAdvert() {
    ports_.Ads->ShowReward(kind_);
}

void RewardOfferPanel::ShowRewardError(std::string_view ErrMsg) {
    errorLabel_->label.Edit().text = std::string(ErrMsg);
    art_.adStrip->Player().Play(art_.adStripFlash, WrapMode::None);
}

void RewardOfferPanel::PlaceIconOnStrip() {
    art_.iconRewardAdProxy->SetWorldPosition(WorldCentre(scene_, *art_.rewardIcon));
}

// Starting at -0.3 makes the pause part of the same clock: progress stays clamped at 0 until
// playTime_ passes zero.
void RewardOfferPanel::AnimateReward() {
    PlaceIconOnStrip();
    startPos_ = WorldCentre(scene_, *art_.iconRewardAdProxy);
    endPos_ = WorldCentre(scene_, *art_.rewardTargetRef);
    art_.iconRewardAdProxy->SetActive(true);
    soundPlayed_ = false;
    action_ = AnimReward;
    playTime_ = -Pause;
    SetProcessing(true);
}

// Halfway, at 0.225 s, p is 0.5 and the scale 1 - 0.85 × 0.5 = 0.575; the icon lands at 0.15. The
// sound plays once, on the first frame of real movement.
void RewardOfferPanel::Update(float dt) {
    if (action_ != AnimReward) return;
    playTime_ += dt;
    const float p = std::clamp(playTime_ / Duration, 0.0f, 1.0f);
    if (p > 0 && !soundPlayed_) {
        soundPlayed_ = true;
        ports_.Sound->PlaySound(EnumSoundEnum::GiftClaim);
    }
    Node& icon = *art_.iconRewardAdProxy;
    const float s = 1 - 0.85f * p;
    icon.SetLocalScale({s, s, 1});
    icon.SetWorldPosition({Blend(startPos_.x, endPos_.x, art_.rewardCurveX.Evaluate(p)),
                           Blend(startPos_.y, endPos_.y, art_.rewardCurveY.Evaluate(p)), 1});
    if (p < 1) return;
    SetProcessing(false);
    icon.SetActive(false);
    icon.SetLocalScale({1, 1, 1});
    action_.clear();
    playTime_ = 0;
    // Comes last, so that a new animation started from Grant would not be wiped by the resets
    // above.
    Grant();
}

}  // namespace qv
