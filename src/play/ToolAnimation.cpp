#include "play/ToolAnimation.h"

#include <cmath>
#include <numbers>

namespace qv {

float NlerpTurnDegrees(float FromDeg, float ToDeg, float s) {
    // Two unit quaternions about z, (cos h, sin h); blended component-wise and normalised,
    // then read back as an angle. Normalising does not change the angle, so it is skipped.
    constexpr float Rad = std::numbers::pi_v<float> / 180.0f;
    const float h0 = FromDeg * Rad * 0.5f, h1 = ToDeg * Rad * 0.5f;
    float w0 = std::cos(h0), z0 = std::sin(h0);
    float w1 = std::cos(h1), z1 = std::sin(h1);
    if (w0 * w1 + z0 * z1 < 0) w1 = -w1, z1 = -z1;  // the short way round
    const float w = w0 + (w1 - w0) * s, z = z0 + (z1 - z0) * s;
    return 2.0f * std::atan2(z, w) / Rad;
}

namespace {

void Gather(Node& n, std::vector<Node*>& out) {
    if (n.sprite) out.push_back(&n);
    for (const auto& c : n.Children()) Gather(*c, out);
}

}  // namespace

void CoverFade::Begin(Node& Cover) {
    parts_.clear();
    parts_.push_back({&Cover, 1.0f});
    std::vector<Node*> marks;
    for (const auto& c : Cover.Children()) Gather(*c, marks);
    for (Node* m : marks) parts_.push_back({m, m->sprite->color.a});
}

void CoverFade::Set(float Alpha) {
    if (parts_.empty()) return;
    Node& cover = *parts_.front().node;
    if (cover.sprite) cover.sprite.Edit().color = Color{1, 1, 1, Alpha};
    for (std::size_t i = 1; i < parts_.size(); ++i)
        parts_[i].node->sprite.Edit().color.a = parts_[i].alpha * Alpha;
}

}  // namespace qv
