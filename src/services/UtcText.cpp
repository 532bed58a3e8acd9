/*
 * Converts between tick counts, Unix time and UTC text. Both text forms share one formatter and
 * differ only in the pattern, which must take a year, month, day, hour, minute and second in that
 * order and with matching types.
 */
#include "services/UtcText.h"

#include <chrono>
#include <cstdio>

namespace qv {

namespace {

constexpr std::int64_t TicksPerSecond = 10'000'000;
constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

std::string Format(DateTime t, const char* pattern) {
    using namespace std::chrono;
    // Whole seconds only: 15,000,000 ticks past the epoch give 1 second.
    const sys_seconds at{seconds{(t.Ticks - UnixEpochTicks) / TicksPerSecond}};
    // floor goes to the earlier day, so the time of day is not negative for dates before 1970.
    const sys_days day = floor<days>(at);
    const year_month_day ymd{day};
    const hh_mm_ss hms{at - day};
    char out[32];
    std::snprintf(out, sizeof out, pattern, static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return out;
}

}  // namespace

std::string FormatUtc(DateTime t) {
    return Format(t, "%04d-%02u-%02uT%02d:%02d:%02dZ");
}

std::string FormatUtcShort(DateTime t) {
    return Format(t, "%04d-%02u-%02u %02d:%02d:%02d");
}

DateTime SystemUtcNow() {
    using namespace std::chrono;
    const auto since = duration_cast<microseconds>(system_clock::now().time_since_epoch());
    // A microsecond is 10 ticks, so 1,000,000 of them make TicksPerSecond.
    return {UnixEpochTicks + since.count() * 10, DateTime::KindUtc};
}

}  // namespace qv
