#include "engine/Engine.h"

#include <algorithm>

#include "engine/anim/TimelinePlayer.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/ScrollView.h"

namespace qv {

Engine::Engine(Clock& clock, Random& random, DeviceLog& log)
    : clock_(clock), random_(random), log_(log) {
    ReportErrorsTo(nullptr);
}

void Engine::ReportErrorsTo(FrameLoop::ErrorSink crashes) {
    loop.SetErrorSink(
        [this, crashes = std::move(crashes)](const std::string& where, const std::string& what) {
            log_.Write(where + ": " + what);
            if (crashes) crashes(where, what);
        });
}

void Engine::Start() {
    loop.Start();
    lastTime_ = clock_.Now();
}

void Engine::Frame(bool afterIdleWait) {
    const double now = clock_.Now();
    const double gap = std::max(0.0, now - lastTime_);
    const float dt = static_cast<float>(std::min(gap, 0.1));
    lastTime_ = now;
    // A wait while nothing moved is no stall: delayed calls still come due on the clock's time.
    if (afterIdleWait && !animating_) loop.Skip(gap - dt);
    Step(dt);
}

void Engine::Step(float dt) {
    touches_ = input.NextFrame();
    if (!touches_.empty()) lastTouch_ = loop.Time();
    HandleButtons();
    loop.UpdateControllers(dt);
    // Input, a delayed call or end-of-frame work may start something the walks below have
    // passed already: such a frame is followed by another before the window may wait.
    const bool ranCalls = loop.NextDue() <= loop.Time() + 1e-9;
    loop.RunDueCalls();
    AdvanceTimelines(dt);
    AdvanceParticlesAndScrolls(dt);
    const bool ranEndOfFrame = loop.HasEndOfFrameWork();
    loop.RunEndOfFrame();
    animating_ = animating_ || !touches_.empty() || ranCalls || ranEndOfFrame ||
                 loop.HasBusyController() || loop.HasEndOfFrameWork();
}

double Engine::IdleWait() const {
    if (animating_) return 0;
    double wait = loop.NextDue() - loop.Time();
    if (decorationsLive_ && !DecorationsResting())
        wait = std::min(wait, static_cast<double>(DecorativeStep - decorativeCarry_));
    return std::max(0.0, wait);
}

bool Engine::DecorationsResting() const {
    return loop.Time() - lastTouch_ >= DecorativeRestAfter;
}

void Engine::HandleButtons() {
    std::vector<Node*> presses;
    for (const Touch& t : touches_) {
        auto topButton = [&]() -> Node* {
            const std::vector<Hit> hits = scene.HitTest(t.position);
            return hits.empty() ? nullptr : Scene::PressableButtonOf(hits.front().node);
        };
        if (t.phase == TouchPhase::Began) {
            if (Node* b = topButton()) pressed_[t.fingerId] = b;
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            auto it = pressed_.find(t.fingerId);
            if (it == pressed_.end()) continue;
            Node* down = it->second;
            pressed_.erase(it);
            if (t.phase == TouchPhase::Ended && topButton() == down) presses.push_back(down);
        }
    }
    scene.heldButtons.clear();
    for (const auto& [finger, b] : pressed_) scene.heldButtons.push_back(b);
    for (Node* b : presses)
        if (onButton) loop.Guard("Engine.ButtonPress", [&] { onButton(*b); });
}

// A walk finds what moves by itself: timeline players, particle effects and scroll views. It is
// walked again only when the tree changed since (the counter tells), which on a big board saves
// a walk of every node a frame. Players' "stopped" events are delivered after the players have
// advanced, so a handler may change the tree freely.
static void GatherPlayers(Node& n, std::vector<TimelinePlayer*>& out, bool activeOnly = true) {
    if (activeOnly && !n.Active()) return;
    if (n.player) out.push_back(n.player.get());
    for (const auto& c : n.Children()) GatherPlayers(*c, out, activeOnly);
}

static void GatherMoving(Node& n, std::vector<TimelinePlayer*>& players,
                         std::vector<ParticleEffect*>& fx, std::vector<ScrollView*>& scrolls) {
    if (!n.Active()) return;
    if (n.player) players.push_back(n.player.get());
    if (n.particles) fx.push_back(n.particles.get());
    if (n.scroll) scrolls.push_back(n.scroll.get());
    for (const auto& c : n.Children()) GatherMoving(*c, players, fx, scrolls);
}

void Engine::GatherMovingIfChanged() {
    if (gathered_ && gatheredAt_ == Node::TreeChanges()) return;
    players_.clear();
    effects_.clear();
    scrolls_.clear();
    GatherMoving(scene.Root(), players_, effects_, scrolls_);
    gathered_ = true;
    gatheredAt_ = Node::TreeChanges();
}

void Engine::AdvanceTimelines(float dt) {
    GatherMovingIfChanged();
    std::vector<TimelineEvent> events;
    for (TimelinePlayer* p : players_) p->Advance(dt, events);
    // A "stopped" handler often starts what comes next: the frame after it is run too.
    animating_ =
        !events.empty() || std::any_of(players_.begin(), players_.end(),
                                       [](const TimelinePlayer* p) { return p->IsMoving(); });
    std::vector<TimelinePlayer*> live;
    for (const TimelineEvent& e : events) {
        // An earlier handler may have destroyed this player's node; deliver only to live ones.
        if (&e != &events.front()) {
            live.clear();
            GatherPlayers(scene.Root(), live, false);
            if (std::find(live.begin(), live.end(), e.player) == live.end()) continue;
        }
        loop.Guard("TimelinePlayer.Stopped", [&] { e.player->DeliverStopped(e.name); });
    }
}

void Engine::AdvanceParticlesAndScrolls(float dt) {
    // A track or a handler may have switched a node or started an effect since.
    GatherMovingIfChanged();
    decorativeCarry_ = DecorationsResting() ? 0.0f : decorativeCarry_ + dt;
    const bool decorativeDue = decorativeCarry_ + 1e-4f >= DecorativeStep;
    // After a long frame the drift takes a bounded step rather than jumping.
    const float decorativeDt = std::min(decorativeCarry_, 4 * DecorativeStep);
    decorationsLive_ = false;
    for (ParticleEffect* p : effects_) {
        if (!p->IsAlive()) continue;
        if (!p->decorative) {
            p->Step(dt, random_);
            animating_ = animating_ || p->IsAlive();
            continue;
        }
        decorationsLive_ = true;
        if (decorativeDue) p->Step(decorativeDt, random_);
    }
    if (decorativeDue) decorativeCarry_ = 0;
    for (ScrollView* s : scrolls_) {
        s->Update(touches_, dt);
        animating_ = animating_ || s->Dragging() || s->Velocity() != 0;
    }
}

}  // namespace qv
