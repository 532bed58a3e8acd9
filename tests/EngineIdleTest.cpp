// When the engine lets the window sleep, and how the decorative drift slows and rests.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/scene/ParticleEffect.h"

namespace qv {
namespace {

constexpr float Dt = 1.0f / 60.0f;
// What IdleWait gives when no passage of time will call for a frame.
constexpr double Never = std::numeric_limits<double>::infinity();

// Keeps the length of each update, so a test can tell a capped step from one that counts the time
// slept.
struct Watcher : Controller {
    bool waiting = true;  // answers WaitsForInput
    std::vector<float> steps;
    void Update(float dt) override { steps.push_back(dt); }
    bool WaitsForInput() const override { return waiting; }
};

// Builds either a looping drift whose particles live 60 s, or a single burst gone after half a
// second. The long life matters: the first particle outlasts the runs below, so its age can be
// compared across frames.
ParticleEffect& AddEffect(Scene& scene, bool decorative) {
    Node& n = scene.Root().AddChild(decorative ? "Drift" : "Burst");
    n.particles = std::make_unique<ParticleEffect>();
    ParticleEffect& fx = *n.particles;
    fx.decorative = decorative;
    fx.loop = decorative;
    fx.rate = decorative ? 1.0f : 0.0f;
    fx.burst = 3;
    fx.lifetime = decorative ? 60.0f : 0.5f;
    fx.Play();
    return fx;
}

class EngineIdleTest : public ::testing::Test {
  protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(Dt);
    }
    ParticleEffect& Effect(bool decorative) { return AddEffect(engine.scene, decorative); }
    /// How many frames out of `frames` moved the effect's first particle.
    int MovingFrames(const ParticleEffect& fx, int frames) {
        int moved = 0;
        for (int i = 0; i < frames; ++i) {
            // No age equals -1, so the frame that emits the first particle counts as a moving one.
            const float before = fx.Live().empty() ? -1 : fx.Live()[0].age;
            engine.Step(Dt);
            moved += fx.Live().empty() || fx.Live()[0].age != before;
        }
        return moved;
    }

