/*
 * Summarises the board shapes of the planned levels as markdown. One pass over the plans fills two
 * maps, one by shape kind and one by footprint, and counts repeats; the text is then written from
 * those totals. It needs at least one plan, because the summary sentence reads the most used
 * footprint.
 */
#include "FootprintTable.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace qv::levelgen {
namespace {

struct KindRow {
    int Levels = 0;
    std::set<std::string> Footprints;
    // The minimum starts far above a real cell count, so the first shape of a kind replaces it.
    int FewestCells = 1 << 30, MostCells = 0;
};

std::string Percent(int part, int whole) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f %%", 100.0 * part / std::max(1, whole));
    return text;
}

}  // namespace

std::string FootprintTable(const std::vector<LevelPlan>& plans) {
    std::map<std::string, KindRow> kinds;
    std::map<std::string, std::vector<int>> levels;  // footprint -> levels using it
    int repeats = 0;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const BoardShape& s = plans[i].Shape;
        KindRow& row = kinds[s.Kind];
        ++row.Levels;
        row.Footprints.insert(FootprintKey(s));
        row.FewestCells = std::min(row.FewestCells, s.Count());
        row.MostCells = std::max(row.MostCells, s.Count());
        levels[FootprintKey(s)].push_back(plans[i].Level);
        // Compares only with the level just before, so three equal footprints in a row count as
        // two repeats.
        repeats += i > 0 && plans[i - 1].Shape.SameFootprint(s);
    }
    const int n = static_cast<int>(plans.size());
    std::string out = "| Shape | Levels | Footprints | Board cells |\n|---|---|---|---|\n";
    for (const auto& [kind, row] : kinds)
        out += "| " + kind + " | " + std::to_string(row.Levels) + " | " +
               std::to_string(row.Footprints.size()) + " | " + std::to_string(row.FewestCells) +
               " to " + std::to_string(row.MostCells) + " |\n";
    std::vector<std::pair<std::string, std::vector<int>>> byUse(levels.begin(), levels.end());
    // The map hands over footprints in key order and the stable sort keeps that order among equal
    // counts, so the same plans give the same table.
    std::stable_sort(byUse.begin(), byUse.end(), [](const auto& a, const auto& b) {
        return a.second.size() > b.second.size();
    });
    out += "\n" + std::to_string(levels.size()) + " footprints over " + std::to_string(n) +
           " levels; the most used serves " + std::to_string(byUse.front().second.size()) +
           " levels (" + Percent(static_cast<int>(byUse.front().second.size()), n) +
           "); footprints repeated by the next level: " + std::to_string(repeats) + ".\n\n";
    out += "| Most used footprints | Levels |\n|---|---|\n";
    for (std::size_t i = 0; i < std::min<std::size_t>(5, byUse.size()); ++i) {
        std::string list;
        for (const int l : byUse[i].second) list += (list.empty() ? "" : ", ") + std::to_string(l);
        const std::string& key = byUse[i].first;
        // Counting starts at the colon because the grid size can hold the digit 1 too: the "11x7"
        // in front would add two cells.
        const std::size_t colon = key.find(':');
        out += "| " + key.substr(0, colon) + " grid, " +
               std::to_string(
                   std::count(key.begin() + static_cast<std::ptrdiff_t>(colon), key.end(), '1')) +
               " cells | " + list + " |\n";
    }
    return out;
}

}  // namespace qv::levelgen
