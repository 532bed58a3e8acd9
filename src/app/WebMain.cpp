// The game in a browser: the WebGL canvas, Web Audio, the browser's device services and the
// saves in the browser's persistent storage (mounted at /data by the page before main runs).
// The page feeds touches, the mouse and the back key through the exported qv_* calls and reads
// the dump and the frame figures through them.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameDump.h"
#include "app/PageDump.h"
#include "app/SceneDump.h"
#include "backend/web/BrowserAudio.h"
#include "backend/web/BrowserDevice.h"
#include "backend/web/BrowserPresenter.h"
#include "backend/web/FingerSlots.h"
#include "backend/web/StbFonts.h"
#include "backend/web/StbPictures.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/render/SceneRenderer.h"
#include "services/Analytics.h"
#include "shell/Manager.h"
#include "shell/SoundSynth.h"
#include "state/GameState.h"

namespace qv {
namespace {

constexpr const char* Canvas = "#canvas";
constexpr const char* AssetRoot = "/assets";
constexpr const char* SaveFolder = "/data";

// The page may define Module.quorvelFailed to receive the message; without it the call does
// nothing. UTF8ToString copies the text, so the pointer need only last for the call.
EM_JS(void, qv_page_failed, (const char* message), {
    if (Module.quorvelFailed) Module.quorvelFailed(UTF8ToString(message));
});

/// The canvas's drawing-buffer size: its CSS size at the device's pixel ratio.
struct CanvasSize {
    int width = 0, height = 0;
    double ratio = 1;
    friend bool operator==(const CanvasSize&, const CanvasSize&) = default;
};

// Both sides are kept at 1 or more, so a canvas without a layout still gets a buffer, and a ratio
// below 1 is raised to 1. A CSS width of 411 at a ratio of 2.625 is 1078.875, which rounds to
// 1079.
CanvasSize MeasureCanvas() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(Canvas, &cssW, &cssH);
    const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
    return {std::max(1, static_cast<int>(std::lround(cssW * ratio))),
            std::max(1, static_cast<int>(std::lround(cssH * ratio))), ratio};
}

/// What a frame cost and drew, for the page's figures.
struct FrameFigures {
    std::uint64_t frames = 0, drawn = 0;
    double firstDrawnMs = -1;    ///< performance.now() when the first frame was drawn
    std::vector<double> workMs;  ///< update + draw-list build + WebGL submission, per frame
    void Add(double ms) { workMs.push_back(ms); }
};

// Owns what the game needs in the browser and drives it. The animation callback calls Frame, while
// page events reach the engine's input or the manager between frames. A restart replaces the
// engine and the manager together; the audio, the fonts, the presenter and the other members live
// as long as this object.
class WebGame {
  public:
    WebGame()
        : resources_(AssetRoot),
          fonts_(std::string(AssetRoot) + "/Fonts/DejaVuSans.ttf",
                 std::string(AssetRoot) + "/Fonts/DejaVuSans-Bold.ttf"),
          presenter_(Canvas, [this](const TextureRef& ref) { return Pixels(ref); }),
          audio_(
              [](std::string_view path) -> std::optional<std::vector<std::int16_t>> {
                  if (auto clip = SynthClip(path)) return std::move(clip->samples);
                  return std::nullopt;
              },
              PcmClip::SampleRate, [this](const std::string& m) { log_.Write("Audio: " + m); }),
          music_(audio_),
          effects_(audio_),
          engine_(std::in_place, clock_, random_, log_) {
        // The canvas, the fonts and the scene's size are set up before StartGame, which builds and
        // starts the game on them.
        size_ = MeasureCanvas();
        emscripten_set_canvas_element_size(Canvas, size_.width, size_.height);
        engine_->scene.text = &fonts_;
        engine_->scene.SetScreenSize(size_.width, size_.height);
        StartGame();
    }

    // Shared by the constructor and Restart. The callback only raises a flag, since a restart
    // destroys the very manager that asks for it.
    void StartGame() {
        manager_ = std::make_unique<Manager>(
            ManagerPlatform{*engine_, resources_, SaveFolder, music_, effects_, device_, analytics_,
                            1, nullptr, [this] { reload_ = true; }});
        engine_->Start();
        manager_->Start();
    }

    /// After a completed progress reset: everything of this run goes, the files stay.
    void Restart() {
        reload_ = false;
        // The manager was built on the current engine, so it goes before emplace destroys that
        // engine.
        manager_.reset();
        engine_.emplace(clock_, random_, log_);
        engine_->scene.text = &fonts_;
        engine_->scene.SetScreenSize(size_.width, size_.height);
        StartGame();
    }

