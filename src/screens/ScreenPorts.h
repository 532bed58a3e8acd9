#pragma once
// What the entry screen, level select and settings ask of the controllers around them. Each
// member may stay empty: a game without that part simply does nothing there.

#include <functional>
#include <string_view>

#include "screens/ScorePorts.h"

namespace qv {

struct ScreenPorts {
    ScreenOverlay* Overlay = Idle<ScreenOverlay>();  ///< the two-half covers
    ScoreThemes* Themes = Idle<ScoreThemes>();
    std::function<void()> HideStartCover;   ///< the start-up cover fades ("PANELENTRY")
    std::function<void()> HideGameOverlay;  ///< the board's cover fades out
    std::function<void()> RenderLevel;      ///< builds the current level's board
    std::function<void()> ShowSK, ShowOthers, HideOthers, ShowBack, HideBack;  ///< the HUD
    std::function<void(bool)> EnablePlay;  ///< board play on or off
    std::function<void()> HideHelpers;     ///< the tutorial's hints go
    std::function<void()> ShowBanner;      ///< the banner advert
};

/// Calls `f` when it is set.
template <class F, class... A>
void Call(const F& f, A&&... args) {
    if (f) f(std::forward<A>(args)...);
}

}  // namespace qv
