#pragma once
// The engine of one run: the scene, the frame loop, touch input, the clock and the random
// source, and the order in which one frame does its work.

#include <functional>
#include <map>
#include <vector>

#include "engine/DeviceLog.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"

namespace qv {

class TimelinePlayer;
class ParticleEffect;
class ScrollView;

class Engine {
  public:
    Engine(Clock& clock, Random& random, DeviceLog& log);

    Scene scene;
    FrameLoop loop;
    TouchTracker input;  ///< backends feed finger events here
    /// Every button press, with the pressed node (its tag says which button).
    std::function<void(Node& button)> onButton;

    Clock& GetClock() const { return clock_; }
    Random& GetRandom() const { return random_; }
    DeviceLog& Log() const { return log_; }

    /// This frame's touches, in the order the fingers went down.
    const std::vector<Touch>& Touches() const { return touches_; }

    /// Errors met in the frame loop ("GameLogic.Update", "FrameLoop.DelayedCall") go to the device
    /// log and, once set, to `crashes` as well (the game's crash sink). Empty: the log only.
    void ReportErrorsTo(FrameLoop::ErrorSink crashes);

    /// Initializes the controllers and starts reading the clock.
    void Start();
    /// One frame, its time taken from the clock (at most 0.1 s, so a stall does not jump).
    /// `afterIdleWait`: the window slept because IdleWait allowed it; the time beyond the cap
    /// then still counts for delayed calls and for the controllers that waited for input.
    void Frame(bool afterIdleWait = false);
    /// One frame of exactly dt seconds. Order: input and buttons, controllers, delayed calls,
    /// timelines (then their "stopped" events), particles, end-of-frame callbacks.
    void Step(float dt);

    /// Seconds the window may wait for input before the next frame is due, as of the last
    /// frame: 0 while anything animates (a processed controller, a playing timeline, a live
    /// effect, a gliding list, end-of-frame work), else the time to the next step of the
    /// decorative drift or to the next delayed call; infinity when nothing is due at all.
    double IdleWait() const;

    /// Decorative effects are stepped at most this often (the eye reads it as the same drift).
    static constexpr float DecorativeStep = 1.0f / 12.0f;
    /// Seconds without a touch after which decorative effects rest until the next touch.
    static constexpr double DecorativeRestAfter = 20.0;

  private:
    void HandleButtons();
    /// Finds the players, effects and scrolls of the active tree again if it changed.
    void GatherMovingIfChanged();
    void AdvanceTimelines(float dt);
    void AdvanceParticlesAndScrolls(float dt);
    bool DecorationsResting() const;

    Clock& clock_;
    Random& random_;
    DeviceLog& log_;
    double lastTime_ = 0;
    double lastTouch_ = 0;       // game time of the last frame with a finger on the screen
    float decorativeCarry_ = 0;  // frame time not yet given to the decorative effects
    bool decorationsLive_ = false;
    bool animating_ = false;  // something moved in the last frame and moves on
    std::vector<Touch> touches_;
    // What moves by itself in the active tree, as found when the tree last changed.
    std::vector<TimelinePlayer*> players_;
    std::vector<ParticleEffect*> effects_;
    std::vector<ScrollView*> scrolls_;
    bool gathered_ = false;
    std::uint64_t gatheredAt_ = 0;  // Node::TreeChanges() then
    std::map<int, Node*> pressed_;  // finger -> button it went down on
};

}  // namespace qv
