#pragma once
// Device services of a phone's browser: the vibrator where the browser has one, the local
// clock, a new tab for addresses; the device log goes to the browser's console.

#include "engine/Device.h"
#include "engine/DeviceLog.h"

namespace qv {

class BrowserDevice final : public DeviceServices {
  public:
    void Vibrate() override;
    DateTime LocalNow() const override;
    /// The wasm heap in use: the page's nearest measure of the game's memory.
    std::uint64_t MemoryInUse() const override;
    bool OpenUrl(std::string_view url) override;
};

/// Diagnostic lines on the browser's console as information, not errors.
class ConsoleLog final : public DeviceLog {
  public:
    void Write(std::string_view line) override;
};

}  // namespace qv
