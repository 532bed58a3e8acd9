#pragma once
// A calendar date-time as .NET keeps it: 100 ns ticks since 0001-01-01 and a kind.

#include <compare>
#include <cstdint>

namespace qv {

/// A date and time of day on the proleptic Gregorian calendar.
struct CivilTime {
    int year = 1, month = 1, day = 1;  ///< month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;
    friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

struct DateTime {
    static constexpr std::uint8_t KindUnspecified = 0;
    static constexpr std::uint8_t KindUtc = 1;
    static constexpr std::uint8_t KindLocal = 2;
    static constexpr std::int64_t MaxTicks =
        3155378975999999999LL;  ///< 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = TicksPerSecond * 86'400;

    std::int64_t Ticks = 0;  ///< 0 is the earliest representable date-time
    std::uint8_t Kind = KindUnspecified;

    static constexpr DateTime MinValue() { return {}; }
    auto operator<=>(const DateTime&) const = default;

    /// The date-time of a calendar date and time of day (years 1 to 9999).
    static constexpr DateTime FromCivil(CivilTime c, std::uint8_t kind) {
        return {DaysFromCivil(c.year, c.month, c.day) * TicksPerDay +
                    (c.hour * 3600LL + c.minute * 60LL + c.second) * TicksPerSecond,
                kind};
    }
    /// The calendar date and time of day (to the second) of this date-time.
    constexpr CivilTime Civil() const {
        const std::int64_t days = Ticks / TicksPerDay;
        const std::int64_t seconds = Ticks % TicksPerDay / TicksPerSecond;
        CivilTime c = CivilFromDays(days);
        c.hour = static_cast<int>(seconds / 3600);
        c.minute = static_cast<int>(seconds / 60 % 60);
        c.second = static_cast<int>(seconds % 60);
        return c;
    }
    /// Whole days from `earlier` to this date-time, rounded towards zero.
    constexpr std::int64_t WholeDaysSince(DateTime earlier) const {
        return (Ticks - earlier.Ticks) / TicksPerDay;
    }

  private:
    // Days since 0001-01-01 of a Gregorian date, counted in 400-year eras from 0000-03-01.
    static constexpr std::int64_t DaysFromCivil(int y, int m, int d) {
        y -= m <= 2;
        const std::int64_t era = y / 400;
        const std::int64_t yoe = y - era * 400;
        const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe - 306;  // 0000-03-01 lies 306 days before 0001-01-01
    }
    static constexpr CivilTime CivilFromDays(std::int64_t days) {
        const std::int64_t z = days + 306;
        const std::int64_t era = z / 146097;
        const std::int64_t doe = z - era * 146097;
        const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const std::int64_t mp = (5 * doy + 2) / 153;
        const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
        const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
        const int year = static_cast<int>(yoe + era * 400 + (month <= 2));
        return {year, month, day};
    }
};

}  // namespace qv