    ManualClock clock;
    Random random{3};
    MemoryLog deviceLog;
    Engine engine{clock, random, deviceLog};
};

TEST_F(EngineIdleTest, AnEmptySceneNeedsNoFrameAtAll) {
    engine.Start();
    Frames(2);
    EXPECT_EQ(engine.IdleWait(), Never);
}

TEST_F(EngineIdleTest, WhatAnimatesKeepsTheFramesComing) {
    auto timeline = [] {
        auto t = std::make_shared<Timeline>();
        t->name = "Pulse";
        t->duration = 1.0f;
        return t;
    };
    struct Case {
        const char* what;
        std::function<void(Engine&, Watcher&)> start;
    };
    const Case cases[] = {
        {"busy controller",
         [](Engine& e, Watcher& w) {
             w.waiting = false;
             e.loop.Add(w);
             w.SetProcessing(true);
         }},
        {"timeline once",
         [&](Engine& e, Watcher&) { e.scene.Root().Player().Play(timeline(), WrapMode::None); }},
        {"looping timeline",
         [&](Engine& e, Watcher&) { e.scene.Root().Player().Play(timeline(), WrapMode::Loop); }},
        {"a burst in flight", [](Engine& e, Watcher&) { AddEffect(e.scene, false); }},
        {"end-of-frame work",
         [](Engine& e, Watcher&) { e.loop.AtEndOfFrame([&e] { e.loop.AtEndOfFrame([] {}); }); }},
        {"a finger on the screen",
         [](Engine& e, Watcher&) {
             e.input.Down(0, {5, 5});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the engine and so destroyed after it, since the engine's loop may refer
        // to it.
        Watcher watcher;
        Engine fresh{clock, random, deviceLog};
        fresh.Start();
        c.start(fresh, watcher);
        // An empty scene is already at rest after two frames, so a wait of zero here comes from
        // what the case started.
        fresh.Step(Dt);
        fresh.Step(Dt);
        EXPECT_EQ(fresh.IdleWait(), 0.0);
    }
}

// Three frames reach 0.05 s of the 0.1 s clip; ten more reach about 0.22 s, past its end. The held
// player still reports that it is playing, yet it no longer calls for frames.
TEST_F(EngineIdleTest, AHeldTimelineAndAWaitingControllerLetTheWindowSleep) {
    auto t = std::make_shared<Timeline>();
    t->name = "Show";
    t->duration = 0.1f;
    engine.scene.Root().Player().Play(t, WrapMode::Hold);
    Watcher board;
    engine.loop.Add(board);
    board.SetProcessing(true);
    engine.Start();
    Frames(3);
    EXPECT_EQ(engine.IdleWait(), 0.0);  // still playing its 0.1 s
    Frames(10);
    EXPECT_TRUE(engine.scene.Root().player->IsPlaying());
    EXPECT_EQ(engine.IdleWait(), Never);
    board.waiting = false;  // a move under way
    Frames(1);
    EXPECT_EQ(engine.IdleWait(), 0.0);
}

TEST_F(EngineIdleTest, TheWaitEndsWhenTheNextDelayedCallIsDue) {
    engine.Start();
    bool ran = false;
    engine.loop.After(2.0, [&] { ran = true; });
    Frames(1);
    // One frame has used up 1/60 s of the two seconds, so about 1.983 s are left.
    EXPECT_NEAR(engine.IdleWait(), 2.0 - Dt, 1e-6);
    EXPECT_FALSE(ran);
}

TEST_F(EngineIdleTest, TimeSleptCountsForDelayedCallsAndForTheControllersThatWaited) {
    Watcher board, late;
    engine.loop.Add(board);
    engine.loop.Add(late);
    board.SetProcessing(true);
    engine.Start();
    bool ran = false;
    engine.loop.After(3.0, [&] { ran = true; });
    // The clock has not moved yet; this frame has the board processed and waiting before the sleep
    // begins. Its step is cleared so that only the waking one is counted.
    engine.Frame();
    board.steps.clear();
    // The window slept 5 s; a button press in the waking frame switches `late` on.
    clock.Advance(5.0);
    late.SetProcessing(true);
    // The argument says that the caller slept, so the 5 s gap passes uncapped into loop time and
    // the call due at 3 s runs.
    engine.Frame(true);
    EXPECT_TRUE(ran);
    EXPECT_NEAR(engine.loop.Time(), 5.0, 1e-6);
    ASSERT_EQ(board.steps.size(), 1u);
    EXPECT_NEAR(board.steps[0], 5.0f, 1e-4);  // the board's play time counts the wait
    ASSERT_EQ(late.steps.size(), 1u);
    EXPECT_NEAR(late.steps[0], 0.1f, 1e-6);  // what starts now starts with a capped step
    // A stall while something moves keeps its cap even when the caller says it slept.
    board.waiting = false;
    // Lets the engine meet the busy board before the clock stalls. The 2 s then shrink to the 0.1
    // s cap, and 5.0 + 0.1 = 5.1.
    engine.Frame();
    clock.Advance(2.0);
    engine.Frame(true);
    EXPECT_NEAR(engine.loop.Time(), 5.1, 1e-5);
}

TEST_F(EngineIdleTest, DecorativeDriftMovesAtMostTwelveTimesASecond) {
    const ParticleEffect& drift = Effect(true);
    const ParticleEffect& burst = Effect(false);
    engine.Start();
    Frames(1);
    EXPECT_EQ(MovingFrames(burst, 20), 20);  // effects of the play itself move every frame
    // Sixty frames are one second, and a step each twelfth of a second falls on about every fifth
    // frame, hence 12 at most. The lower bound leaves room for steps that rounding pushes one
    // frame later.
    const int moved = MovingFrames(drift, 60);
    EXPECT_LE(moved, 12);
    EXPECT_GE(moved, 10);
    // After 81 frames, or 1.35 s, the half-second burst is gone and no longer forces a wait of
    // zero; what is left is the time to the next drift step.
    EXPECT_GT(engine.IdleWait(), 0.0);
    EXPECT_LE(engine.IdleWait(), Engine::DecorativeStep + 1e-6);
}

TEST_F(EngineIdleTest, DecorativeDriftRestsAfterTwentySecondsWithoutATouchUntilTheNext) {
    const ParticleEffect& drift = Effect(true);
    engine.Start();
    // Stays just under the twenty seconds; the 12 frames after it are long enough for a drift
    // step, and the 60 after those carry the time past the limit.
    Frames(static_cast<int>(19.5 / Dt));
    EXPECT_GT(MovingFrames(drift, 12), 0);
    Frames(60);
    EXPECT_EQ(MovingFrames(drift, 120), 0);
    EXPECT_EQ(engine.IdleWait(), Never);
    // The finger goes down and up before a frame runs, so a short tap is enough to wake the drift
    // and no held finger keeps the wait at zero later.
    engine.input.Down(0, {10, 10});
    engine.input.Up(0, {10, 10});
    Frames(1);
    EXPECT_GT(MovingFrames(drift, 12), 0);
    EXPECT_GT(engine.IdleWait(), 0.0);
    EXPECT_LT(engine.IdleWait(), Never);
}

TEST_F(EngineIdleTest, DecorativeDriftCoversTheTimeItSkipped) {
    const ParticleEffect& drift = Effect(true);
    engine.Start();
    Frames(6);  // its first step, a twelfth of a second in, emits the burst
    ASSERT_FALSE(drift.Live().empty());
    const float start = drift.Live()[0].age;
    Frames(60);
    // The particle must age by the full second although it is stepped only about twelve times; the
    // tolerance of one step covers time not yet applied.
    EXPECT_NEAR(drift.Live()[0].age - start, 1.0f, Engine::DecorativeStep);
}

}  // namespace
}  // namespace qv
