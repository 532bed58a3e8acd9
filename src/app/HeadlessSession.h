#pragma once
// One headless run: a fixed frame time, a manual clock, the seeded random source, the memory
// log, silent recording audio, the software surface and the scene content on top.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "backend/headless/HeadlessSurface.h"
#include "backend/sdl/TtfFonts.h"
#include "engine/Audio.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/render/SceneRenderer.h"

namespace qv {

struct HeadlessOptions {
    int width = 1080;   ///< pixels
    int height = 1920;  ///< pixels
    std::uint64_t seed = 1;
    float dt = 1.0f / 60.0f;  ///< seconds per frame
    /// The device's local time at start; it runs on with the frames. Default 2026-01-01 09:00.
    std::optional<DateTime> clock;
    std::filesystem::path
        dataDir;  ///< the game's storage folder for its save files; empty = none given
    std::filesystem::path assetDir = QV_ASSET_DIR;
    std::filesystem::path cloudDir;  ///< the synced folder of the cloud slot; empty = none given
    std::string ads = "house";       ///< the house ad network's fill: house, nofill, offline
    /// Draw every n-th frame as a window would; 0 = only when a shot is taken.
    int drawEvery = 0;
    bool colourTuner = false;  ///< developers only: the colour tuner in the game
};

class HeadlessSession {
  public:
    explicit HeadlessSession(const HeadlessOptions& options);
    ~HeadlessSession();

    Engine& GetEngine() { return *engine_; }
    const HeadlessOptions& Options() const { return options_; }
    MemoryLog& Log() { return log_; }
    RecordingAudio& Audio() { return audio_; }
    RecordingDevice& Device() { return *device_; }
    const DirectoryResources& Resources() const { return resources_; }

    /// The scene content's state for dumps; set by whoever builds the content.
    std::function<nlohmann::json()> state;

    /// The back key (a window's Escape, a phone's back button); set by whoever builds the game.
    std::function<void()> back;
    /// Called after every frame (the game restarts itself from here, outside the frame).
    std::function<void()> afterFrame;
    /// A new engine on the same clock, random source, log and screen; the old scene and
    /// controllers are gone. Whoever holds the old engine's parts must have let go.
    void ResetEngine();

    /// Told after the window has changed size; the game refits its views and its board.
    std::function<void()> onResized;

    /// Gives the window a new size in pixels, as a desktop window's resize would, between frames.
    void Resize(int width, int height);
    /// Runs `n` frames of the fixed frame time.
    void RunFrames(int n);
    /// Draws the current frame into the surface; false when it equals the last one drawn.
    bool Draw();
    HeadlessSurface& Surface() { return *surface_; }
    void Shot(const std::filesystem::path& png);
    void Dump(const std::filesystem::path& json) const;
    void WriteLog(const std::filesystem::path& file) const;

  private:
    void MakeSurface();

    HeadlessOptions options_;
    ManualClock clock_;
    Random random_;
    MemoryLog log_;
    RecordingAudio audio_;
    DirectoryResources resources_;
    std::unique_ptr<RecordingDevice> device_;
    std::unique_ptr<TtfFonts> fonts_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<HeadlessSurface> surface_;
    SceneRenderer renderer_;
    DrawList list_;
};

}  // namespace qv
