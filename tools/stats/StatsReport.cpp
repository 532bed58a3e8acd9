/*
 * Turns the analytics files of a folder into a Report and prints it as text or JSON. ReadReport
 * walks the event files and then the crash files from oldest to newest, handing each non-empty
 * line to AddEventLine or AddCrashLine. Both add to the same Report, and a line that throws is
 * counted in badLines while reading goes on. The order matters for the tool and advert counters,
 * where a later event overwrites an earlier one.
 */
#include "StatsReport.h"

#include <cstdio>
#include <fstream>

#include "services/JsonLinesAnalytics.h"
#include "services/RollingLines.h"

namespace qv::stats {

namespace {

using Json = nlohmann::json;

// Throws for a missing or non-integer parameter, which AddEventLine turns into a bad line. As the
// argument is worked out before the map lookup, a bad level number creates no row.
int IntParam(const Json& params, const char* name) {
    const auto it = params.find(name);
    if (it == params.end() || !it->is_number_integer()) throw std::invalid_argument(name);
    return it->get<int>();
}

void ReadGenerations(const std::filesystem::path& file, Report& r,
                     void (*add)(Report&, const std::string&)) {
    const RollingLines rolling(file);
    // Generation 0 comes last, as the newest. A missing file fails to open and so yields no lines.
    for (int n = RollingLines::OldFilesKept; n >= 0; --n) {
        std::ifstream in(rolling.Generation(n));
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) add(r, line);
    }
}

}  // namespace

double LevelRow::WinRate() const {
    // The larger count keeps the rate at 1 or below when starts are missing: 0 starts and 1 win
    // give 1/1. With 2 starts, 1 win and no fail it is 1/2, the unfinished play counting against
    // the level.
    const int plays = std::max(starts, wins + fails);
    return plays == 0 ? 0.0 : static_cast<double>(wins) / plays;
}

void AddEventLine(Report& r, const std::string& line) {
    try {
        const Json e = Json::parse(line);
        const std::string name = e.at("name").get<std::string>();
        const Json& params = e.at("params");
        if (name == "level_start") {
            ++r.levels[IntParam(params, "level_name")].starts;
        } else if (name == "level_end") {
            LevelRow& row = r.levels[IntParam(params, "level_name")];
            // The outcome is compared as text: a value other than the string "True" counts as a
            // fail.
            ++(params.at("success") == "True" ? row.wins : row.fails);
        } else if (name == "tool_status" || name == "ad_status") {
            auto& counters = name == "tool_status" ? r.tools : r.adverts;
            // Counters are assigned, not summed, and one that a newer event leaves out keeps its
            // older value. The two level numbers are integers too, so they are skipped by name.
            for (const auto& [key, value] : params.items())
                if (value.is_number_integer() && key != "open_lvl" && key != "curr_lvl")
                    counters[key] = value.get<std::int64_t>();
            if (name == "tool_status") ++r.levels[IntParam(params, "curr_lvl")].toolUses;
        }
    } catch (const std::exception&) {
        ++r.badLines;
    }
}

void AddCrashLine(Report& r, const std::string& line) {
    try {
        const Json e = Json::parse(line);
        // An object without the key is counted under "(none)"; a line that is not an object throws
        // and becomes a bad line.
        ++r.crashes[e.value("Crash_Location", std::string("(none)"))];
    } catch (const std::exception&) {
        ++r.badLines;
    }
}

Report ReadReport(const std::filesystem::path& dir) {
    std::filesystem::path folder = dir / JsonLinesAnalytics::FolderName;
    if (!std::filesystem::is_directory(folder)) folder = dir;
    Report r;
    ReadGenerations(folder / JsonLinesAnalytics::EventsFile, r, AddEventLine);
    ReadGenerations(folder / JsonLinesAnalytics::CrashesFile, r, AddCrashLine);
    return r;
}

std::string FormatText(const Report& r) {
    std::string out = "level  starts    wins   fails  win rate  tools\n";
    // Five ints of at most 11 characters, the rate, the spaces and the mark come to 78 characters,
    // so a row fits; a wider format needs this checked again.
    char row[96];
    for (const auto& [level, l] : r.levels) {
        // A level that fewer than half its players win is where they give up.
        const bool low = l.WinRate() < 0.5;
        // The rate is rounded for print but not for the mark: 124 wins in 250 plays show as 50%
        // and are still marked low.
        std::snprintf(row, sizeof row, "%5d %7d %7d %7d %8.0f%% %6d%s\n", level, l.starts, l.wins,
                      l.fails, l.WinRate() * 100, l.toolUses, low ? "  <- low" : "");
        out += row;
    }
    auto counters = [&](const char* title, const std::map<std::string, std::int64_t>& m) {
        out += title;
        if (m.empty()) out += " none";
        for (const auto& [k, v] : m) out += " " + k + "=" + std::to_string(v);
        out += "\n";
    };
    counters("tools:", r.tools);
    counters("adverts:", r.adverts);
    out += "crashes:";
    if (r.crashes.empty()) out += " none";
    for (const auto& [k, v] : r.crashes) out += " " + k + "=" + std::to_string(v);
    out += "\n";
    if (r.badLines > 0) out += "unreadable lines: " + std::to_string(r.badLines) + "\n";
    return out;
}

nlohmann::ordered_json FormatJson(const Report& r) {
    nlohmann::ordered_json j;
    // Set up as an array first, so that a report without levels gives [] and not null.
    j["levels"] = nlohmann::ordered_json::array();
    for (const auto& [level, l] : r.levels)
        j["levels"].push_back({{"level", level},
                               {"starts", l.starts},
                               {"wins", l.wins},
                               {"fails", l.fails},
                               {"winRate", l.WinRate()},
                               {"toolUses", l.toolUses}});
    j["tools"] = r.tools;
    j["adverts"] = r.adverts;
    j["crashes"] = r.crashes;
    j["badLines"] = r.badLines;
    return j;
}

}  // namespace qv::stats
