/*
 * Runs the still arrow through fade-in, pulse and fade-out. Place, used by both kinds, takes the
 * pooled arrow and enters INIT; Step then cycles ANIMFORWARD, ANIMBACKWARD and IDLE until a touch
 * or a restart brings DESTROY. The kinds differ in how they treat the dimming, through Init,
 * OnBeginTap and Masked.
 */
#include "tutorial/QVHelperArrowStatic.h"

#include <cmath>

#include "tutorial/QVHelperRoot.h"

namespace qv {

bool QVHelperArrowStaticMask::Place() {
    isComplete_ = false;
    if (!helperRoot_) return false;
    newGO_ = helperRoot_->GetArrowStatic(helperTypeData_.RowS, helperTypeData_.ColS, true);
    if (!newGO_) {
        isComplete_ = true;
        return false;
    }
    root_ = &newGO_->Require("Root");
    ResetAction("INIT");
    return true;
}

void QVHelperArrowStaticMask::Init() {
    // The board is dimmed only after an arrow stands; when Place fails, helperRoot_ may be null.
    if (Place()) helperRoot_->ShowMask(true, true, helperTypeData_.RowS, helperTypeData_.ColS);
}

void QVHelperArrowStaticNoMask::Init() {
    Place();
}

void QVHelperArrowStaticMask::Step(float dt) {
    const auto scale = [this](float s) {
        if (root_) root_->SetLocalScale({s, s, 1});
    };
    if (action_ == "INIT") {
        StepPlayTime(dt, DurationShow, percent_);
        SetAlpha(std::lerp(0.0f, 1.0f, percent_));
        if (percent_ >= 1) ResetAction("ANIMFORWARD");
    } else if (action_ == "ANIMFORWARD") {
        // A pulse is 0.5 s down to 0.8, 0.5 s back and 1 s of rest; halfway down the scale is 0.9.
        StepPlayTime(dt, DurationAnim, percent_);
        scale(std::lerp(1.0f, 0.8f, percent_));
        if (percent_ >= 1) ResetAction("ANIMBACKWARD");
    } else if (action_ == "ANIMBACKWARD") {
        StepPlayTime(dt, DurationAnim, percent_);
        scale(std::lerp(0.8f, 1.0f, percent_));
        if (percent_ >= 1) ResetAction("IDLE");
    } else if (action_ == "IDLE") {
        StepPlayTime(dt, DurationIdle, percent_);
        if (percent_ >= 1) ResetAction("ANIMFORWARD");
    } else if (action_ == "DESTROY") {
        StepDestroy(dt);
        return;
    }
    StepShowHide(dt);
}

void QVHelperArrowStaticMask::OnBeginTap(bool) {
    if (!helperRoot_) return;
    // The tile mask is reset here; the zeros are not read, because Show is false.
    helperRoot_->ShowMask(false, true, 0, 0);
    StartDestroy();
}

void QVHelperArrowStaticNoMask::OnBeginTap(bool) {
    if (helperRoot_) StartDestroy();
}

void QVHelperArrowStaticMask::OnReload() {
    if (!helperRoot_) return;
    // Unlike a touch, a restart leaves the tile mask alone.
    helperRoot_->ShowMask(false, false, 0, 0);
    StartDestroy();
}

void QVHelperArrowStaticMask::Show() {
    FadeBackIn(Masked());
}

void QVHelperArrowStaticMask::Hide() {
    FadeAway(Masked());
}

void QVHelperArrowStaticMask::Destroy() {
    ResetAction("");
    ResetActionEx("");
    if (newGO_) newGO_->SetActive(false);
    if (root_) {
        // A hint destroyed in mid-pulse would otherwise hand a shrunken arrow back to the pool.
        root_->SetLocalScale({1, 1, 1});
        root_->rect.Edit().anchoredPosition = {0, 0};
    }
    newGO_ = root_ = nullptr;
    helperRoot_ = nullptr;
}

}  // namespace qv
