#pragma once
// Reads pack text straight into level records, without building a JSON tree first: a level
// start parses a whole pack, and the tree would cost several times the parse itself.

#include <string>
#include <string_view>

#include "levels/LevelData.h"

namespace qv {

/// Parses JSON text (double quotes) of a pack; throws LevelDataError whose message starts
/// with `where`.
JSPackData ReadPackJson(std::string_view json, const std::string& where);

}  // namespace qv
