#pragma once
// The generator's one random source: SplitMix64, seeded explicitly, with its own range
// functions so that the same seed gives the same levels on every compiler and library.

#include <cstdint>

namespace qv::levelgen {

class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [lo, hi]; the tiny modulo bias does not matter for level shapes.
    int Between(int lo, int hi) {
        return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    /// True with probability `p`.
    bool Chance(double p) { return static_cast<double>(Next() >> 11) * 0x1.0p-53 < p; }

  private:
    std::uint64_t state_;
};

/// A seed of its own for each level, so levels can be made in any order and on any thread.
inline std::uint64_t LevelSeed(std::uint64_t seed, int level, int attempt) {
    Rng mix(seed ^ (static_cast<std::uint64_t>(level) << 20) ^ static_cast<std::uint64_t>(attempt));
    mix.Next();
    return mix.Next();
}

}  // namespace qv::levelgen
