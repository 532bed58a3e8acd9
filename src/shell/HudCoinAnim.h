#pragma once
// The coin counter's own motion: the label counting up to the balance, and a merge's gift coin
// flying from the board to the counter. The HUD decides when each runs and what the label says.

#include "engine/Vec.h"
#include "engine/anim/Curve.h"
#include "engine/scene/Node.h"

namespace qv {

class HudCoinAnim {
  public:
    /// The flying coin, and the easing of its progress and of its two axes (all must outlive
    /// this object; the curves may be null until the scene is built).
    void Bind(Node* flyer, const Curve* move, const Curve* x, const Curve* y);

    /// Counts from `from` to `to` over `duration` seconds from now.
    void StartCount(int from, int to, float duration);
    /// Advances the count; the value the label shows now. `done` turns true on the last step.
    int StepCount(float dt, bool& done);
    float CountTime() const { return countTime_; }

    /// Shows the coin at `start` and sends it towards `end` (both screen pixels); false when
    /// there is no coin to fly.
    bool StartFlight(Vec2 start, Vec2 end);
    /// Advances the flight; true once the coin has landed and is hidden again.
    bool StepFlight(float dt);

  private:
    int from_ = 0, to_ = 0;
    float countTime_ = 0, countDuration_ = 1.0f;

    Node* flyer_ = nullptr;
    const Curve* move_ = nullptr;
    const Curve* x_ = nullptr;
    const Curve* y_ = nullptr;
    float flightTime_ = 0;
    static constexpr float FlightDuration = 0.65f;
    Vec2 start_{}, end_{};
    static constexpr Vec3 ScaleStart{1, 1, 1};
    static constexpr Vec3 ScaleEnd{0.25f, 0.25f, 0.25f};
};

}  // namespace qv
