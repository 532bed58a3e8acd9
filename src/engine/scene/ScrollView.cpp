#include "engine/scene/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace qv {

float ScrollView::Range() const {
    if (!content) return 0;
    return std::max(0.0f, content->LocalRect().h - viewport_->LocalRect().h);
}

// How far the content has been pushed up from its top position, canvas units.
float ScrollView::Offset() const {
    return content && content->rect ? content->rect->anchoredPosition.y : 0;
}

void ScrollView::SetOffset(float y) {
    if (content && content->rect)
        content->rect.Edit().anchoredPosition.y = std::clamp(y, 0.0f, Range());
}

float ScrollView::NormalizedPosition() const {
    const float r = Range();
    return r <= 0 ? 1.0f : 1.0f - Offset() / r;
}

void ScrollView::SetNormalizedPosition(float v) {
    SetOffset((1.0f - std::clamp(v, 0.0f, 1.0f)) * Range());
}

void ScrollView::Update(const std::vector<Touch>& touches, float dt) {
    if (!content) return;
    const Affine toLocal = viewport_->WorldMatrix().Inverse();
    bool fingerActive = false;
    for (const Touch& t : touches) {
        const Vec2 local = toLocal.Apply2(t.position);
        if (finger_ < 0 && t.phase == TouchPhase::Began && viewport_->LocalRect().Contains(local)) {
            finger_ = t.fingerId;
            lastLocalY_ = local.y;
            velocity_ = 0;
            fingerActive = true;
        } else if (t.fingerId == finger_) {
            const float dy = local.y - lastLocalY_;
            lastLocalY_ = local.y;
            SetOffset(Offset() + dy);
            const bool lifted = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            // A finger lifts where it last moved: that frame keeps the flick's speed.
            if (dt > 0 && !(lifted && dy == 0)) velocity_ = dy / dt;
            if (lifted) finger_ = -1;
            fingerActive =
                true;  // the finger moved the content this frame; gliding starts next frame
        }
    }
    if (fingerActive || velocity_ == 0) return;
    velocity_ *= std::pow(decelerationRate, dt);
    if (std::fabs(velocity_) < 1.0f) velocity_ = 0;
    const float before = Offset();
    SetOffset(before + velocity_ * dt);
    if (Offset() == before) velocity_ = 0;  // stopped against an end
}

}  // namespace qv
