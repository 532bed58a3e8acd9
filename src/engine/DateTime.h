#pragma once
// A calendar date-time as .NET keeps it: 100 ns ticks since 0001-01-01 and a kind.

#include <compare>
#include <cstdint>

namespace qv {

struct DateTime {
    static constexpr std::uint8_t KindUnspecified = 0;
    static constexpr std::uint8_t KindUtc = 1;
    static constexpr std::uint8_t KindLocal = 2;
    static constexpr std::int64_t MaxTicks = 3155378975999999999LL;  ///< 9999-12-31 23:59:59.9999999

    std::int64_t Ticks = 0;  ///< 0 is the earliest representable date-time
    std::uint8_t Kind = KindUnspecified;

    static constexpr DateTime MinValue() { return {}; }
    auto operator<=>(const DateTime&) const = default;
};

}  // namespace qv
