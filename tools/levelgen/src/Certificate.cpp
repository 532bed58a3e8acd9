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
            const Move& mv = c.Moves[m];
            if (m) out += ", ";
            if (mv.Kind == MoveKind::Tap)
                out += "[\"tap\", " + std::to_string(mv.Row) + ", " + std::to_string(mv.Col) + "]";
            else
                out += "[\"slide\", " + std::to_string(mv.Row) + ", " + std::to_string(mv.Col) +
                       ", " + std::to_string(mv.Axis) + ", " + std::to_string(mv.K) + "]";
        }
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
            for (const nlohmann::json& mv : level.at("moves")) {
                Move m;
                const std::string kind = mv.at(0).get<std::string>();
                m.Row = mv.at(1).get<int>();
                m.Col = mv.at(2).get<int>();
                if (kind == "slide") {
                    m.Kind = MoveKind::Slide;
                    m.Axis = mv.at(3).get<int>();
                    m.K = mv.at(4).get<int>();
                } else if (kind != "tap") {
                    throw std::runtime_error("unknown move \"" + kind + "\"");
                }
                c.Moves.push_back(m);
            }
            out.push_back(std::move(c));
        }
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("solutions file: ") + e.what());
    }
    return out;
}

}  // namespace qv::levelgen
