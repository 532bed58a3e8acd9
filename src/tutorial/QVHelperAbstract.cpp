/*
 * Times and fades a tutorial hint over two channels, each with its own word, clock and percentage.
 * The main channel carries the hint's action up to its DESTROY fade; the second carries SHOW and
 * HIDE as the board is uncovered or covered, so these leave the main action's progress intact.
 */
#include "tutorial/QVHelperAbstract.h"

#include <algorithm>

#include <cmath>

#include "tutorial/QVHelperRoot.h"

namespace qv {

namespace {

// Duration must be above zero. The clamp makes an overlong frame land on exactly 1, which the
// callers test for.
void StepClock(float dt, float Duration, float& PlayTime, float& Percentage) {
    PlayTime += dt;
    Percentage = std::clamp(PlayTime / Duration, 0.0f, 1.0f);
}

void ResetChannel(std::string& Word, std::string_view Action, float& PlayTime, float& Percent) {
    Word = Action;
    PlayTime = 0;
    Percent = 0;
}

}  // namespace

void QVHelperAbstract::StepPlayTime(float dt, float Duration, float& Percentage) {
    StepClock(dt, Duration, playTime_, Percentage);
}

void QVHelperAbstract::ResetAction(std::string_view Action) {
    ResetChannel(action_, Action, playTime_, percent_);
}

void QVHelperAbstract::StepPlayTimeEx(float dt, float Duration, float& Percentage) {
    StepClock(dt, Duration, playTimeEx_, Percentage);
}

void QVHelperAbstract::ResetActionEx(std::string_view Action) {
    ResetChannel(actionEx_, Action, playTimeEx_, percentEx_);
}

void QVHelperAbstract::FadeBackIn(bool Dims) {
    // Nothing is faded in before the hint has an action, during INIT, or after StepDestroy has
    // cleared the word.
    if (!helperRoot_ || action_.empty() || action_ == "INIT") return;
    if (Dims) helperRoot_->ShowMask(true, false, 0, 0);
    ResetActionEx("SHOW");
}

void QVHelperAbstract::FadeAway(bool Dims) {
    if (!helperRoot_ || action_.empty()) return;
    if (Dims) helperRoot_->ShowMask(false, false, 0, 0);
    ResetActionEx("HIDE");
}

void QVHelperAbstract::StepShowHide(float dt) {
    if (actionEx_ == "SHOW") {
        StepPlayTimeEx(dt, DurationShowEx, percentEx_);
        SetAlpha(std::lerp(0.0f, 1.0f, percentEx_));
    } else if (actionEx_ == "HIDE") {
        StepPlayTimeEx(dt, DurationHideEx, percentEx_);
        SetAlpha(std::lerp(1.0f, 0.0f, percentEx_));
    } else {
        return;
    }
    // Clearing the word ends the fade, so later frames return early and leave the alpha alone.
    if (percentEx_ >= 1) ResetActionEx("");
}

void QVHelperAbstract::StartDestroy() {
    // A repeated call must not restart a fade already under way.
    if (action_ != "DESTROY") ResetAction("DESTROY");
}

void QVHelperAbstract::StepDestroy(float dt) {
    StepPlayTime(dt, DurationDestroy, percent_);
    SetAlpha(std::lerp(1.0f, 0.0f, percent_));
    if (percent_ < 1) return;
    if (TapTriggers()) isComplete_ = true;
    if (helperRoot_) helperRoot_->HideCaption();
    // The word is emptied before Destroy, so later calls to FadeBackIn and FadeAway do nothing.
    ResetAction("");
    Destroy();
}

void QVHelperAbstract::SetAlpha(float Alpha) {
    if (newGO_) newGO_->SetAlpha(Alpha);
}

}  // namespace qv
