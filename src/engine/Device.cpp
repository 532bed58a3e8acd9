/*
 * Reads the process's memory use from Linux procfs and turns seconds into DateTime ticks.
 */
#include "engine/Device.h"

#include <unistd.h>
#include <fstream>

namespace qv {

std::uint64_t ResidentMemoryBytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    // statm counts in pages, so the resident count is scaled to bytes.
    return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

std::int64_t TicksFromUnixSeconds(double seconds) {
    constexpr std::int64_t UnixEpochTicks = 621355968000000000LL;
    // At 1e7 ticks a second, 1.5 adds 15000000; fractions of a tick are dropped.
    return UnixEpochTicks + static_cast<std::int64_t>(seconds * 1e7);
}

DateTime RecordingDevice::LocalNow() const {
    return {start_.Ticks + static_cast<std::int64_t>(clock_.Now() * 1e7), DateTime::KindLocal};
}

}  // namespace qv
