#pragma once
// What a data folder's analytics files say: per level the starts, wins and fails, the tool
// uses, the advert counters and the caught errors by location.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace qv::stats {

struct LevelRow {
    int starts = 0, wins = 0, fails = 0;
    int toolUses = 0;  ///< tool events sent while the level was played
    /// Wins over the plays seen: a start that never ended counts as given up.
    double WinRate() const;
};

struct Report {
    std::map<int, LevelRow> levels;
    /// The counters of the newest "tool_status" and "ad_status" events, by parameter name.
    std::map<std::string, std::int64_t> tools, adverts;
    std::map<std::string, int> crashes;  ///< by "Crash_Location"
    int badLines = 0;                    ///< lines that were not an event
};

/// Reads DIR/analytics (or DIR itself when it holds the files): events.jsonl.2, .1 and
/// events.jsonl, oldest first, and crashes.jsonl with its old files. Missing files are empty.
Report ReadReport(const std::filesystem::path& dir);
/// One line of an events file into the report.
void AddEventLine(Report& report, const std::string& line);
void AddCrashLine(Report& report, const std::string& line);

std::string FormatText(const Report& report);
nlohmann::ordered_json FormatJson(const Report& report);

}  // namespace qv::stats
