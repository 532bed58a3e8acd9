#pragma once
// Device services: vibration, local date and time, memory in use, opening an address. The
// device log is DeviceLog; random numbers come from the engine's one Random.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DateTime.h"
#include "engine/core/Clock.h"

namespace qv {

class DeviceServices {
  public:
    virtual ~DeviceServices() = default;
    /// A short vibration (desktops have none and record it).
    virtual void Vibrate() = 0;
    /// Local date and time now.
    virtual DateTime LocalNow() const = 0;
    /// Bytes of memory the process holds (resident set).
    virtual std::uint64_t MemoryInUse() const = 0;
    /// Opens a web or store address in the browser; false when it could not.
    virtual bool OpenUrl(std::string_view url) = 0;
};

/// Resident set size of this process in bytes, 0 where it cannot be read.
std::uint64_t ResidentMemoryBytes();
/// Ticks (100 ns since 0001-01-01) of a Unix time in seconds.
std::int64_t TicksFromUnixSeconds(double seconds);

/// A device that records vibrations and addresses and tells the time as a fixed start plus the
/// engine's clock, so headless runs repeat exactly.
class RecordingDevice final : public DeviceServices {
  public:
    RecordingDevice(const Clock& clock, DateTime start) : clock_(clock), start_(start) {}
    void Vibrate() override { ++vibrations; }
    DateTime LocalNow() const override;
    std::uint64_t MemoryInUse() const override { return ResidentMemoryBytes(); }
    bool OpenUrl(std::string_view url) override {
        urls.emplace_back(url);
        return true;
    }
    int vibrations = 0;
    std::vector<std::string> urls;

  private:
    const Clock& clock_;
    DateTime start_;
};

}  // namespace qv
