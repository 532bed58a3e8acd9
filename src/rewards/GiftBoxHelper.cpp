/*
 * Plays a gift box's steps one after another. Animate or AnimateClaim loads the list, Update turns
 * elapsed time into progress from 0 to 1, and Apply poses the nodes for it; at 1 StartAction takes
 * the next step or EndList closes the list. An empty action_ means that nothing runs. AnimateClaim
 * moves the items given to the last Animate, so that call has to come first.
 */
#include "rewards/GiftBoxHelper.h"

#include <algorithm>
#include <limits>
#include <string>

namespace qv {

namespace {

constexpr float LidTime = 0.4f;    // the lid's swing, from the start of the opening
constexpr float RiseStart = 0.3f;  // the items rise from here
constexpr float RiseTime = 0.4f;
// The zoom ends at 0.7 + 0.4 = 1.1 seconds, so an opening step must last at least that long to
// show it in full.
constexpr float ZoomStart = 0.7f;  // the box fades and the items grow from here
constexpr float ZoomTime = 0.4f;
constexpr float ItemRestScale = 0.25f;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float Blend(float a, float b, float t) {
    // Clamping t keeps a curve that overshoots 1 from carrying the result past b.
    return a + (b - a) * Clamp01(t);
}

}  // namespace

GiftBoxHelper::GiftBoxHelper(Node& box, const GiftBoxCurves& curves) : box_(box), curves_(curves) {
    boxRoot_ = &box_.Require("ContentRoot/BoxRoot");
    cover_ = &box_.Require("ContentRoot/CoverRoot");
}

void GiftBoxHelper::Initialize(int ThemeIdx) {
    for (int i = 1; i <= 4; ++i) {
        boxRoot_->Require("Box" + std::to_string(i)).SetActive(i == ThemeIdx);
        cover_->Require("Cover" + std::to_string(i)).SetActive(i == ThemeIdx);
    }
}

void GiftBoxHelper::Animate(std::vector<GiftAnimActionInfo> ActionList, Vec3 GiftBoxEndPos,
                            Vec3 GiftBoxStartPos, std::vector<GiftItemInfo> GiftItemList) {
    actions_ = std::move(ActionList);
    endPos_ = GiftBoxEndPos;
    startPos_ = GiftBoxStartPos;
    items_ = std::move(GiftItemList);
    StartAction(0);
}

void GiftBoxHelper::AnimateClaim() {
    actions_ = {{std::string(Claim), 0, 0.4f}};
    StartAction(0);
}

// A quarter of the largest float leaves headroom for adding it to the time already played. A list
// started from onClaimed is run through as well, because the loop goes on while any step is
// active.
void GiftBoxHelper::FinishAtOnce() {
    // Each long step ends one step of the list, with its effects at their end values.
    while (IsAnimating()) Update(std::numeric_limits<float>::max() / 4);
}

void GiftBoxHelper::Stop() {
    action_.clear();
    actions_.clear();
    next_ = 0;
    playTime_ = 0;
    SetProcessing(false);
}

void GiftBoxHelper::StartAction(std::size_t index) {
    if (index >= actions_.size()) {
        EndList();
        return;
    }
    next_ = index + 1;
    action_ = actions_[index].Action;
    playTime_ = actions_[index].PlayTime;
    duration_ = actions_[index].Duration;
    if (action_ == OpenBox) StartOpen();
    SetProcessing(true);
}

void GiftBoxHelper::Update(float dt) {
    if (action_.empty()) return;
    playTime_ += dt;
    // A step without duration counts as finished at once, yet still applies its end values. Time
    // left over is dropped, as the next step starts from its own PlayTime.
    const float p = duration_ > 0 ? Clamp01(playTime_ / duration_) : 1.0f;
    Apply(p);
    if (p >= 1) StartAction(next_);
}

void GiftBoxHelper::Apply(float p) {
    if (action_ == HideBox) {
        box_.SetAlpha(Clamp01(1 - curves_.hideCurve.Evaluate(p)));
    } else if (action_ == PositionBox) {
        const float c = curves_.positionCurve.Evaluate(p);
        box_.SetWorldPosition(
            {Blend(startPos_.x, endPos_.x, c), Blend(startPos_.y, endPos_.y, c), 1});
        // The box grows from 1 to 1.5 along the way; at a curve value of 0.5 it stands at 1.25.
        const float s = 1 + 0.5f * Clamp01(c);
        box_.SetLocalScale({s, s, 1});
    } else if (action_ == OpenBox) {
        // The opening works in seconds because its phases overlap, capped at the step's duration.
        ApplyOpen(std::min(playTime_, duration_));
    } else if (action_ == ShowClaimBtn) {
        if (claimBtn_) claimBtn_->SetAlpha(Clamp01(curves_.btnClaimShow.Evaluate(p)));
    } else if (action_ == Claim) {
        const float x = curves_.moveXCurve.Evaluate(p), y = curves_.moveYCurve.Evaluate(p);
        for (GiftItemInfo& item : items_) {
            item.Slot->SetWorldPosition({Blend(item.ItemMidPos.x, item.ItemEndPos.x, x),
                                         Blend(item.ItemMidPos.y, item.ItemEndPos.y, y), 0});
            // The path follows the curves, but the shrinking to half size follows plain progress.
            item.Slot->SetLocalScale({1 - 0.5f * p, 1 - 0.5f * p, 1});
        }
    }
}

// Each phase of the opening holds its end values once its time is past, so a frame that
// jumps over a phase's end still leaves it finished.
void GiftBoxHelper::ApplyOpen(float T) {
    const float d = curves_.openCurve.Evaluate(Clamp01(T / LidTime));
    // The lid turns and fades by the same value: at 0.5 it stands at 67.5 degrees with half its
    // opacity.
    cover_->SetLocalTurn(LidTurnDegrees * d);
    cover_->SetAlpha(Clamp01(1 - d));
    const float rise = (T - RiseStart) / RiseTime;
    if (rise > 0) {
        const float x = curves_.moveXCurve.Evaluate(Clamp01(rise));
        const float y = curves_.moveYCurve.Evaluate(Clamp01(rise));
        for (GiftItemInfo& item : items_) {
            item.Slot->SetWorldPosition({Blend(item.ItemStartPos.x, item.ItemMidPos.x, x),
                                         Blend(item.ItemStartPos.y, item.ItemMidPos.y, y), 0});
            // From ZoomStart on the zoom below sets the scale, so the resting size is written only
            // before it.
            if (T < ZoomStart) item.Slot->SetLocalScale({ItemRestScale, ItemRestScale, 1});
        }
    }
    const float zoom = (T - ZoomStart) / ZoomTime;
    if (zoom > 0) {
        const float k = curves_.zoomIn.Evaluate(Clamp01(zoom));
        box_.SetAlpha(Clamp01(1 - k));
        for (GiftItemInfo& item : items_) item.Slot->SetLocalScale({k, k, 1});
    }
}

void GiftBoxHelper::StartOpen() {
    if (items_.empty()) return;
    Node* parent = items_.front().Slot->Parent();
    // The button is looked up through the parent of the first slot. It is made active but
    // transparent, and SHOWCLAIMBTN fades it in later.
    claimBtn_ = parent ? parent->Find("BtnClaim") : nullptr;
    if (claimBtn_) {
        claimBtn_->SetAlpha(0);
        claimBtn_->SetActive(true);
        if (claimBtn_->opacity) claimBtn_->opacity.Edit().interactable = true;
    }
    for (GiftItemInfo& item : items_) item.Slot->SetActive(true);
}

void GiftBoxHelper::EndList() {
    // Read before action_ is cleared. The callback comes last, when the helper is idle again, so a
    // list it starts is not wiped by the resets.
    const bool claimed = action_ == Claim;
    action_.clear();
    playTime_ = 0;
    actions_.clear();
    next_ = 0;
    SetProcessing(false);
    if (claimed && onClaimed) onClaimed();
}

}  // namespace qv
