/*
 * Reads the generator's settings from a JSON file into a GeneratorConfig, turning both a file that
 * cannot be opened and a JSON error into a std::runtime_error that carries the path.
 */
#include "Config.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace qv::levelgen {

GeneratorConfig LoadConfig(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    try {
        const nlohmann::json doc = nlohmann::json::parse(text.str());
        GeneratorConfig config;
        // The settings are fetched with at(), so a missing key throws instead of quietly leaving a
        // default in place.
        config.Seed = doc.at("seed").get<std::uint64_t>();
        config.MaxAttempts = doc.at("maxAttempts").get<int>();
        const nlohmann::json& solver = doc.at("solver");
        config.Solver.MaxSlidesBetweenMerges = solver.at("maxSlidesBetweenMerges").get<int>();
        config.Solver.MaxSlides = solver.at("maxSlides").get<int>();
        config.Solver.MaxNodes = solver.at("maxNodes").get<std::int64_t>();
        return config;
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

}  // namespace qv::levelgen
