#pragma once
// The difficulty curve of the real levels as a PNG, axes titled and with a legend: each level's
// difficulty as the solver measured it, its running mean, and the slides its certificate needs.

#include <string>
#include <vector>

#include "LevelStats.h"

namespace qv::levelgen {

/// PNG bytes; `levels` in level order from level 1, breathers marked. Short runs (the first
/// packs, say) get a tick every five levels, long ones every fifty.
std::string PlotDifficultyCurve(const std::vector<LevelStats>& levels);

}  // namespace qv::levelgen
