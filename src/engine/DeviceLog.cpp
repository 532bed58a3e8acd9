/*
 * Sends prefixed log lines to stderr.
 */
#include "engine/DeviceLog.h"

#include <cstdio>

namespace qv {

void StderrLog::Write(std::string_view line) {
    // A string_view need not end in a null, hence the explicit lengths.
    std::fprintf(stderr, "%.*s%.*s\n", static_cast<int>(Prefix.size()), Prefix.data(),
                 static_cast<int>(line.size()), line.data());
}

}  // namespace qv
