#pragma once
// What gift is due at the start of a level: the level gift of the table, once, at the progress
// frontier; the daily gift at most once a calendar day. Plain rules on the progress record, so
// they are tested with a clock and a record and nothing else.

#include "engine/DateTime.h"
#include "state/GameStateData.h"

namespace qv {

struct GiftDue {
    bool daily = false;
    int levelCoins = 0;  ///< 0: no level gift
    bool Level() const { return levelCoins > 0; }
    bool Any() const { return daily || Level(); }
};

/// Coins of the level gift of level `LvlNo`; 0 for a level without one.
int LevelGiftCoins(int LvlNo);

/// The daily gift is due when `now` is later than the last claim and either a whole day has
/// passed or the day of the month has grown (so across a month's end it waits the full day).
bool IsDailyGiftDue(DateTime now, DateTime prevClaim);

/// Both gifts for the record at `now`; nothing is due while an older level is replayed.
GiftDue WhatGiftIsDue(const GameStateData& Data, DateTime now);

/// The quantity in an opened box: the level's coins, plus 25 × `draw` (1 to 9) for a daily gift.
int GiftCoins(const GiftDue& due, int draw);

}  // namespace qv
