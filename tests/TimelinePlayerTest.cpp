/*
 * Exercises a timeline player on a small scene tree, and the animation curves by themselves. The
 * fixture plays a timeline on the root node, whose tracks find the child by its path, and collects
 * the names that the played and stopped callbacks report. Stops found while advancing come back as
 * events that the caller has to deliver, which the fixture's frame helper does after each step.
 * The curve tests need no scene and compare evaluated values with known points.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/TimelinePlayer.h"
#include "engine/scene/Node.h"

namespace qv {
namespace {

class TimelineTest : public ::testing::Test {
  protected:
    TimelineTest() {
        child = &root.AddChild("Panel");
        child->opacity = std::make_unique<OpacityGroup>();
        auto t = std::make_shared<Timeline>();
        t->name = "PanelScoreShow";
        t->Add(Tween("Panel", TrackProperty::Alpha, {0}, {1}, 0, 1.0f));
        // Starts at 0.5 s and lasts 0.5 s, so x stays 0 through the first half and both tracks end
        // together at 1 s.
        t->Add(Tween("Panel", TrackProperty::Position, {0, 0, 0}, {10, 0, 0}, 0.5f, 0.5f));
        timeline = t;
        player = &root.Player();
        player->OnStopped(
            [this](TimelinePlayer&, const std::string& name) { stopped.push_back(name); });
        player->OnPlayed(
            [this](TimelinePlayer&, const std::string& name) { played.push_back(name); });
    }
    // Events are delivered only once Advance has returned, so a stopped handler may call Play on
    // the same player without disturbing the step in progress.
    void Run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) {
            std::vector<TimelineEvent> events;
            player->Advance(dt, events);
            for (auto& e : events) e.player->DeliverStopped(e.name);
        }
    }
    Node root{"Root"};
    Node* child;
    std::shared_ptr<const Timeline> timeline;
    TimelinePlayer* player;
    std::vector<std::string> stopped, played;
};

TEST_F(TimelineTest, NoneAppliesFromTheStartAndStopsOnce) {
    child->opacity.Edit().alpha = 0.7f;
    player->Play(timeline, WrapMode::None);
    EXPECT_FLOAT_EQ(child->opacity->alpha, 0);  // applied at once
    EXPECT_EQ(played, std::vector<std::string>{"PanelScoreShow"});
    // Five steps of 0.1 s reach 0.5 s: alpha is half way while the position track is only about to
    // start.
    Run(5);
    EXPECT_NEAR(child->opacity->alpha, 0.5f, 1e-5);
    EXPECT_NEAR(child->LocalPosition().x, 0, 1e-5);
    EXPECT_TRUE(stopped.empty());
    // Ten more steps run well past the end, yet the stop is reported once and the end values stay
    // applied.
    Run(10);
    EXPECT_EQ(stopped, std::vector<std::string>{"PanelScoreShow"});
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(child->opacity->alpha, 1);
    EXPECT_FLOAT_EQ(child->LocalPosition().x, 10);
}

TEST_F(TimelineTest, HoldStaysOnTheLastFrameAndRaisesNothing) {
    player->Play(timeline, WrapMode::Hold);
    Run(30);
    EXPECT_TRUE(stopped.empty());
    EXPECT_TRUE(player->IsPlaying());
    // Thirty steps are 3 s, three times the duration, so the time must be held at the end.
    EXPECT_FLOAT_EQ(player->Time(), player->Duration());
    EXPECT_FLOAT_EQ(player->Duration(), 1.0f);
    EXPECT_FLOAT_EQ(child->opacity->alpha, 1);
}

TEST_F(TimelineTest, LoopWrapsAndNeverStopsByItself) {
    player->Play(timeline, WrapMode::Loop);
    Run(12);  // 1.2 s
    EXPECT_NEAR(player->Time(), 0.2f, 1e-4);
    EXPECT_NEAR(child->opacity->alpha, 0.2f, 1e-4);
    EXPECT_TRUE(stopped.empty());
    // An explicit Stop reports through the callback at once; no event has to be delivered for it.
    player->Stop();
    EXPECT_EQ(stopped.size(), 1u);
    player->Stop();  // not playing: no second event
    EXPECT_EQ(stopped.size(), 1u);
}

TEST_F(TimelineTest, ReplayFromAStoppedHandlerIsNotStoppedAgain) {
    int replays = 0;
    // Joins the fixture's handler, which goes on recording names. The counter limits it to one
    // replay.
    player->OnStopped([&](TimelinePlayer& p, const std::string&) {
        if (replays++ == 0) p.Play(timeline, WrapMode::None);
    });
    player->Play(timeline, WrapMode::None);
    Run(4, 0.25f);  // exactly at the end in binary floating point
    // The single entry belongs to the first run. The replay began during delivery and no step
    // followed, so its time is still 0.
    EXPECT_EQ(stopped.size(), 1u);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_NEAR(player->Time(), 0.0f, 1e-5);
}

TEST_F(TimelineTest, TracksStepActiveAndIgnoreMissingTargets) {
    auto t = std::make_shared<Timeline>();
    t->name = "Blink";
    t->Add(SwitchActive("Panel", true, 0.5f));
    t->Add(Tween("Gone/Away", TrackProperty::Scale, {0, 0, 0}, {1, 1, 1}, 0, 1));
    player->Play(t, WrapMode::None);
    // Ahead of its switch at 0.5 s the track applies the opposite state, so Play hides the panel
    // immediately.
    EXPECT_FALSE(child->Active());
    // Checks at 0.4 s and 0.6 s keep clear of the switch itself, as sums of 0.1f are inexact.
    Run(4);
    EXPECT_FALSE(child->Active());
    Run(2);
    EXPECT_TRUE(child->Active());
}

TEST(Curves, NamedCurvesRunFromZeroToOne) {
    for (const char* name : {"linear", "easeIn", "easeOut", "easeInOut", "overshoot", "bounce"}) {
        const Curve& c = NamedCurve(name);
        EXPECT_NEAR(c.Evaluate(0), 0, 1e-6) << name;
        EXPECT_NEAR(c.Evaluate(1), 1, 1e-6) << name;
        EXPECT_NEAR(c.Evaluate(-1), 0, 1e-6) << name;  // clamped outside the keys
        EXPECT_NEAR(c.Evaluate(2), 1, 1e-6) << name;
    }
    EXPECT_NEAR(NamedCurve("linear").Evaluate(0.3f), 0.3f, 1e-6);
    EXPECT_LT(NamedCurve("easeIn").Evaluate(0.5f), 0.5f);
    EXPECT_GT(NamedCurve("easeOut").Evaluate(0.5f), 0.5f);
    EXPECT_NEAR(NamedCurve("easeInOut").Evaluate(0.5f), 0.5f, 1e-6);
    EXPECT_GT(NamedCurve("overshoot").Evaluate(0.7f), 1.0f);
    // Kept out of the loop above because it starts at 1, dips to 0 and returns.
    const Curve& pulse = NamedCurve("pulse");
    EXPECT_NEAR(pulse.Evaluate(0), 1, 1e-6);
    EXPECT_NEAR(pulse.Evaluate(0.5f), 0, 1e-6);
    EXPECT_NEAR(pulse.Evaluate(1), 1, 1e-6);
    // Equal addresses show that an unknown name yields the linear curve object itself, not a copy.
    EXPECT_EQ(&NamedCurve("no such curve"), &NamedCurve("linear"));
}

TEST(Curves, HermiteUsesTangents) {
    // Slope 1 at both ends of a unit segment is the straight line; slope 0 is smoothstep.
    EXPECT_NEAR(Curve({{0, 0, 1, 1}, {1, 1, 1, 1}}).Evaluate(0.25f), 0.25f, 1e-6);
    // Smoothstep is 3t^2 - 2t^3, at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(Curve({{0, 0, 0, 0}, {1, 1, 0, 0}}).Evaluate(0.25f), 0.15625f, 1e-6);
    // Keys spread over two seconds scale the tangents with the segment.
    EXPECT_NEAR(Curve({{0, 0, 0.5f, 0.5f}, {2, 1, 0.5f, 0.5f}}).Evaluate(1), 0.5f, 1e-6);
}

}  // namespace
}  // namespace qv
