/*
 * Checks the analytics sink that writes events, user properties and crashes to files in a folder,
 * the rolling line file and the UTC time text. The sink runs on a fixed clock, a queue the test
 * drains by hand and a log kept in memory, so its files can be compared word for word. The last
 * test plays real levels in the headless game and reads back the events they wrote.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Certificates.h"
#include "TempFolder.h"
#include "app/CertificatePlayer.h"
#include "app/HeadlessGame.h"
#include "engine/DeviceLog.h"
#include "services/JsonLinesAnalytics.h"
#include "services/RollingLines.h"
#include "services/UtcText.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty list, the same as an empty file.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// DateTime counts ticks of 100 ns, ten million to the second; the large constant is the tick count
// at the start of 1970, so At(0) is that midnight.
constexpr DateTime At(std::int64_t unixSeconds) {
    return {621'355'968'000'000'000 + unixSeconds * 10'000'000, DateTime::KindUtc};
}

class AnalyticsFilesTest : public ::testing::Test {
  protected:
    // Runs the dependency check to its end: the answer is queued, and draining the queue stores it
    // in available and status before this returns.
    void Check() {
        sink.CheckDependencies([this](bool ok, std::string s) {
            available = ok;
            status = std::move(s);
        });
        queue.Drain();
    }
    test::TempFolder folder;
    MainThreadQueue queue;
    MemoryLog log;
    // The clock stands still at 2025-12-24T10:15:00Z, the time expected in the lines below.
    // Declared after the folder, queue and log it uses.
    JsonLinesAnalytics sink{folder.path, [] { return At(1766571300); }, queue, log};
    bool available = false;
    std::string status;
};

TEST(UtcTextTest, FormatsTheUtcSecond) {
    EXPECT_EQ(FormatUtc(At(1766571300)), "2025-12-24T10:15:00Z");
    EXPECT_EQ(FormatUtcShort(At(0)), "1970-01-01 00:00:00");
    EXPECT_EQ(FormatUtc(At(951782400)), "2000-02-29T00:00:00Z");  // a leap day
}

TEST_F(AnalyticsFilesTest, TheCheckAnswersOnTheMainThreadAndMakesTheFolder) {
    sink.CheckDependencies([this](bool ok, std::string) { available = ok; });
    EXPECT_FALSE(available);  // not before the queue is drained
    EXPECT_EQ(queue.Awaited(), 1);
    queue.Drain();
    EXPECT_TRUE(available);
    EXPECT_TRUE(fs::is_directory(folder.path / "analytics"));
    EXPECT_TRUE(fs::is_empty(folder.path / "analytics"));  // the probe is gone
}

// A plain file holds the folder's name, so the folder cannot be created.
TEST_F(AnalyticsFilesTest, AFolderThatCannotBeMadeFailsTheCheck) {
    test::PutFile(folder.path / "analytics", {'x'});  // a file where the folder should be
    Check();
    EXPECT_FALSE(available);
    EXPECT_NE(status.find("Unavailable"), std::string::npos);
}

// Numbers are written bare and text in quotes, and an empty text is still written. The parameters
// keep the caller's order: open_lvl stays ahead of curr_lvl, which sorting would reverse.
TEST_F(AnalyticsFilesTest, EventsAreLinesWithTimeNameAndOrderedParameters) {
    Check();
    const std::vector<EventParam> params{{"open_lvl", 21}, {"curr_lvl", 20}, {"success", "True"}};
    sink.LogEvent("ad_status", params);
    sink.LogEvent("level_up", std::vector<EventParam>{{"level", 7}, {"character", ""}});
    EXPECT_EQ(
        Lines(folder.path / "analytics/events.jsonl"),
        (std::vector<std::string>{
            R"({"time":"2025-12-24T10:15:00Z","name":"ad_status","params":{"open_lvl":21,"curr_lvl":20,"success":"True"}})",
            R"({"time":"2025-12-24T10:15:00Z","name":"level_up","params":{"level":7,"character":""}})"}));
}

TEST_F(AnalyticsFilesTest, PropertiesAreOneObjectKeptInTheOrderFirstSet) {
    Check();
    sink.SetUserProperty("reviewer", "False");
    sink.SetUserProperty("npa", "Unknown");
    sink.SetUserProperty("reviewer", "True");
    // Parsed as ordered_json because the plain json type sorts its keys and would put npa first,
    // hiding the file's own order.
    const auto props =
        nlohmann::ordered_json::parse(std::ifstream(folder.path / "analytics/properties.json"));
    EXPECT_EQ(props.dump(), R"({"reviewer":"True","npa":"Unknown"})");
}

TEST_F(AnalyticsFilesTest, CrashesCarryTheirLocationAndAMessageOfAnyBytes) {
    Check();
    sink.RecordException("before any key");
    sink.SetCrashKey("Crash_Location", "CloudSaveG.ByteToType");
    // The byte ff is never valid in UTF-8, and the JSON library by default throws when asked to
    // write such text. The line must still be written, with the replacement character EF BF BD in
    // its place.
    sink.RecordException("bad \xff byte");
    const std::vector<std::string> lines = Lines(folder.path / "analytics/crashes.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"time":"2025-12-24T10:15:00Z","message":"before any key"})");
    const auto second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(second.at("Crash_Location"), "CloudSaveG.ByteToType");
    EXPECT_EQ(second.at("message"), "bad \xEF\xBF\xBD byte");
}

TEST_F(AnalyticsFilesTest, AnUnwritableFolderCostsOneLogLineNotOnePerEvent) {
    Check();
    // The folder is lost after a successful check, so each of the four writes below fails; the
    // single log line covers events and crashes together.
    fs::remove_all(folder.path / "analytics");
    test::PutFile(folder.path / "analytics", {'x'});
    for (int i = 0; i < 3; ++i)
        sink.LogEvent("level_start", std::vector<EventParam>{{"level_name", i}});
    sink.RecordException("lost");
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(RollingLinesTest, RollsAtTheLimitKeepingTwoOldFiles) {
    test::TempFolder folder;
    // Each line takes five bytes with its line end. The lines cccc, eeee and gggg would each pass
    // the limit of 10, so each starts a new file; the third roll pushes out aaaa and bbbb.
    RollingLines file(folder.path / "events.jsonl", 10);
    for (const char* line : {"aaaa", "bbbb", "cccc", "dddd", "eeee", "ffff", "gggg"})
        ASSERT_TRUE(file.Append(line));
    // Two five-byte lines fill a ten-byte file; the oldest pair is gone.
    EXPECT_EQ(Lines(file.Generation(0)), std::vector<std::string>{"gggg"});
    EXPECT_EQ(Lines(file.Generation(1)), (std::vector<std::string>{"eeee", "ffff"}));
    EXPECT_EQ(Lines(file.Generation(2)), (std::vector<std::string>{"cccc", "dddd"}));
    EXPECT_FALSE(fs::exists(folder.path / "events.jsonl.3"));
}

// A line is never split or refused: 16 characters go whole into a file limited to 4 bytes, and the
// next line rolls it away.
TEST(RollingLinesTest, ALineLongerThanTheLimitStandsAlone) {
    test::TempFolder folder;
    RollingLines file(folder.path / "e", 4);
    ASSERT_TRUE(file.Append("a very long line"));
    ASSERT_TRUE(file.Append("b"));
    EXPECT_EQ(Lines(file.Generation(0)), std::vector<std::string>{"b"});
    EXPECT_EQ(Lines(file.Generation(1)), std::vector<std::string>{"a very long line"});
}

// The list must match exactly, so an extra, missing or repeated event fails the test. It ends with
// the start of level 4, because NextLevel is also called after level 3.
TEST(AnalyticsFilesGameTest, PlayingThreeLevelsWritesTheirLevelEventsInOrder) {
    test::TempFolder folder;
    HeadlessOptions o;
    o.dataDir = folder.path;
    HeadlessGame game(o);
    game.Start();
    CertificatePlayer player(game.Session(), game.Game());
    ASSERT_TRUE(player.WaitForPlay());
    for (int level = 1; level <= 3; ++level) {
        player.PlayLevel(test::Certificate(level));
        ASSERT_TRUE(player.NextLevel()) << "level " << level;
    }
    std::vector<std::string> seen;
    for (const std::string& line : Lines(folder.path / "analytics/events.jsonl")) {
        // Plain json sorts keys, so the compared text has character before level whatever their
        // order in the file. The time is left out of the comparison.
        const auto j = nlohmann::json::parse(line);
        seen.push_back(j.at("name").get<std::string>() + " " + j.at("params").dump());
    }
    EXPECT_EQ(
        seen,
        (std::vector<std::string>{
            R"(level_start {"level_name":1})", R"(level_end {"level_name":1,"success":"True"})",
            R"(level_up {"character":"","level":1})", R"(level_start {"level_name":2})",
            R"(level_end {"level_name":2,"success":"True"})",
            R"(level_up {"character":"","level":2})", R"(level_start {"level_name":3})",
            R"(level_end {"level_name":3,"success":"True"})",
            R"(level_up {"character":"","level":3})", R"(level_start {"level_name":4})"}));
}

}  // namespace
}  // namespace qv
