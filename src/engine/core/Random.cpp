/*
 * Spreads a 64-bit seed over four state words and steps them for each number drawn. Floats and
 * integers both come from NextU32, so they advance one common sequence.
 */
#include "engine/core/Random.h"

namespace qv {

static std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

void Random::Seed(std::uint64_t seed) {
    // splitmix64 spreads any seed (0 included) over the four state words.
    for (int i = 0; i < 4; i += 2) {
        seed += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        s_[i] = static_cast<std::uint32_t>(z);
        s_[i + 1] = static_cast<std::uint32_t>(z >> 32);
    }
}

std::uint32_t Random::NextU32() {
    const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    // Saved before s_[1] is mixed below, because the later xor needs the old value.
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

float Random::Value() {
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is
    // 16777215/16777216, still below 1.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

int Random::Range(int lo, int hi) {
    // An empty range draws nothing, so the sequence does not advance.
    if (hi <= lo) return lo;
    const auto span = static_cast<std::uint32_t>(hi - lo);
    return lo + static_cast<int>(NextU32() % span);
}

}  // namespace qv
