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

void Engine::Frame() {
    const double now = clock_.Now();
    const float dt = static_cast<float>(std::clamp(now - lastTime_, 0.0, 0.1));
    lastTime_ = now;
    Step(dt);
}

void Engine::Step(float dt) {
    touches_ = input.NextFrame();
    HandleButtons();
    loop.UpdateControllers(dt);
    loop.RunDueCalls();
    AdvanceTimelines(dt);
    AdvanceParticlesAndScrolls(dt);
    loop.RunEndOfFrame();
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
    for (Node* b : presses)
        if (onButton) loop.Guard("Engine.ButtonPress", [&] { onButton(*b); });
}

// Players are gathered first and their "stopped" events delivered after the walk, so a
// handler may change the tree freely.
static void GatherPlayers(Node& n, std::vector<TimelinePlayer*>& out, bool activeOnly = true) {
    if (activeOnly && !n.Active()) return;
    if (n.player) out.push_back(n.player.get());
    for (const auto& c : n.Children()) GatherPlayers(*c, out, activeOnly);
}

void Engine::AdvanceTimelines(float dt) {
    std::vector<TimelinePlayer*> players;
    GatherPlayers(scene.Root(), players);
    std::vector<TimelineEvent> events;
    for (TimelinePlayer* p : players) p->Advance(dt, events);
    for (const TimelineEvent& e : events) {
        // An earlier handler may have destroyed this player's node; deliver only to live ones.
        if (&e != &events.front()) {
            players.clear();
            GatherPlayers(scene.Root(), players, false);
            if (std::find(players.begin(), players.end(), e.player) == players.end()) continue;
        }
        loop.Guard("TimelinePlayer.Stopped", [&] { e.player->DeliverStopped(e.name); });
    }
}

static void GatherMoving(Node& n, std::vector<ParticleEffect*>& fx,
                         std::vector<ScrollView*>& scrolls) {
    if (!n.Active()) return;
    if (n.particles && n.particles->IsAlive()) fx.push_back(n.particles.get());
    if (n.scroll) scrolls.push_back(n.scroll.get());
    for (const auto& c : n.Children()) GatherMoving(*c, fx, scrolls);
}

void Engine::AdvanceParticlesAndScrolls(float dt) {
    std::vector<ParticleEffect*> fx;
    std::vector<ScrollView*> scrolls;
    GatherMoving(scene.Root(), fx, scrolls);
    for (ParticleEffect* p : fx) p->Step(dt, random_);
    for (ScrollView* s : scrolls) s->Update(touches_, dt);
}

}  // namespace qv
