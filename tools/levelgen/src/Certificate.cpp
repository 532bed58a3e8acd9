/*
 * Turns solution certificates into JSON text by direct string building and reads that text back
 * through nlohmann::json, with MoveText and ReadMove converting the single moves in each
 * direction.
 */
#include "Certificate.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace qv::levelgen {

std::string WriteCertificates(const std::vector<Certificate>& certificates) {
    std::string out = "{\"levels\": [\n";
    for (std::size_t i = 0; i < certificates.size(); ++i) {
        const Certificate& c = certificates[i];
        out += "{\"level\": " + std::to_string(c.Level) +
               ", \"merges\": " + std::to_string(c.Merges) + ", \"moves\": [";
        for (std::size_t m = 0; m < c.Moves.size(); ++m) {
            if (m) out += ", ";
            out += MoveText(c.Moves[m]);
        }
        // JSON allows no trailing comma, so the last level closes without one. An empty list skips
        // the loop and still gives a valid document with an empty array.
        out += i + 1 < certificates.size() ? "]},\n" : "]}\n";
    }
    out += "]}\n";
    return out;
}

std::vector<Certificate> ReadCertificates(const std::string& text) {
    std::vector<Certificate> out;
    try {
        const nlohmann::json doc = nlohmann::json::parse(text);
        for (const nlohmann::json& level : doc.at("levels")) {
            Certificate c;
            c.Level = level.at("level").get<int>();
            c.Merges = level.at("merges").get<int>();
            for (const nlohmann::json& mv : level.at("moves")) c.Moves.push_back(ReadMove(mv));
            out.push_back(std::move(c));
        }
    } catch (const nlohmann::json::exception& e) {
        // A parse error, a missing key or a wrong value type arrives here, and the levels read so
        // far are discarded.
        throw std::runtime_error(std::string("solutions file: ") + e.what());
    }
    return out;
}

}  // namespace qv::levelgen
