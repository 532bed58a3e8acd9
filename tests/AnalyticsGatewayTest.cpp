/*
 * Drives the analytics gateway against a scripted service and an in-memory log, so each test
 * decides when and how the dependency check is answered. Initialize starts the check and Answer
 * completes it; after a positive answer the level, ad and tool calls reach service.events as JSON,
 * otherwise they are dropped. User properties and exception reports go to service.calls whatever
 * the check says. The instance pointer and QVUtils::FBReady live outside the gateway, so the last
 * test checks that its destruction resets both.
 */
#include <gtest/gtest.h>

#include "ServiceDoubles.h"
#include "engine/DeviceLog.h"
#include "services/FirebaseHelper.h"
#include "shell/QVUtils.h"
#include "state/GameStateData.h"

namespace qv {
namespace {

class AnalyticsGatewayTest : public ::testing::Test {
  protected:
    // Initialize has to come before Answer: it hands over the callback that a positive answer then
    // runs.
    void StartReady() {
        gateway.Initialize([this] { readyCalls.push_back(QVUtils::FBReady); });
        service.Answer(true, "Available");
    }
    test::ScriptedAnalyticsService service;
    MemoryLog log;
    FirebaseHelper gateway{service, log};
    std::vector<bool> readyCalls;  // FBReady as the start-up properties saw it
};

TEST_F(AnalyticsGatewayTest, EventsBeforeTheCheckAreDroppedNotQueued) {
    gateway.Initialize({});
    EXPECT_EQ(FirebaseHelper::Instance(), &gateway);
    // The check has been started but not answered, so this call and the next are dropped; the
    // answer does not replay them.
    gateway.LogLevelStart(3);
    gateway.LogAds(GameStateData{});
    service.Answer(true, "Available");
    EXPECT_TRUE(service.events.empty());
    gateway.LogLevelStart(4);
    ASSERT_EQ(service.events.size(), 1u);
    EXPECT_EQ(service.events[0].second, R"({"level_name":4})");
}

TEST_F(AnalyticsGatewayTest, ReadinessRunsTheStartupPropertiesThenSetsTheSharedFlag) {
    StartReady();
    // The callback read the flag as false and the flag is true afterwards, so the start-up
    // properties run before the gateway counts as ready.
    EXPECT_EQ(readyCalls, std::vector<bool>{false});
    EXPECT_TRUE(QVUtils::FBReady);
    EXPECT_TRUE(gateway.Ready());
    EXPECT_EQ(log.lines.back(), "QuorvelLog: Firebase: Resolved all dependencies: Available");
}

TEST_F(AnalyticsGatewayTest, AFailedCheckLeavesEventsOffForTheRunButPassesReports) {
    // Any run of this callback would leave an entry, so the empty readyCalls below proves that a
    // failed check skips it.
    gateway.Initialize([this] { readyCalls.push_back(true); });
    service.Answer(false, "UnavailableOther");
    gateway.LogLevelEnd(7, true);
    gateway.SetUserProperty("npa", "NonPersonalised");
    gateway.LogException("GameState.SaveState", "disk full");
    EXPECT_TRUE(service.events.empty());
    EXPECT_TRUE(readyCalls.empty());
    EXPECT_FALSE(gateway.Ready());
    EXPECT_EQ(gateway.DStatus(), "UnavailableOther");
    EXPECT_EQ(service.calls, (std::vector<std::string>{"property npa=NonPersonalised",
                                                       "key Crash_Location=GameState.SaveState",
                                                       "exception disk full"}));
    EXPECT_EQ(log.lines.back(),
              "QuorvelLog: Firebase: Unable to resolve all dependencies: UnavailableOther");
}

TEST_F(AnalyticsGatewayTest, ACheckThatCannotStartIsLoggedAndStaysOff) {
    service.throwOnCheck = true;
    gateway.Initialize({});
    gateway.LogLevelUp(2);
    EXPECT_TRUE(service.events.empty());
    EXPECT_EQ(log.lines.back(), "QuorvelLog: Firebase Initialize: Exception - no service");
}

TEST_F(AnalyticsGatewayTest, EventsCarryTheirParametersInOrder) {
    StartReady();
    GameStateData d;
    d.OpenLevel = 21, d.CurrLevel = 20, d.InterAdsShown = 3, d.InterAdsFailed = 1;
    d.RewardAdsShown = 4, d.RewardAdsFailed = 2, d.RewardAdsCompleted = 1;
    d.ToolRevealUsageCnt = 5, d.ToolRotateUsageCnt = 6, d.ToolPaintUsageCnt = 7;
    // Completing level 7 reports after the move to 8; reloading it reports while on 7.
    gateway.LogLevelEnd(8, true);
    // The reported level is one less than the argument, 8 giving 7, as for a completed level_end.
    gateway.LogLevelUp(8);
    gateway.LogLevelEnd(7, false);
    gateway.LogAds(d);
    gateway.LogTools(d);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"level_end", R"({"level_name":7,"success":"True"})"},
        {"level_up", R"({"level":7,"character":""})"},
        {"level_end", R"({"level_name":7,"success":"False"})"},
        {"ad_status",
         R"({"open_lvl":21,"curr_lvl":20,"is_cnt":3,"if_cnt":1,"rs_cnt":4,"rf_cnt":2,"rc_cnt":1})"},
        {"tool_status",
         R"({"open_lvl":21,"curr_lvl":20,"reveal_cnt":5,"rotate_cnt":6,"paint_cnt":7})"}};
    EXPECT_EQ(service.events, expected);
}

TEST_F(AnalyticsGatewayTest, EachReportCarriesItsOwnLocation) {
    // No Initialize here: reports do not wait for the check. The location key is set again before
    // each exception, so the second report does not inherit the first one's.
    gateway.LogException("GamePrefs.LoadState", "bad file");
    gateway.LogException("GameState.SaveState", "disk full");
    EXPECT_EQ(service.calls, (std::vector<std::string>{
                                 "key Crash_Location=GamePrefs.LoadState", "exception bad file",
                                 "key Crash_Location=GameState.SaveState", "exception disk full"}));
}

TEST_F(AnalyticsGatewayTest, AGoneGatewayIsNoLongerTheInstance) {
    {
        test::ScriptedAnalyticsService other;
        // Declared after its service, so it is destroyed first; leaving the block is what clears
        // the instance and the flag.
        FirebaseHelper shortLived{other, log};
        shortLived.Initialize({});
        other.Answer(true, "Available");
        EXPECT_TRUE(QVUtils::FBReady);
    }
    EXPECT_EQ(FirebaseHelper::Instance(), nullptr);
    EXPECT_FALSE(QVUtils::FBReady);
}

}  // namespace
}  // namespace qv
