/*
 * Works out which gifts a progress record has coming and what they are worth. WhatGiftIsDue joins
 * the table lookup and the calendar test into a GiftDue, which GiftCoins turns, with a draw, into
 * one sum. The record is only read here; marking a claim is the caller's part.
 */
#include "rewards/GiftRules.h"

#include <array>
#include <utility>

namespace qv {

namespace {

constexpr std::array<std::pair<int, int>, 17> LevelGiftTable{{{37, 200},
                                                              {39, 100},
                                                              {43, 200},
                                                              {46, 200},
                                                              {47, 500},
                                                              {49, 1000},
                                                              {52, 1300},
                                                              {58, 400},
                                                              {69, 200},
                                                              {79, 100},
                                                              {83, 100},
                                                              {86, 600},
                                                              {88, 100},
                                                              {100, 1750},
                                                              {113, 100},
                                                              {132, 300},
                                                              {264, 100}}};

constexpr int DailyCoinStep = 25;

}  // namespace

int LevelGiftCoins(int LvlNo) {
    for (const auto& [level, coins] : LevelGiftTable)
        if (level == LvlNo) return coins;
    return 0;
}

// A clock at or before the last claim gives nothing. After a claim at 23:50 on the 14th, 00:10 on
// the 15th is due (15 > 14); after one on the 31st, 00:10 on the 1st is not.
bool IsDailyGiftDue(DateTime now, DateTime prevClaim) {
    if (now <= prevClaim) return false;
    return now.WholeDaysSince(prevClaim) >= 1 || now.Civil().day > prevClaim.Civil().day;
}

GiftDue WhatGiftIsDue(const GameStateData& Data, DateTime now) {
    GiftDue due;
    if (Data.CurrLevel < Data.OpenLevel) return due;
    if (Data.OpenLevel != Data.PrevLGClaimLevelNo) due.levelCoins = LevelGiftCoins(Data.CurrLevel);
    due.daily = IsDailyGiftDue(now, Data.PrevDGClaimDateTime);
    return due;
}

// Draw 6 on level 47 with both gifts due gives 500 + 25 × 6 = 650; without a daily gift the draw
// is ignored.
int GiftCoins(const GiftDue& due, int draw) {
    return due.levelCoins + (due.daily ? DailyCoinStep * draw : 0);
}

}  // namespace qv
