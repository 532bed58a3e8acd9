/*
 * Runs the arrow hint as a small state machine: INIT fades it in, then MOVEDOT and IDLE alternate
 * until a touch or a restart starts DESTROY. Init takes a pooled arrow from the helper root and
 * keeps pointers into it, which Step animates. Destroy puts the object back to rest and drops
 * those pointers.
 */
#include "tutorial/QVHelperArrow.h"

#include <cmath>

#include "scene/TutorialArt.h"
#include "tutorial/QVHelperRoot.h"

namespace qv {

void QVHelperArrow::Init() {
    isComplete_ = false;
    if (!helperRoot_) return;
    const JSHelperTypeData& d = helperTypeData_;
    newGO_ = helperRoot_->GetArrow(d.RowS, d.ColS, d.RowE, d.ColE, pixelOff_);
    if (!newGO_) {
        // With no arrow placed the hint counts as done, so the next Update moves on instead of
        // waiting.
        isComplete_ = true;
        return;
    }
    root_ = &newGO_->Require("Root");
    dot_ = &newGO_->Require("Root/Dot");
    line_ = &newGO_->Require("Root/Line");
    helperRoot_->ShowMaskAll(true, true, d.RowS, d.ColS);
    ResetAction("INIT");
}

void QVHelperArrow::Step(float dt) {
    if (action_ == "INIT") {
        StepPlayTime(dt, DurationShow, percent_);
        SetAlpha(std::lerp(0.0f, 1.0f, percent_));
        if (percent_ >= 1) ResetAction("MOVEDOT");
    } else if (action_ == "MOVEDOT") {
        StepPlayTime(dt, DurationMoveDot, percent_);
        if (dot_ && helperRoot_) {
            const float a = helperRoot_->ArrorDotA().Evaluate(percent_);
            // The curve gives a share of the way to the head: with pixelOff_ 150 and a value of
            // 0.5 the dot sits at x 75.
            dot_->rect.Edit().anchoredPosition = {
                helperRoot_->ArrowDotX().Evaluate(percent_) * static_cast<float>(pixelOff_), 0};
            dot_->SetLocalScale({a, a, 1});
            dot_->SetAlpha(a);
        }
        if (percent_ >= 1) ResetAction("IDLE");
    } else if (action_ == "IDLE") {
        StepPlayTime(dt, DurationIdle, percent_);
        if (percent_ >= 1) ResetAction("MOVEDOT");
    } else if (action_ == "DESTROY") {
        StepDestroy(dt);
        return;
    }
    StepShowHide(dt);
}

void QVHelperArrow::OnBeginTap(bool) {
    if (!helperRoot_) return;
    helperRoot_->ShowMaskAll(false, false, 0, 0);
    StartDestroy();
}

void QVHelperArrow::OnReload() {
    if (helperRoot_) StartDestroy();
}

void QVHelperArrow::Show() {
    FadeBackIn(true);
}

void QVHelperArrow::Hide() {
    FadeAway(true);
}

void QVHelperArrow::Destroy() {
    ResetAction("");
    ResetActionEx("");
    if (newGO_) newGO_->SetActive(false);
    if (dot_) {
        dot_->SetAlpha(0);
        dot_->rect.Edit().anchoredPosition = {0, 0};
        dot_->SetLocalScale({0, 0, 1});
    }
    // GetArrow divides by the line's width on screen, so a line left stretched would make the next
    // arrow from the pool too short.
    if (line_) line_->SetSize({TutorialArt::LineRestLength, TutorialArt::LineHeight});
    if (root_) root_->SetLocalEuler({});
    newGO_ = root_ = dot_ = line_ = nullptr;
    helperRoot_ = nullptr;
}

}  // namespace qv
