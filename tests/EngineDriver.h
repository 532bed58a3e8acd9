#pragma once
// An engine on a manual clock for controller tests: frames of a fixed time, and taps on
// buttons the way a finger gives them (down on the button's middle, a frame, up, a frame).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/Engine.h"

namespace qv::test {

struct EngineDriver {
    static constexpr float Dt = 1.0f / 60.0f;

    explicit EngineDriver(std::uint64_t seed = 1) : random(seed) {
        engine.scene.SetScreenSize(1080, 1920);
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += Dt) {
            clock.Advance(Dt);
            engine.Step(Dt);
        }
    }
    void Tap(const std::string& tag) {
        Node* b = engine.scene.FindButton(tag);
        ASSERT_TRUE(b) << tag;
        const Vec2 c = engine.scene.ScreenRect(*b).Center();
        engine.input.Down(0, c);
        Run(Dt);
        engine.input.Up(0, c);
        Run(Dt);
    }

    ManualClock clock;
    Random random;
    MemoryLog engineLog;
    Engine engine{clock, random, engineLog};
};

}  // namespace qv::test
