/*
 * Times the appearance and the shaking of the bulb button. Init shows the button and starts the
 * clock if the bulb is still locked; Step then runs INIT, ZOOMSHOW and INITVIBRATE once and
 * alternates IDLE and VIBRATE. The node is the helper root's one bulb button, taken in the
 * constructor, not an object from the pool.
 */
#include "tutorial/QVHelperBulb.h"

#include <exception>

#include "tutorial/QVHelperRoot.h"

namespace qv {

QVHelperBulb::QVHelperBulb(QVHelperRoot& HelperRoot, JSHelperTypeData Data)
    : QVHelperAbstract(HelperRoot, std::move(Data)) {
    newGO_ = &HelperRoot.BulbButton();
}

void QVHelperBulb::Init() {
    isComplete_ = false;
    if (!helperRoot_) return;
    helperRoot_->ShowBulbBtn();
    const Node* coin = newGO_->Find("BtnBulb/BGLocked/IconCoin");
    // UpdateBulbBtnState switches the coin icon on while the bulb is locked. Otherwise action_
    // stays empty and Step does nothing.
    if (coin && coin->Active()) ResetAction("INIT");
}

void QVHelperBulb::Step(float dt) {
    // The clocks stand still while play is off, so the 20 s count play time.
    if (!helperRoot_ || action_.empty() || !helperRoot_->GetGameLogic().IsPlayOn()) return;
    if (action_ == "INIT") {
        StepPlayTime(dt, DurationInit, percent_);
        if (percent_ < 1) return;
        // The state moves on before the buzz, so a Vibrate that throws is logged once and the zoom
        // still follows.
        ResetAction("ZOOMSHOW");
        try {
            helperRoot_->Vibrate();
        } catch (const std::exception& e) {
            helperRoot_->LogException("QVHelperBulb.Step(Vibrate)", e.what());
        } catch (...) {
            helperRoot_->LogException("QVHelperBulb.Step(Vibrate)", "unknown error");
        }
    } else if (action_ == "ZOOMSHOW") {
        StepPlayTime(dt, DurationZoom, percent_);
        const float s = helperRoot_->GetBulbZoomCurve().Evaluate(percent_);
        newGO_->SetAlpha(percent_);
        newGO_->SetLocalScale({s, s, 1});
        if (percent_ < 1) return;
        // Until the zoom has ended the button cannot be pressed.
        newGO_->opacity.Edit().interactable = true;
        ResetAction("INITVIBRATE");
    } else if (action_ == "INITVIBRATE") {
        StepPlayTime(dt, DurationInitVibrate, percent_);
        if (percent_ < 1) return;
        helperRoot_->VibrateBulbBtn();
        ResetAction("IDLE");
    } else if (action_ == "IDLE") {
        StepPlayTime(dt, DurationIdle, percent_);
        if (percent_ >= 1) ResetAction("VIBRATE");
    } else if (action_ == "VIBRATE") {
        // A tap made during IDLE is noticed here: this shake is dropped and no further state
        // follows.
        if (buttonTapped_) {
            ResetAction("");
            return;
        }
        StepPlayTime(dt, DurationVibrate, percent_);
        if (percent_ < 1) return;
        helperRoot_->VibrateBulbBtn();
        ResetAction("IDLE");
    }
}

void QVHelperBulb::OnBeginTap(bool IsBtnTap) {
    // Touches on the board arrive with false and do not stop the shaking.
    if (IsBtnTap) buttonTapped_ = true;
}

void QVHelperBulb::OnReload() {
    ResetAction("");
    if (helperRoot_) helperRoot_->HideBulbBtn();
}

void QVHelperBulb::Show() {
    if (helperRoot_) helperRoot_->ShowBulbBtn();
}

void QVHelperBulb::Hide() {
    if (helperRoot_) helperRoot_->HideBulbBtn();
}

void QVHelperBulb::Destroy() {
    ResetAction("");
    if (newGO_) {
        newGO_->SetAlpha(0);
        newGO_->opacity.Edit().interactable = false;
        newGO_->SetLocalScale({0, 0, 1});
    }
    newGO_ = nullptr;
    helperRoot_ = nullptr;
}

}  // namespace qv
