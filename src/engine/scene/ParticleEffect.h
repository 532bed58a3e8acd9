#pragma once
// A particle effect: bursts and a steady rate of small shapes that fly out from an emission
// area, slow down and fade. Simulated in the node's own units with the scene's random source.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vec.h"
#include "engine/core/Color.h"
#include "engine/core/Material.h"
#include "engine/core/Random.h"
#include "engine/scene/Sprite.h"

namespace qv {

struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0;       ///< seconds
    float lifetime = 1;  ///< seconds
    float size = 0.1f;   ///< local units
    float spin = 0;      ///< degrees per second
    float angle = 0;     ///< degrees
};

class ParticleEffect {
  public:
    int burst = 24;                         ///< particles emitted at Play
    float rate = 0;                         ///< particles per second while playing
    float lifetime = 1.2f;                  ///< seconds
    float speedMin = 1, speedMax = 3;       ///< local units per second
    float sizeMin = 0.1f, sizeMax = 0.25f;  ///< local units
    float drag = 1.5f;                      ///< share of speed lost per second
    Vec2 emissionArea{0.2f, 0.2f};          ///< local units, before the scale below
    Vec2 emissionScale{1, 1};               ///< scales the emission area
    ShapeKind shape = ShapeKind::Hexagon;
    Color startColor{};  ///< multiplied with the colour property "_EmisColor"
    int sortingLayer = 0;
    int sortingOrder = 0;
    bool loop = false;  ///< keep emitting at `rate` until Stop
    /// Background drift: the engine steps it a few times a second and lets it rest while the
    /// player is away, instead of every frame; default off.
    bool decorative = false;

    void Play();
    /// Stops emitting; particles in flight live out their time.
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }
    /// True while anything is emitting or in flight.
    bool IsAlive() const { return playing_ || !live_.empty(); }

    /// Shared colours (a theme tints every merge burst at once); when set, its properties
    /// stand in for the effect's own.
    std::shared_ptr<Material> material;

    /// Named colour properties ("_EmisColor"), from the material when there is one; white when
    /// unset.
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, Color c) { colors_[std::string(property)] = c; }

    /// Engine: advances the simulation by dt seconds.
    void Step(float dt, Random& random);
    const std::vector<Particle>& Live() const { return live_; }

  private:
    void Emit(int count, Random& random);

    bool playing_ = false;
    int pendingBurst_ = 0;
    float rateCarry_ = 0;
    std::vector<Particle> live_;
    std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace qv
