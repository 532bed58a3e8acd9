#pragma once
// The shipped levels' solution certificates, for tests that play levels through the game.

#include <cstddef>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace qv::test {

/// Level `level`'s certificate from assets/Levels/solutions.json (read once).
inline const nlohmann::json& Certificate(int level) {
    static const nlohmann::json all =
        nlohmann::json::parse(std::ifstream(std::string(QV_ASSET_DIR) + "/Levels/solutions.json"));
    return all.at("levels").at(static_cast<std::size_t>(level - 1));
}

}  // namespace qv::test
