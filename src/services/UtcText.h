#pragma once
// Date-times as text in the files a maintainer reads: "2026-12-24T10:15:00Z".

#include <string>

#include "engine/DateTime.h"

namespace qv {

/// ISO 8601 in UTC, to the second. The kind is not looked at: callers pass UTC.
std::string FormatUtc(DateTime t);
/// "2026-12-24 10:15:00", the form of the cloud save's debug lines.
std::string FormatUtcShort(DateTime t);
/// The system clock as a UTC date-time.
DateTime SystemUtcNow();

}  // namespace qv
