#pragma once
// All 500 levels at once: made in parallel (each level has its own seed, so the result does not
// depend on the number of threads), and laid out as the game's packs.

#include <functional>
#include <string>
#include <vector>

#include "LevelGenerator.h"

namespace qv::levelgen {

inline constexpr int LevelCount = 500;

/// Levels first..last (from 1), in order; `jobs` threads.
std::vector<GeneratedLevel> GenerateLevels(int first, int last, const GeneratorConfig& config,
                                           int jobs);

/// Runs `work(i)` for i in [0, count) on `jobs` threads, each index exactly once.
void ParallelFor(int count, int jobs, const std::function<void(int)>& work);

/// The pack text of pack `pack` from the levels (indexed by level - 1), as LevelHelper writes it.
std::string PackText(const std::vector<GeneratedLevel>& levels, int pack);

/// Number of packs that hold levels 1 to LevelCount.
int PackCount();

}  // namespace qv::levelgen
