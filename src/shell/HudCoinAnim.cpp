/*
 * Steps two independent animations by elapsed time: a number interpolated between two integers,
 * and a node eased between two points while it shrinks. Each has a start call that resets its
 * clock and a step call that advances it and reports the end. Bind must supply the node and all
 * three curves before a flight is stepped.
 */
#include "shell/HudCoinAnim.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

float Progress(float time, float duration) {
    // A zero or negative duration counts as finished, which avoids the division and ends the count
    // on its first step.
    return duration > 0 ? std::clamp(time / duration, 0.0f, 1.0f) : 1.0f;
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Counters show the nearest integer of their interpolation, halves to even.
int RoundHalfEven(double v) {
    const double f = std::floor(v);
    const double diff = v - f;
    if (diff > 0.5) return static_cast<int>(f) + 1;
    if (diff < 0.5) return static_cast<int>(f);
    const int lower = static_cast<int>(f);
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    return lower % 2 == 0 ? lower : lower + 1;
}

}  // namespace

void HudCoinAnim::Bind(Node* flyer, const Curve* move, const Curve* x, const Curve* y) {
    flyer_ = flyer;
    move_ = move;
    x_ = x;
    y_ = y;
}

void HudCoinAnim::StartCount(int from, int to, float duration) {
    from_ = from;
    to_ = to;
    countTime_ = 0;
    countDuration_ = duration;
}

int HudCoinAnim::StepCount(float dt, bool& done) {
    countTime_ += dt;
    const float t = Progress(countTime_, countDuration_);
    done = t >= 1;
    // Halfway from 10 to 15 is 12.5, shown as 12; at t = 1 the result is exactly the target.
    const int shown = RoundHalfEven(from_ + (static_cast<double>(to_) - from_) * t);
    if (done) countTime_ = 0;
    return shown;
}

bool HudCoinAnim::StartFlight(Vec2 start, Vec2 end) {
    if (!flyer_) return false;
    flyer_->SetWorldPosition({start.x, start.y, 1});
    flyer_->SetActive(true);
    start_ = start;
    end_ = end;
    flightTime_ = 0;
    return true;
}

bool HudCoinAnim::StepFlight(float dt) {
    flightTime_ += dt;
    const float p = move_->Evaluate(Progress(flightTime_, FlightDuration));
    const float a = x_->Evaluate(p);
    const float b = y_->Evaluate(p);
    flyer_->SetWorldPosition({Lerp(start_.x, end_.x, a), Lerp(start_.y, end_.y, b), 1});
    // The vertical easing drives the shrink too, so the coin is small as it reaches the bar.
    flyer_->SetLocalScale({Lerp(ScaleStart.x, ScaleEnd.x, b), Lerp(ScaleStart.y, ScaleEnd.y, b),
                           Lerp(ScaleStart.z, ScaleEnd.z, b)});
    // Landing is judged by the eased progress, not the clock, so the move curve must reach 1 at
    // its end.
    if (p < 1) return false;
    flightTime_ = 0;
    flyer_->SetActive(false);
    // StartFlight sets only the position, so full size is restored here for the next flight.
    flyer_->SetLocalScale({1, 1, 1});
    return true;
}

}  // namespace qv
