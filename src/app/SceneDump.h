#pragma once
// The runner's JSON snapshot: frame number, time, every active node with its screen rectangle,
// the texts of active labels, and the state the scene content exposes.

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace qv {

nlohmann::json DumpScene(const Engine& engine, const nlohmann::json& state);

}  // namespace qv
