#include "backend/web/BrowserDevice.h"

#include <emscripten/emscripten.h>
#include <emscripten/heap.h>

#include <string>

// Seconds since 1970 on the local wall clock: the browser knows the player's time zone.
EM_JS(double, qv_local_unix_seconds, (), {
    const now = new Date();
    return now.getTime() / 1000 - now.getTimezoneOffset() * 60;
});

EM_JS(void, qv_vibrate, (), {
    if (navigator.vibrate) navigator.vibrate(40);
});

EM_JS(int, qv_open_url, (const char* url), {
    // "noopener" would make window.open return null even when the tab opened.
    const tab = window.open(UTF8ToString(url), "_blank");
    if (!tab) return 0;
    tab.opener = null;
    return 1;
});

EM_JS(void, qv_console_log, (const char* line), { console.log(UTF8ToString(line)); });

namespace qv {

void BrowserDevice::Vibrate() {
    qv_vibrate();
}

DateTime BrowserDevice::LocalNow() const {
    return {TicksFromUnixSeconds(qv_local_unix_seconds()), DateTime::KindLocal};
}

std::uint64_t BrowserDevice::MemoryInUse() const {
    return emscripten_get_heap_size();
}

bool BrowserDevice::OpenUrl(std::string_view url) {
    return qv_open_url(std::string(url).c_str()) != 0;
}

void ConsoleLog::Write(std::string_view line) {
    qv_console_log((std::string(Prefix) += line).c_str());
}

}  // namespace qv
