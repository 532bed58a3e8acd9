/*
 * Checks the rules for daily and level gifts, together with the calendar arithmetic and the clock
 * option they depend on. Dates are built as local civil times and passed in as plain values, so no
 * case reads the machine's clock. The daily rule compares a claim time with the present time,
 * WhatGiftIsDue joins it with the level table for a game state, and GiftCoins turns that result
 * and a drawn step into a sum. Most checks run over tables whose rows carry a description that is
 * printed on failure.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/Options.h"
#include "engine/DateTime.h"
#include "engine/Device.h"
#include "rewards/GiftRules.h"

namespace qv {
namespace {

DateTime At(int y, int mo, int d, int h, int mi, int s = 0) {
    return DateTime::FromCivil({y, mo, d, h, mi, s}, DateTime::KindLocal);
}

// Year 1 and the last second of 9999 are the ends of the range, and 2100 is a century year without
// a leap day, so a plain every-four-years rule would shift 1 March 2100 by a day.
TEST(GiftRulesTest, CalendarDatesGoToTicksAndBackAcrossLeapDaysAndTheCalendarsEnds) {
    for (const CivilTime c : {CivilTime{1, 1, 1, 0, 0, 0}, CivilTime{2024, 2, 29, 12, 30, 15},
                              CivilTime{2100, 3, 1, 0, 0, 0}, CivilTime{2026, 12, 31, 23, 59, 59},
                              CivilTime{9999, 12, 31, 23, 59, 59}})
        EXPECT_EQ(DateTime::FromCivil(c, DateTime::KindLocal).Civil(), c) << c.year;
    // Ticks count from midnight on 1 January of year 1, so the first date that can be expressed is
    // zero.
    EXPECT_EQ(At(1, 1, 1, 0, 0).Ticks, 0);
    // The same instant the Unix conversion gives: 2026-01-01 09:00.
    EXPECT_EQ(At(2026, 1, 1, 9, 0).Ticks, TicksFromUnixSeconds(1767258000.0));
    // 28 February to 1 March is two days here because 2024 has a 29 February; in 2026 it would be
    // one.
    EXPECT_EQ(At(2024, 3, 1, 0, 0).WholeDaysSince(At(2024, 2, 28, 0, 0)), 2);
}

TEST(GiftRulesTest, TheClockOptionTakesOnlyARealLocalTime) {
    const std::optional<DateTime> t = ParseLocalTime("2026-03-05T10:00:00");
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, At(2026, 3, 5, 10, 0));
    EXPECT_EQ(t->Kind, DateTime::KindLocal);
    // Each string breaks one rule: a day, month, hour or year out of range, a missing T, a zone
    // suffix, a field without its leading zero, or no date at all.
    for (const char* bad : {"2026-02-30T10:00:00", "2026-13-01T10:00:00", "2026-01-01T24:00:00",
                            "2026-01-01 10:00:00", "2026-01-01T10:00:00Z", "2026-1-1T10:00:00",
                            "0000-01-01T00:00:00", "", "yesterday"})
        EXPECT_FALSE(ParseLocalTime(bad)) << bad;
    EXPECT_TRUE(ParseLocalTime("2028-02-29T23:59:59"));
    EXPECT_THROW(ParseOptions({"--headless", "--script", "s", "--clock", "2026-02-30T10:00:00"}),
                 UsageError);
    // The date itself is valid here; the option is refused because --headless is absent.
    EXPECT_THROW(ParseOptions({"--clock", "2026-02-03T10:00:00"}), UsageError);  // window: no
    EXPECT_EQ(ParseOptions({"--headless", "--script", "s", "--clock", "2026-02-03T10:00:00"}).clock,
              At(2026, 2, 3, 10, 0));
}

TEST(GiftRulesTest, TheDailyGiftComesOnANewDayOfTheMonthOrAfterAWholeDay) {
    struct Case {
        const char* what;
        DateTime prev, now;
        bool due;
    };
    // A gift is due when the day of the month is higher than at the last claim, or when 24 hours
    // have passed. From the 31st at 23:00 to the 1st at 01:00 the day number falls and only two
    // hours have gone by, so nothing is due until 23:00. From 20 March to 2 April the number also
    // falls, but twelve whole days have passed.
    const Case cases[] = {
        {"first day of a new player, late", At(2026, 1, 1, 9, 0), At(2026, 1, 1, 23, 59), false},
        {"first day of a new player, next morning", At(2026, 1, 1, 9, 0), At(2026, 1, 2, 0, 1),
         true},
        {"5th 10:00, 23:59 the same day", At(2026, 3, 5, 10, 0), At(2026, 3, 5, 23, 59), false},
        {"5th 10:00, 00:01 on the 6th", At(2026, 3, 5, 10, 0), At(2026, 3, 6, 0, 1), true},
        {"31st 23:00, 01:00 on the 1st", At(2026, 1, 31, 23, 0), At(2026, 2, 1, 1, 0), false},
        {"31st 23:00, 22:59 on the 1st", At(2026, 1, 31, 23, 0), At(2026, 2, 1, 22, 59), false},
        {"31st 23:00, 23:00 on the 1st", At(2026, 1, 31, 23, 0), At(2026, 2, 1, 23, 0), true},
        {"year's end within the day", At(2026, 12, 31, 20, 0), At(2027, 1, 1, 8, 0), false},
        {"a month later on a lower day", At(2026, 3, 20, 10, 0), At(2026, 4, 2, 9, 0), true},
        {"never claimed", DateTime::MinValue(), At(2026, 1, 1, 0, 0), true},
        {"the same moment", At(2026, 3, 5, 10, 0), At(2026, 3, 5, 10, 0), false},
        {"clock set back", At(2026, 3, 5, 10, 0), At(2026, 3, 4, 10, 0), false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsDailyGiftDue(c.now, c.prev), c.due) << c.what;
}

TEST(GiftRulesTest, ALevelGiftIsDueOnceAtTheFrontierAndNeverOnAReplay) {
    const DateTime today = At(2026, 3, 5, 12, 0);
    struct Case {
        const char* what;
        int curr, open, prevLevelClaim;
        DateTime prevDaily;
        bool daily;
        int levelCoins;
    };
    // Both gifts need the current level to be the open one: the replay of 52 with 60 open gets
    // neither, although a day has passed since the daily claim. A level gift also needs a table
    // entry and an earlier claim below that level, so a claim recorded at 52 turns 1300 into 0.
    const Case cases[] = {
        {"level 52 first reached", 52, 52, 49, today, false, 1300},
        {"level 52 after its claim", 52, 52, 52, today, false, 0},
        {"level 53 has no entry", 53, 53, 52, today, false, 0},
        {"level 100 with the day's gift due", 100, 100, 88, At(2026, 3, 4, 12, 0), true, 1750},
        {"replay of 52 with the day's gift due", 52, 60, 58, At(2026, 3, 4, 12, 0), false, 0},
        {"level 264, the table's last", 264, 264, 132, today, false, 100},
        {"a level past the table", 400, 400, 264, today, false, 0},
    };
    for (const Case& c : cases) {
        GameStateData d;
        d.CurrLevel = c.curr;
        d.OpenLevel = c.open;
        d.PrevLGClaimLevelNo = c.prevLevelClaim;
        d.PrevDGClaimDateTime = c.prevDaily;
        const GiftDue due = WhatGiftIsDue(d, today);
        EXPECT_EQ(due.daily, c.daily) << c.what;
        EXPECT_EQ(due.levelCoins, c.levelCoins) << c.what;
    }
    // Zero and negative level numbers are valid input and simply earn nothing.
    EXPECT_EQ(LevelGiftCoins(0), 0);
    EXPECT_EQ(LevelGiftCoins(-52), 0);
}

// With a daily gift due the sum is 25 times the step plus the level's coins: step 4 on 1750 gives
// 100 + 1750 = 1850.
TEST(GiftRulesTest, ADailyDrawAddsTwentyFiveCoinsAStepOnTopOfTheLevelsCoins) {
    EXPECT_EQ(GiftCoins({true, 0}, 1), 25);
    EXPECT_EQ(GiftCoins({true, 0}, 9), 225);
    EXPECT_EQ(GiftCoins({true, 1750}, 4), 1850);
    EXPECT_EQ(GiftCoins({false, 1300}, 7), 1300);  // the level gift alone draws nothing
}

}  // namespace
}  // namespace qv
