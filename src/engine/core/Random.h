#pragma once
// The one seeded random source (xoshiro128**): the same seed gives the same numbers on every
// platform, unlike the standard distributions.

#include <cstdint>

namespace qv {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t NextU32();
    /// Uniform in [0, 1).
    float Value();
    /// Uniform in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }
    /// Uniform integer in [lo, hi) (hi exclusive); lo when the range is empty.
    int Range(int lo, int hi);

  private:
    std::uint32_t s_[4]{};
};

}  // namespace qv
