#pragma once
// The board shapes of a run of levels as a markdown table for docs/levels.md: for each kind of
// shape how many levels and footprints it has, then the most used footprints and the repeats.

#include <string>
#include <vector>

#include "LevelPlan.h"

namespace qv::levelgen {

/// `plans` in level order.
std::string FootprintTable(const std::vector<LevelPlan>& plans);

}  // namespace qv::levelgen
