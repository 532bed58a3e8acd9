#pragma once
// Device services of a desktop: no vibrator (vibrations are counted), the local clock, the
// browser for addresses.

#include "engine/Device.h"

namespace qv {

class SdlDevice final : public DeviceServices {
  public:
    void Vibrate() override { ++vibrations; }
    DateTime LocalNow() const override;
    std::uint64_t MemoryInUse() const override { return ResidentMemoryBytes(); }
    bool OpenUrl(std::string_view url) override;
    int vibrations = 0;
};

}  // namespace qv
