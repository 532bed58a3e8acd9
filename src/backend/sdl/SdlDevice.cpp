/*
 * Supplies local time and opens addresses through SDL.
 */
#include "backend/sdl/SdlDevice.h"

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <string>

namespace qv {

DateTime SdlDevice::LocalNow() const {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // Shifts the UTC seconds by the zone's offset, daylight saving included: at UTC+2 it adds
    // 7200, so the ticks read as wall-clock time.
    const double seconds = std::chrono::duration<double>(now.time_since_epoch()).count() +
                           static_cast<double>(local.tm_gmtoff);
    return {TicksFromUnixSeconds(seconds), DateTime::KindLocal};
}

bool SdlDevice::OpenUrl(std::string_view url) {
    return SDL_OpenURL(std::string(url).c_str()) == 0;
}

}  // namespace qv
