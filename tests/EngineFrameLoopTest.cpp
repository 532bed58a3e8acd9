/*
 * Drives a whole engine by hand and checks the frame loop through the traces it leaves:
 * controllers and callbacks append words to one shared log, which is compared after a step.
 * Controllers are added to the loop before Start, and the log is cleared afterwards where the init
 * lines would get in the way. The touch and random tests at the end need no engine and call their
 * classes directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/scene/ParticleEffect.h"

namespace qv {
namespace {

// Writes its own `name` into a log the test owns, so the order of the log is the order of the
// walk. All instances share one Name(), which is the name that error reports carry.
struct Recorder : Controller {
    Recorder(std::string n, std::vector<std::string>& log) : name(std::move(n)), log(&log) {}
    void Initialize() override { log->push_back("init " + name); }
    void Update(float) override {
        log->push_back(name);
        // The line is logged before the hook runs, so an update whose hook throws still leaves its
        // trace.
        if (onUpdate) onUpdate();
    }
    std::string_view Name() const override { return "Recorder"; }
    std::string name;
    // Borrowed from the test; the vector must outlive the recorder.
    std::vector<std::string>* log;
    std::function<void()> onUpdate;
};

class FrameLoopTest : public ::testing::Test {
  protected:
    // A quarter second is exact in binary, so two frames add up to exactly 0.5 and a call due then
    // is not missed by rounding.
    void Frame() { engine.Step(0.25f); }
    // The engine is built from the three members above it, so they must stay declared before it.
    ManualClock clock;
    Random random{7};
    MemoryLog deviceLog;
    Engine engine{clock, random, deviceLog};
    std::vector<std::string> log;
};

TEST_F(FrameLoopTest, UpdatesInStableOrderOnlyWhileProcessing) {
    Recorder a("a", log), b("b", log), c("c", log);
    // b is added first but with order 1, so a with order 0 has to overtake it; b and c share order
    // 1 and keep the order in which they were added.
    engine.loop.Add(b, 1);
    engine.loop.Add(a, 0);
    engine.loop.Add(c, 1);
    engine.Start();
    EXPECT_EQ(log, (std::vector<std::string>{"init a", "init b", "init c"}));
    log.clear();
    Frame();
    EXPECT_TRUE(log.empty());  // processing starts off
    a.SetProcessing(true);
    b.SetProcessing(true);
    c.SetProcessing(true);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    // Switching off during a walk takes effect from the next walk; the set is never changed
    // mid-walk.
    a.onUpdate = [&] { c.SetProcessing(false); };
    log.clear();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(c.IsProcessing());
    log.clear();
    a.onUpdate = nullptr;
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(engine.loop.ProcessedCount(), 2u);
}

// Frames end at 0.25, 0.5, 0.75 and 1.0 s. The two half-second calls run in the second frame in
// the order they were given, and the one-second call runs last although it was scheduled first.
TEST_F(FrameLoopTest, DelayedCallsRunInDueOrderAndCancelByName) {
    engine.Start();
    engine.loop.After(
        1.0, [&] { log.push_back("1s"); }, "AnimNewLevelsCS");
    engine.loop.After(0.5, [&] { log.push_back("half"); });
    engine.loop.After(0.5, [&] { log.push_back("half again"); });
    engine.loop.After(
        0.75, [&] { log.push_back("cancelled"); }, "Prompt");
    EXPECT_TRUE(engine.loop.IsScheduled("Prompt"));
    EXPECT_EQ(engine.loop.Cancel("Prompt"), 1);
    Frame();
    EXPECT_TRUE(log.empty());
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"half", "half again"}));
    Frame();
    Frame();
    EXPECT_EQ(log.back(), "1s");
    EXPECT_FALSE(engine.loop.IsScheduled("AnimNewLevelsCS"));
    // The count shows that the cancelled call did not slip in during the third frame, which a look
    // at the last entry alone would miss.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(FrameLoopTest, EndOfFrameRunsAfterEverythingElseInOrder) {
    Recorder a("update", log);
    engine.loop.Add(a);
    engine.Start();
    log.clear();
    a.SetProcessing(true);
    auto t = std::make_shared<Timeline>();
    t->name = "Fade";
    // The clip lasts exactly one frame, so it runs out in the first step and its stopped handler
    // lands in the same log as the rest.
    t->duration = 0.25f;
    Node& n = engine.scene.Root().AddChild("N");
    n.Player().OnStopped(
        [&](TimelinePlayer&, const std::string& name) { log.push_back("stopped " + name); });
    n.Player().Play(t, WrapMode::None);
    // A call queued while the end-of-frame calls run has to wait for the next frame; otherwise one
    // that queues itself again would never let the frame end.
    engine.loop.AtEndOfFrame([&] {
        log.push_back("end 1");
        engine.loop.AtEndOfFrame([&] { log.push_back("next frame"); });
    });
    engine.loop.AtEndOfFrame([&] { log.push_back("end 2"); });
    // A delay of zero does not run at once: it waits for the next step and comes after the
    // controllers.
    engine.loop.After(0, [&] { log.push_back("delayed"); });
    Frame();
    EXPECT_EQ(log,
              (std::vector<std::string>{"update", "delayed", "stopped Fade", "end 1", "end 2"}));
    log.clear();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"update", "next frame"}));
}

TEST_F(FrameLoopTest, AnErrorInAControllerIsCaughtAndReportedUnderItsName) {
    std::vector<std::string> crashes;
    engine.ReportErrorsTo([&](const std::string& where, const std::string& what) {
        crashes.push_back(where + " " + what);
    });
    Recorder a("a", log), b("b", log);
    // a is updated before b, so b's line after the throw shows that the walk goes on past the
    // failing controller.
    a.onUpdate = [] { throw std::runtime_error("boom"); };
    engine.loop.Add(a);
    engine.loop.Add(b);
    engine.Start();
    a.SetProcessing(true);
    b.SetProcessing(true);
    Frame();
    EXPECT_EQ(log.back(), "b");
    ASSERT_EQ(deviceLog.lines.size(), 1u);
    EXPECT_EQ(deviceLog.lines[0], "QuorvelLog: Recorder.Update: boom");
    EXPECT_EQ(crashes, std::vector<std::string>{"Recorder.Update boom"});
}

// A gap of 0.5 s counts as only 0.1 s of loop time, while one of 0.02 s passes whole, so the total
// is 0.1 + 0.02 = 0.12.
TEST_F(FrameLoopTest, ClockDrivesFramesWithACap) {
    engine.Start();
    clock.Advance(0.5);
    engine.Frame();
    EXPECT_NEAR(engine.loop.Time(), 0.1, 1e-6);
    clock.Advance(0.02);
    engine.Frame();
    EXPECT_NEAR(engine.loop.Time(), 0.12, 1e-6);
}

// The frame's one walk finds the effects before the timelines run: an effect a track switches
// on, or a stopped handler starts, still moves in that same frame.
TEST_F(FrameLoopTest, AnEffectSwitchedOnByATimelineMovesInTheSameFrame) {
    // In the handler route the node is active but its effect is not started until the clip stops.
    // In the track route the effect is already started but its node is off until the track
    // switches it on.
    for (const bool byHandler : {false, true}) {
        SCOPED_TRACE(byHandler ? "started by a stopped handler" : "switched on by a track");
        Engine e{clock, random, deviceLog};
        Node& root = e.scene.Root();
        Node& sparks = root.AddChild("Sparks");
        sparks.particles = std::make_unique<ParticleEffect>();
        // Ten seconds of life outlast the single step, so the particle is still there when its age
        // is read.
        sparks.particles->lifetime = 10;
        if (byHandler) {
            root.Player().OnStopped(
                [&](TimelinePlayer&, const std::string&) { sparks.particles->Play(); });
        } else {
            sparks.SetActive(false);
            sparks.particles->Play();
        }
        auto t = std::make_shared<Timeline>();
        t->name = "Show";
        // The switch at 0.1 s lies inside the one 0.25 s step, which in the handler route must
        // also bring the clip to its end.
        t->Add(SwitchActive("Sparks", true, 0.1f));
        root.Player().Play(t, WrapMode::None);
        e.Start();
        e.Step(0.25f);
        ASSERT_TRUE(sparks.Active());
        ASSERT_FALSE(sparks.particles->Live().empty());
        // An age above zero means the particle was stepped after it was emitted, not merely
        // created.
        EXPECT_GT(sparks.particles->Live().front().age, 0.0f);
    }
}

// What moves by itself is looked for again only after the tree changed: every kind of change
// between two frames must be seen, and a destroyed node's parts never stepped.
TEST_F(FrameLoopTest, WhatMovesByItselfIsFoundAgainAfterTheTreeChanges) {
    auto liveEffect = [](Node& n) {
        n.particles = std::make_unique<ParticleEffect>();
        n.particles->lifetime = 10;
        n.particles->Play();
    };
    auto age = [](const Node& n) {
        return n.particles && !n.particles->Live().empty() ? n.particles->Live().front().age : 0;
    };
    // The callbacks capture this by reference and use it to carry a subtree from `before` to
    // `change`, or to keep one that was taken out.
    std::unique_ptr<Node> spare;  // a subtree outside the tree
    struct Case {
        const char* name;
        std::function<void(Node& held)> before;               // the tree the first frame finds
        std::function<Node&(Node& root, Node& held)> change;  // gives the node to look at
        bool moves;
    };
    // Each change happens after a first frame has already searched the tree, so a search result
    // kept from that frame would be out of date.
    const std::vector<Case> cases = {
        {"an effect given to a node in the tree", [](Node&) {},
         [&](Node&, Node& held) -> Node& {
             liveEffect(held);
             return held;
         },
         true},
        {"an effect found dead, then started",
         [](Node& held) { held.particles = std::make_unique<ParticleEffect>(); },
         [](Node&, Node& held) -> Node& {
             held.particles->lifetime = 10;
             held.particles->Play();
             return held;
         },
         true},
        {"a switched-off node switched on",
         [&](Node& held) {
             liveEffect(held);
             held.SetActive(false);
         },
         [](Node&, Node& held) -> Node& {
             held.SetActive(true);
             return held;
         },
         true},
        {"a subtree with a live effect adopted",
         [&](Node&) {
             spare = std::make_unique<Node>("Spare");
             liveEffect(*spare);
         },
         [&](Node& root, Node&) -> Node& { return root.AddChild(std::move(spare)); }, true},
        {"a node taken out of the tree and kept", [&](Node& held) { liveEffect(held); },
         [&](Node&, Node& held) -> Node& {
             // Detach hands over ownership; holding the node in `spare` keeps the returned
             // reference valid for the age checks.
             spare = held.Detach();
             return *spare;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e{clock, random, deviceLog};
        Node& root = e.scene.Root();
        Node& held = root.AddChild("Held");
        c.before(held);
        // Parts that go with the node that holds them: stepping them after would touch freed
        // memory.
        Node& doomed = root.AddChild("Doomed");
        liveEffect(doomed);
        // The doomed node has both a live effect and a looping clip, so both kinds of part are in
        // use when it is destroyed.
        doomed.Player().Play(std::make_shared<Timeline>(), WrapMode::Loop);
        e.Start();
        e.Step(0.25f);
        Node& looked = c.change(root, held);
        const float before = age(looked);
        e.Step(0.25f);
        EXPECT_EQ(age(looked) > before, c.moves);
        root.DestroyChild(doomed);
        e.Step(0.25f);
        // Each round starts without a leftover subtree; after the adoption case the pointer has
        // been moved from and this does nothing.
        spare.reset();
    }
}

// A phase tells what happened to a finger since the previous NextFrame. A finger is listed once
// more as Ended or Canceled and then drops out.
TEST(TouchTrackerTest, ReportsPhasesPerFrame) {
    TouchTracker t;
    t.Down(0, {10, 20});
    auto f = t.NextFrame();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].phase, TouchPhase::Began);
    EXPECT_EQ(t.NextFrame()[0].phase, TouchPhase::Stationary);
    t.Move(0, {15, 20});
    f = t.NextFrame();
    EXPECT_EQ(f[0].phase, TouchPhase::Moved);
    // The delta is counted from the last reported position: 15 - 10 = 5.
    EXPECT_FLOAT_EQ(f[0].deltaPosition.x, 5);
    t.Down(1, {50, 50});
    t.Up(0, {16, 21});
    f = t.NextFrame();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].phase, TouchPhase::Ended);
    EXPECT_EQ(f[1].phase, TouchPhase::Began);
    EXPECT_EQ(f[1].fingerId, 1);
    t.Cancel(1);
    // Index 0 is finger 1 here, because finger 0 left the list after its Ended frame.
    EXPECT_EQ(t.NextFrame()[0].phase, TouchPhase::Canceled);
    EXPECT_TRUE(t.NextFrame().empty());
    // Down and up within one frame: Began now, Ended next frame.
    t.Down(2, {1, 1});
    t.Up(2, {1, 1});
    EXPECT_EQ(t.NextFrame()[0].phase, TouchPhase::Began);
    EXPECT_EQ(t.NextFrame()[0].phase, TouchPhase::Ended);
    EXPECT_FALSE(t.AnyDown());
}

TEST(RandomTest, SameSeedSameNumbers) {
    Random a(42), b(42), c(43);
    for (int i = 0; i < 100; ++i) {
        const float v = a.Value();
        EXPECT_EQ(v, b.Value());
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
        const int r = a.Range(3, 7);
        // The result is dropped on purpose: the draw keeps b at the same place in its sequence as
        // a, so the next Value can be compared.
        b.Range(3, 7);
        EXPECT_GE(r, 3);
        EXPECT_LT(r, 7);
    }
    EXPECT_NE(a.NextU32(), c.NextU32());
    // The upper bound is exclusive, so Range(3, 7) gives 3 to 6; an empty range gives its lower
    // bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
}  // namespace qv