    void Frame() {
        const double start = emscripten_get_now();
        // Compared on each frame, before the engine runs, so that update and drawing use the same
        // size.
        if (const CanvasSize now = MeasureCanvas(); !(now == size_)) Resize(now);
        engine_->Frame();
        // Done after the engine's frame has returned, because Restart destroys the engine and the
        // manager that took part in it. The draw list below is then built from the new scene.
        if (reload_) Restart();
        renderer_.Build(engine_->scene, list_);
        const bool drew = presenter_.Draw(list_, size_.width, size_.height);
        const double end = emscripten_get_now();
        ++figures_.frames;
        figures_.Add(end - start);
        if (drew) {
            ++figures_.drawn;
            // A negative value means no frame has been drawn so far, so this is set just once.
            if (figures_.firstDrawnMs < 0) figures_.firstDrawnMs = end;
        }
    }

    // Touch and mouse positions arrive in CSS pixels from the canvas's top-left corner.
    Vec2 ToPixels(double x, double y) const {
        // Scaled to buffer pixels and flipped to y up: at a ratio of 2 and a height of 1600, a
        // touch at y 100 becomes 1600 - 200 = 1400.
        return {static_cast<float>(x * size_.ratio),
                static_cast<float>(size_.height - y * size_.ratio)};
    }
    // Phase 0 is down, 1 is move, 2 is up, and other values cancel. fingers_ turns the page's
    // touch id into the finger index the engine uses; a negative index from Find or Release drops
    // the event.
    void Touch(int phase, long id, double x, double y) {
        const Vec2 p = ToPixels(x, y);
        TouchTracker& in = engine_->input;
        switch (phase) {
            case 0:
                in.Down(fingers_.Down(id), p);
                break;
            case 1:
                if (const int f = fingers_.Find(id); f >= 0) in.Move(f, p);
                break;
            case 2:
                if (const int f = fingers_.Release(id); f >= 0) in.Up(f, p);
                break;
            default:
                if (const int f = fingers_.Release(id); f >= 0) in.Cancel(f);
        }
    }
    // The mouse acts as finger 0. Moves and releases count only after a press seen here, so
    // hovering is ignored. The comma keeps two actions under one if; splitting them into
    // statements needs braces.
    void Mouse(int phase, double x, double y) {
        const Vec2 p = ToPixels(x, y);
        if (phase == 0) mouseDown_ = true, engine_->input.Down(0, p);
        if (phase == 1 && mouseDown_) engine_->input.Move(0, p);
        if (phase == 2 && mouseDown_) mouseDown_ = false, engine_->input.Up(0, p);
    }
    void Back() { manager_->OnButtonClick("BTNBACK"); }
    void AudioUnlocked() { audio_.Unlocked(); }

    std::string Dump(double left, double top) const {
        const PageGeometry page{static_cast<float>(size_.ratio), static_cast<float>(size_.height),
                                static_cast<float>(left), static_cast<float>(top)};
        // The game's state goes into the scene dump first, so that cells and axis steps in it are
        // converted together with the node rectangles.
        return ToPageCoordinates(DumpScene(*engine_, DumpGame(*manager_)), page).dump();
    }

    std::string Figures() const {
        // Sorted on a copy, which leaves the recorded order alone and puts the maximum last.
        std::vector<double> work = figures_.workMs;
        std::sort(work.begin(), work.end());
        const auto at = [&](double q) {
            // The index is cut to a whole number: with 20 frames, 0.95 * 19 = 18.05 picks element
            // 18, the second largest. The empty case is split off because size() - 1 would wrap
            // round.
            return work.empty() ? 0.0 : work[static_cast<std::size_t>(q * (work.size() - 1))];
        };
        double sum = 0;
        for (double w : work) sum += w;
        return nlohmann::json{{"frames", figures_.frames},
                              {"drawnFrames", figures_.drawn},
                              {"drawCalls", presenter_.DrawCalls()},
                              {"firstDrawnMs", figures_.firstDrawnMs},
                              {"workMsMean", work.empty() ? 0.0 : sum / work.size()},
                              {"workMsP95", at(0.95)},
                              {"workMsMax", work.empty() ? 0.0 : work.back()},
                              {"width", size_.width},
                              {"height", size_.height},
                              {"pixelRatio", size_.ratio}}
            .dump();
    }
    /// Starts the frame figures afresh (the first drawn frame stays).
    void ResetFigures() { figures_.workMs.clear(); }

    /// Opens a level for measuring (the largest board); it becomes the player's progress.
    void PlayLevel(int level) {
        GameStateData& d = manager_->Refs().gameState->Data();
        // Raised but not lowered: playing level 5 when 12 is open leaves 12.
        d.OpenLevel = std::max(d.OpenLevel, level);
        manager_->OnLevelSelect(level);
    }

