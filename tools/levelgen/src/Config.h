#pragma once
// The generator's committed configuration (tools/levelgen/config.json): the seed and the
// solver's bounds. The same file regenerates the same packs byte for byte.

#include <string>

#include "LevelGenerator.h"

namespace qv::levelgen {

/// Throws std::runtime_error naming `path` when the file is missing or malformed.
GeneratorConfig LoadConfig(const std::string& path);

}  // namespace qv::levelgen
