/*
 * Owns the window, its renderer and the presenter that draws into it, and translates SDL input for
 * the touch tracker. Mouse and touch positions both pass through one conversion to drawable pixels
 * with y up, the space the draw lists use. Window events that may have damaged the picture make
 * the presenter forget its last list, so the next draw is a full one. Presenting happens just
 * after a draw that changed something.
 */
#include "backend/sdl/SdlWindow.h"

#include <cmath>
#include <stdexcept>

namespace qv {

SdlWindow::SdlWindow(const std::string& title, int width, int height, const TtfFonts* fonts,
                     SdlPresenter::PictureLocator pictures, SdlPresenter::ErrorSink errors) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw std::runtime_error(std::string("SDL_CreateWindow: ") + SDL_GetError());
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without an accelerated renderer, drawing falls back to the software one, which is created
    // without asking for vsync.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        SDL_DestroyWindow(window_);
        throw std::runtime_error(std::string("SDL_CreateRenderer: ") + SDL_GetError());
    }
    presenter_ =
        std::make_unique<SdlPresenter>(renderer_, fonts, std::move(pictures), std::move(errors));
}

SdlWindow::~SdlWindow() {
    // The presenter's cached textures belong to the renderer, so they must be destroyed before it;
    // the renderer in turn goes before its window.
    presenter_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlWindow::Width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlWindow::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

std::string SdlWindow::RendererName() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    return info.name ? info.name : "";
}

// Window coordinates (y down, points) to drawable pixels with y up.
Vec2 SdlWindow::ToPixels(float x, float y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // On a high-density screen the two sizes differ: for a 540 x 960 window with a 1080 x 1920
    // drawable, both scales are 2 and the point (100, 100) becomes (200, 1720).
    const float sx = static_cast<float>(Width()) / static_cast<float>(ww);
    const float sy = static_cast<float>(Height()) / static_cast<float>(wh);
    return {x * sx, static_cast<float>(Height()) - y * sy};
}

// Maps SDL's arbitrary finger id to a small stable number, giving a new id the lowest one not in
// use. With 1 and 3 taken, the loop finds 1 taken, moves on to 2 and breaks out before the
// increment, so 2 is returned.
int SdlWindow::FingerFor(SDL_FingerID id) {
    auto it = fingers_.find(id);
    if (it != fingers_.end()) return it->second;
    int free = 1;  // finger 0 is the mouse
    for (bool taken = true; taken; ++free) {
        taken = false;
        for (const auto& [key, value] : fingers_) taken = taken || value == free;
        if (!taken) break;
    }
    fingers_[id] = free;
    return free;
}

bool SdlWindow::PumpEvents(TouchTracker& touches, bool& resized, bool& back) {
    resized = false;
    back = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // Returns at once; events behind the quit stay queued.
                return false;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    // Accumulates over the whole pump, so a later expose event does not clear it.
                    // An expose alone forces a redraw but does not count as a resize.
                    resized = resized || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
                    presenter_->Invalidate();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL can also send touches as mouse events; taking those as well would report one
                // touch twice, as finger 0 and under its own number.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    touches.Down(0, ToPixels(static_cast<float>(e.button.x),
                                             static_cast<float>(e.button.y)));
                }
                break;
            case SDL_MOUSEWHEEL:
                // SDL counts scrolling away from the user as positive, the opposite of TakeWheel,
                // hence the minus; a flipped direction already has the sign reversed. Several
                // events add up until TakeWheel resets the sum.
                wheel_ += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED
                              ? static_cast<float>(e.wheel.y)
                              : -static_cast<float>(e.wheel.y);
                break;
            case SDL_MOUSEMOTION:
                // Moves without a held button are mere hovering and are not passed on.
                if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_)
                    touches.Move(0, ToPixels(static_cast<float>(e.motion.x),
                                             static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                    mouseDown_) {
                    mouseDown_ = false;
                    touches.Up(0, ToPixels(static_cast<float>(e.button.x),
                                           static_cast<float>(e.button.y)));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww = 1, wh = 1;
                // Finger positions arrive as fractions of the window, so they are scaled to window
                // units first, which ToPixels expects.
                SDL_GetWindowSize(window_, &ww, &wh);
                const Vec2 p = ToPixels(e.tfinger.x * static_cast<float>(ww),
                                        e.tfinger.y * static_cast<float>(wh));
                const int finger = FingerFor(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN) touches.Down(finger, p);
                if (e.type == SDL_FINGERMOTION) touches.Move(finger, p);
                if (e.type == SDL_FINGERUP) {
                    touches.Up(finger, p);
                    // Erased after Up, so that the number stays valid for that call and is then
                    // free for the next touch.
                    fingers_.erase(e.tfinger.fingerId);
                }
                break;
            }
            case SDL_KEYDOWN:
                if (!e.key.repeat &&
                    (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    back = true;
                break;
            default:
                break;
        }
    }
    return true;
}

void SdlWindow::WaitForEvent(double seconds) const {
    // Infinity has no int value, so it must be handled before the conversion below.
    if (std::isinf(seconds)) {
        SDL_WaitEvent(nullptr);
        return;
    }
    // Rounds up so that a short wait still sleeps: 0.0004 s becomes 1 ms, not 0, which would make
    // the caller spin. Zero or negative times return at once.
    const int ms = static_cast<int>(std::ceil(seconds * 1000.0));
    if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
}

bool SdlWindow::Draw(const DrawList& list) {
    if (!presenter_->Draw(list, Height())) return false;
    SDL_RenderPresent(renderer_);
    return true;
}

}  // namespace qv
