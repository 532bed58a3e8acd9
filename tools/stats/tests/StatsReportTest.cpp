/*
 * Checks the report in two ways. Most tests pass JSON lines straight to AddEventLine through
 * FromLines and look at the Report's fields. The last one writes real files into a scratch folder,
 * so that ReadReport's search for the folder, its joining of old and current files and both output
 * formats are covered as well.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "StatsReport.h"
#include "app/DataFolders.h"

namespace qv::stats {
namespace {

// Goes past ReadReport, which drops empty lines, so an empty string here reaches the parser.
Report FromLines(std::initializer_list<const char*> lines) {
    Report r;
    for (const char* l : lines) AddEventLine(r, l);
    return r;
}

TEST(StatsReportTest, CountsStartsWinsAndFailsPerLevel) {
    const Report r = FromLines({
        R"({"name":"level_start","params":{"level_name":7}})",
        R"({"name":"level_end","params":{"level_name":7,"success":"False"}})",
        R"({"name":"level_start","params":{"level_name":7}})",
        R"({"name":"level_end","params":{"level_name":7,"success":"True"}})",
        R"({"name":"level_up","params":{"level":7,"character":""}})",
        R"({"name":"level_start","params":{"level_name":8}})",
    });
    // Levels 7 and 8 only: level_up is a name the report ignores, so it adds no row and no bad
    // line.
    ASSERT_EQ(r.levels.size(), 2u);
    const LevelRow& seven = r.levels.at(7);
    EXPECT_EQ(seven.starts, 2);
    EXPECT_EQ(seven.wins, 1);
    EXPECT_EQ(seven.fails, 1);
    EXPECT_DOUBLE_EQ(seven.WinRate(), 0.5);
    EXPECT_DOUBLE_EQ(r.levels.at(8).WinRate(), 0.0);  // started, never ended: given up
}

TEST(StatsReportTest, AWinWhoseStartWasNotSeenStillCounts) {
    // The first board of a run may be built before analytics is ready.
    const Report r =
        FromLines({R"({"name":"level_end","params":{"level_name":1,"success":"True"}})"});
    // No start and one win: max(0, 1) is 1 play, so the rate is 1/1 and nothing is divided by
    // zero.
    EXPECT_DOUBLE_EQ(r.levels.at(1).WinRate(), 1.0);
}

TEST(StatsReportTest, CountersAreTheNewestAndToolUsesGoToTheirLevel) {
    const Report r = FromLines({
        R"({"name":"tool_status","params":{"open_lvl":30,"curr_lvl":30,"reveal_cnt":1,"rotate_cnt":0,"paint_cnt":0}})",
        R"({"name":"tool_status","params":{"open_lvl":30,"curr_lvl":30,"reveal_cnt":2,"rotate_cnt":0,"paint_cnt":0}})",
        R"({"name":"ad_status","params":{"open_lvl":30,"curr_lvl":30,"is_cnt":1,"if_cnt":2,"rs_cnt":0,"rf_cnt":0,"rc_cnt":0}})",
    });
    // The second event replaces the first, so this is 2 and not the sum 3.
    EXPECT_EQ(r.tools.at("reveal_cnt"), 2);
    EXPECT_EQ(r.adverts.at("if_cnt"), 2);
    // One for each tool_status event; the ad_status event names the same level but adds no tool
    // use.
    EXPECT_EQ(r.levels.at(30).toolUses, 2);
    EXPECT_FALSE(r.adverts.contains("open_lvl"));
}

TEST(StatsReportTest, LinesThatAreNotEventsAreCountedAndSkipped) {
    const Report r = FromLines({"", "not json", R"({"name":"level_start"})",
                                R"({"name":"level_start","params":{"level_name":"x"}})", "[1,2]"});
    // The first two fail to parse, the third has no params, the fourth has text for a level
    // number, and the array has no "name" to look up.
    EXPECT_EQ(r.badLines, 5);
    // The level number is checked before a row is made, so the fourth line leaves none behind.
    EXPECT_TRUE(r.levels.empty());
}

TEST(StatsReportTest, ReadsOldFilesFirstAndMarksALevelPlayersGiveUp) {
    ScratchFolder dir;
    const auto folder = dir.Path() / "analytics";
    std::filesystem::create_directories(folder);
    // The unnamed stream closes at the end of its statement, so the line is on disk before
    // ReadReport opens the file.
    std::ofstream(folder / "events.jsonl.1")
        << R"({"name":"level_start","params":{"level_name":4}})"
        << "\n";
    std::ofstream(folder / "events.jsonl")
        << R"({"name":"level_end","params":{"level_name":4,"success":"True"}})"
        << "\n"
        << R"({"name":"level_start","params":{"level_name":5}})"
        << "\n";
    std::ofstream(folder / "crashes.jsonl") << R"({"Crash_Location":"GameState.SaveState"})"
                                            << "\n";
    const Report r = ReadReport(dir.Path());
    // Level 4's start is in the old file and its win in the current one; both land in one row,
    // which makes the 100% below.
    EXPECT_EQ(r.levels.at(4).starts, 1);
    EXPECT_EQ(r.crashes.at("GameState.SaveState"), 1);
    const std::string text = FormatText(r);
    EXPECT_NE(text.find("    4       1       1       0      100%      0\n"), std::string::npos)
        << text;
    // The spaces are part of the check: a change to a column width in FormatText must be made here
    // too.
    EXPECT_NE(text.find("    5       1       0       0        0%      0  <- low\n"),
              std::string::npos)
        << text;
    // Index 1 is the second row, level 5, since the rows come in rising level order.
    EXPECT_EQ(FormatJson(r)["levels"][1]["winRate"], 0.0);
}

}  // namespace
}  // namespace qv::stats
