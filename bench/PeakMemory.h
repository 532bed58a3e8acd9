#pragma once
// The process's peak resident memory, for the benchmarks that report the memory bar.

#include <fstream>
#include <string>

namespace qv::bench {

/// VmHWM of /proc/self/status: the most resident memory the process has held, in bytes.
inline double PeakResidentBytes() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
    return 0;
}

/// Starts the peak over from what is resident now.
inline void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace qv::bench
