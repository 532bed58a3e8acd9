#pragma once
// The desktop window: portrait by default, resizable, an accelerated renderer where there is
// one (software otherwise), mouse as finger 0 and real touches as further fingers.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "backend/sdl/SdlPresenter.h"
#include "engine/scene/Touch.h"

namespace qv {

class SdlWindow {
  public:
    /// Throws std::runtime_error when no window or renderer can be made.
    SdlWindow(const std::string& title, int width, int height, const TtfFonts* fonts,
              SdlPresenter::PictureLocator pictures, SdlPresenter::ErrorSink errors);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Feeds pending events to `touches`; false once the window was closed. `resized` is set
    /// when the drawable size changed, `back` when Escape or a phone's back key was pressed.
    bool PumpEvents(TouchTracker& touches, bool& resized, bool& back);
    /// Sleeps until an event arrives or `seconds` pass (infinity: until an event); the event
    /// stays queued for PumpEvents.
    void WaitForEvent(double seconds) const;
    /// Mouse-wheel travel since the last call, in notches (positive: towards the user, which
    /// moves a list on to what lies below); 0 when the wheel did not turn.
    float TakeWheel() { return std::exchange(wheel_, 0.0f); }
    /// Draws and presents the list unless it equals the last one; true when it drew.
    bool Draw(const DrawList& list);
    /// Drawable size in pixels.
    int Width() const;
    int Height() const;
    std::string RendererName() const;

  private:
    Vec2 ToPixels(float windowX, float windowY) const;
    int FingerFor(SDL_FingerID id);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlPresenter> presenter_;
    std::map<SDL_FingerID, int> fingers_;
    bool mouseDown_ = false;
    float wheel_ = 0;
};

}  // namespace qv
