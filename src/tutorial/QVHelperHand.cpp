/*
 * Runs the tapping hand: INIT fades it in, then TAP, RELEASE and IDLE repeat until a touch or a
 * restart starts DESTROY. Init takes the pooled hand and masks the board down to its tile; Destroy
 * restores the object's scales for its next use.
 */
#include "tutorial/QVHelperHand.h"

#include <cmath>

#include "tutorial/QVHelperRoot.h"

namespace qv {

namespace {

// Accepts null, so Destroy can call it for a hand that was never placed.
void Scale(Node* n, float s) {
    if (n) n->SetLocalScale({s, s, 1});
}

}  // namespace

void QVHelperHand::Init() {
    isComplete_ = false;
    if (!helperRoot_) return;
    newGO_ = helperRoot_->GetHand(helperTypeData_.RowS, helperTypeData_.ColS);
    if (!newGO_) {
        // Nothing to tap: the hint is done at once and the step does not wait for it.
        isComplete_ = true;
        return;
    }
    hand_ = &newGO_->Require("Hand");
    tapDisc_ = &newGO_->Require("TapDisc");
    helperRoot_->ShowMask(true, true, helperTypeData_.RowS, helperTypeData_.ColS);
    ResetAction("INIT");
}

void QVHelperHand::Step(float dt) {
    if (action_ == "INIT") {
        StepPlayTime(dt, DurationShow, percent_);
        SetAlpha(std::lerp(0.0f, 1.0f, percent_));
        if (percent_ >= 1) ResetAction("TAP");
    } else if (action_ == "TAP") {
        // Hand and disc move against each other: halfway through the press the hand is at 0.875
        // and the disc at 0.55. A full round takes 0.3 + 0.3 + 1 = 1.6 s.
        StepPlayTime(dt, DurationTap, percent_);
        Scale(hand_, std::lerp(1.0f, 0.75f, percent_));
        Scale(tapDisc_, std::lerp(0.1f, 1.0f, percent_));
        if (percent_ >= 1) ResetAction("RELEASE");
    } else if (action_ == "RELEASE") {
        StepPlayTime(dt, DurationTap, percent_);
        Scale(hand_, std::lerp(0.75f, 1.0f, percent_));
        Scale(tapDisc_, std::lerp(1.0f, 0.1f, percent_));
        if (percent_ >= 1) ResetAction("IDLE");
    } else if (action_ == "IDLE") {
        StepPlayTime(dt, DurationIdle, percent_);
        if (percent_ >= 1) ResetAction("TAP");
    } else if (action_ == "DESTROY") {
        StepDestroy(dt);
        return;
    }
    StepShowHide(dt);
}

void QVHelperHand::OnBeginTap(bool) {
    if (!helperRoot_) return;
    helperRoot_->ShowMask(false, true, 0, 0);
    StartDestroy();
}

void QVHelperHand::OnReload() {
    if (!helperRoot_) return;
    // The restart drops the dimming but does not touch the tile mask, which OnBeginTap resets.
    helperRoot_->ShowMask(false, false, 0, 0);
    StartDestroy();
}

void QVHelperHand::Show() {
    FadeBackIn(true);
}

void QVHelperHand::Hide() {
    FadeAway(true);
}

void QVHelperHand::Destroy() {
    ResetAction("");
    ResetActionEx("");
    if (newGO_) newGO_->SetActive(false);
    Scale(tapDisc_, 0.1f);
    Scale(hand_, 1);
    newGO_ = hand_ = tapDisc_ = nullptr;
    helperRoot_ = nullptr;
}

}  // namespace qv
