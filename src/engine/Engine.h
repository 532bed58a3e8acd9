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
    void Frame();
    /// One frame of exactly dt seconds. Order: input and buttons, controllers, delayed calls,
    /// timelines (then their "stopped" events), particles, end-of-frame callbacks.
    void Step(float dt);

  private:
    void HandleButtons();
    void AdvanceTimelines(float dt);
    void AdvanceParticlesAndScrolls(float dt);

    Clock& clock_;
    Random& random_;
    DeviceLog& log_;
    double lastTime_ = 0;
    std::vector<Touch> touches_;
    std::map<int, Node*> pressed_;  // finger -> button it went down on
};

}  // namespace qv
