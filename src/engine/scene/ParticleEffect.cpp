/*
 * Simulates the small shapes of an effect. Play only queues a burst; Step emits it, adds what the
 * steady rate is due, then moves, slows and ages the live particles and drops those past their
 * lifetime.
 */
#include "engine/scene/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv {

void ParticleEffect::Play() {
    playing_ = true;
    // Added rather than set, so two calls before the next Step emit two bursts.
    pendingBurst_ += burst;
    rateCarry_ = 0;
}

Color ParticleEffect::GetColor(std::string_view property) const {
    // With a material set, the effect's own colours are not consulted, even for a property the
    // material lacks.
    if (material) return material->Get(property);
    auto it = colors_.find(property);
    return it == colors_.end() ? Color{} : it->second;
}

void ParticleEffect::Emit(int count, Random& random) {
    for (int i = 0; i < count; ++i) {
        const float dir = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
        const float speed = random.Range(speedMin, speedMax);
        Particle p;
        p.position = {random.Range(-0.5f, 0.5f) * emissionArea.x * emissionScale.x,
                      random.Range(-0.5f, 0.5f) * emissionArea.y * emissionScale.y};
        p.velocity = {std::cos(dir) * speed, std::sin(dir) * speed};
        // Lifetimes vary from 70 to 100 percent of the set value, so a burst thins out instead of
        // vanishing at once.
        p.lifetime = lifetime * random.Range(0.7f, 1.0f);
        p.size = random.Range(sizeMin, sizeMax);
        p.spin = random.Range(-180.0f, 180.0f);
        live_.push_back(p);
    }
}

void ParticleEffect::Step(float dt, Random& random) {
    if (pendingBurst_ > 0) {
        Emit(pendingBurst_, random);
        pendingBurst_ = 0;
    }
    if (playing_ && rate > 0) {
        rateCarry_ += rate * dt;
        const int n = static_cast<int>(rateCarry_);
        // The fraction is carried over so that low rates still emit. At rate 10 and dt 0.016 each
        // step adds 0.16, and the seventh reaches 1.12: one particle, 0.12 kept.
        rateCarry_ -= static_cast<float>(n);
        Emit(n, random);
    }
    if (playing_ && !loop && rate <= 0) playing_ = false;  // a pure burst is done once emitted
    // Clamped because a long step would otherwise turn the velocity round: drag 1.5 with dt 1
    // would give -0.5.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : live_) {
        p.age += dt;
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;
        p.velocity.x *= keep;
        p.velocity.y *= keep;
        p.angle += p.spin * dt;
    }
    std::erase_if(live_, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace qv