  private:
    // Changing a canvas's size clears its drawing buffer, so the presenter is invalidated as well.
    // The scene gets its new size before the manager is told, so the manager's handler can already
    // read it.
    void Resize(const CanvasSize& now) {
        size_ = now;
        emscripten_set_canvas_element_size(Canvas, size_.width, size_.height);
        engine_->scene.SetScreenSize(size_.width, size_.height);
        manager_->OnScreenResized();
        presenter_.Invalidate();
    }

    // Supplies the presenter with a texture's pixels, rendered for text and loaded from a file for
    // pictures. An exception on the picture path is logged and answered with an empty image,
    // because one let out of a frame would reach OnAnimationFrame and end the loop.
    RgbaImage Pixels(const TextureRef& ref) {
        if (ref.kind == TextureRef::Kind::Text)
            return fonts_.Render(ref.key, ref.pixelSize, ref.bold, ref.align);
        std::string error;
        try {
            RgbaImage image = LoadPicture(resources_.PictureFile(ref.key), error);
            if (!error.empty()) log_.Write("Renderer: " + error);
            return image;
        } catch (const std::exception& e) {
            log_.Write(std::string("Renderer: ") + e.what());
            return {};
        }
    }

    // Members are built in this order and destroyed in reverse. clock_, random_ and log_ come
    // before engine_, which is constructed from them; manager_ comes after engine_, so it is
    // destroyed first.
    SteadyClock clock_;
    Random random_{1};
    ConsoleLog log_;
    DirectoryResources resources_;
    StbFonts fonts_;
    BrowserPresenter presenter_;
    BrowserAudio audio_;
    MusicSource music_;
    EffectsSource effects_;
    BrowserDevice device_;
    NullAnalytics analytics_;
    std::optional<Engine> engine_;  // replaced whole when the game restarts itself
    bool reload_ = false;
    std::unique_ptr<Manager> manager_;
    SceneRenderer renderer_;
    DrawList list_;
    // The size last applied to the canvas; ToPixels and Dump convert with it.
    CanvasSize size_;
    FingerSlots fingers_;
    bool mouseDown_ = false;
    FrameFigures figures_;
};

// Null until main has built the game, and still null if that fails, which is why the exported
// calls test it first.
std::unique_ptr<WebGame> game;
std::string answer;  // the text handed to the page by the last qv_dump or qv_figures

EM_BOOL OnAnimationFrame(double, void*) {
    try {
        game->Frame();
    } catch (const std::exception& e) {
        qv_page_failed(e.what());
        // Returning EM_FALSE ends the animation loop, so no further frame runs after an error.
        return EM_FALSE;
    }
    return EM_TRUE;
}

}  // namespace
}  // namespace qv

extern "C" {

EMSCRIPTEN_KEEPALIVE void qv_touch(int phase, double id, double x, double y) {
    if (qv::game) qv::game->Touch(phase, static_cast<long>(id), x, y);
}
EMSCRIPTEN_KEEPALIVE void qv_mouse(int phase, double x, double y) {
    if (qv::game) qv::game->Mouse(phase, x, y);
}
EMSCRIPTEN_KEEPALIVE void qv_back() {
    if (qv::game) qv::game->Back();
}
EMSCRIPTEN_KEEPALIVE void qv_audio_unlocked() {
    if (qv::game) qv::game->AudioUnlocked();
}
EMSCRIPTEN_KEEPALIVE const char* qv_dump(double left, double top) {
    qv::answer = qv::game ? qv::game->Dump(left, top) : "{}";
    // The pointer leads into answer, so the page must copy the text before it calls qv_dump or
    // qv_figures again.
    return qv::answer.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* qv_figures() {
    qv::answer = qv::game ? qv::game->Figures() : "{}";
    return qv::answer.c_str();
}
EMSCRIPTEN_KEEPALIVE void qv_reset_figures() {
    if (qv::game) qv::game->ResetFigures();
}
EMSCRIPTEN_KEEPALIVE void qv_play_level(int level) {
    if (qv::game) qv::game->PlayLevel(level);
}

}  // extern "C"

int main() {
    try {
        qv::game = std::make_unique<qv::WebGame>();
    } catch (const std::exception& e) {
        qv::qv_page_failed(e.what());
        return 1;
    }
    // Registers the callback and returns, so main ends before the first frame. The game is held in
    // a global and therefore lives on.
    emscripten_request_animation_frame_loop(qv::OnAnimationFrame, nullptr);
    return 0;
}
