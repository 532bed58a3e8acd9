#pragma once
// Makes one level to its plan: builds boards until the solver wins one with the planned amount
// of sliding, and keeps the solver's shortest win as the level's certificate.

#include <cstdint>

#include "LevelPlan.h"
#include "Solver.h"
#include "levels/LevelData.h"

namespace qv::levelgen {

struct GeneratorConfig {
    std::uint64_t Seed = 1;
    SolverLimits Solver;
    int MaxAttempts = 80;  ///< boards tried per level before the closest miss is taken
};

struct GeneratedLevel {
    LevelPlan Plan;
    JSLvlData Level;        ///< allowance set: the fewest merges plus the plan's slack
    SolverResult Solution;  ///< the certificate
    int Attempts = 0;
};

/// Deterministic for a given level number and configuration.
GeneratedLevel GenerateLevel(int level, const GeneratorConfig& config);

}  // namespace qv::levelgen
