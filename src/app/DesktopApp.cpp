/*
 * Opens the window, puts one of three contents into an engine (board viewer, demo or full game)
 * and loops until the window closes. Each pass hands input, resize, back key and wheel on, runs a
 * frame, draws it and then waits as long as the engine allows. A progress reset merely raises a
 * flag during the frame; the loop then swaps engine and game for new ones, while window, fonts,
 * clock and random source carry on.
 */
#include "app/DesktopApp.h"

#include <cstdio>
#include <exception>
#include <functional>
#include <memory>

#include "app/BoardViewer.h"
#include "app/DataFolders.h"
#include "app/DemoScene.h"
#include "app/PlayerServices.h"
#include "backend/sdl/MixerAudio.h"
#include "backend/sdl/SdlDevice.h"
#include "backend/sdl/SdlWindow.h"
#include "backend/sdl/TtfFonts.h"
#include "engine/Resources.h"
#include "engine/render/SceneRenderer.h"
#include "services/UtcText.h"
#include "shell/Manager.h"
#include "shell/SoundFiles.h"

namespace qv {

namespace {

constexpr float WheelNotch = 160.0f;  // canvas units a list moves per notch of a mouse wheel

/// The game with the desktop's sound: SDL_mixer playing the synthesised clips from files in the
/// cache folder, or silence when there is no sound device.
struct GameOnDesktop {
    // Construction goes from the folders through the audio output to the services and last the
    // manager, which is given references to the earlier parts. Members are destroyed in reverse,
    // so the manager goes first; keep their order when adding one.
    GameOnDesktop(Engine& engine, const ResourceStore& resources, DeviceServices& device,
                  DeviceLog& log, const Options& options, std::function<void()> reload)
        : data(options.dataDir.empty() ? PlayerDataFolder()
                                       : std::filesystem::path(options.dataDir)),
          sounds(CacheFolder(data)) {
        try {
            // The lookup captures this, so the object must stay at its address; makeGame therefore
            // builds it on the heap and passes only the pointer around.
            mixer = std::make_unique<MixerAudio>(
                [this](const std::string& path) { return sounds.Locate(path); },
                [&log](const std::string& message) { log.Write("Audio: " + message); });
        } catch (const std::exception& e) {
            // A throwing constructor leaves mixer null, and the line that picks the output then
            // falls back to the silent one.
            log.Write(std::string("Audio: no sound device (") + e.what() + "), playing silent");
        }
        // The cast gives both branches of the conditional one common type; without it they would
        // be two unrelated class types.
        AudioOutput& out = mixer ? static_cast<AudioOutput&>(*mixer) : silent;
        music = std::make_unique<MusicSource>(out);
        effects = std::make_unique<EffectsSource>(out);
        log.Write("saves in " + data.string());
        services = std::make_unique<PlayerServices>(
            engine,
            PlayerServices::Choices{data, QV_ASSET_DIR, options.cloudDir,
                                    *HouseAdNetwork::ParseFill(options.ads)},
            SystemUtcNow);
        manager = std::make_unique<Manager>(
            ManagerPlatform{engine, resources, data, *music, *effects, device, services->Gateway(),
                            options.seed, &services->SavedGames(), std::move(reload),
                            options.colourTuner, &services->Ads(), &services->Config()});
    }
    std::filesystem::path data;  ///< the saves; before the sounds, whose cache may fall back here
    SoundFiles sounds;
    std::unique_ptr<MixerAudio> mixer;
    RecordingAudio silent;
    std::unique_ptr<MusicSource> music;
    std::unique_ptr<EffectsSource> effects;
    std::unique_ptr<PlayerServices> services;
    std::unique_ptr<Manager> manager;
};

}  // namespace

int RunDesktop(const Options& options) {
    try {
        // These locals are declared before the engine and the game because both are handed
        // references to them, and locals are destroyed in reverse order.
        SteadyClock clock;
        Random random(options.seed);
        StderrLog log;
        DirectoryResources resources(QV_ASSET_DIR);
        TtfFonts fonts;
        SdlWindow window(
            "Quorvel", options.width.value_or(540), options.height.value_or(960), &fonts,
            [&](const std::string& path) { return resources.PictureFile(path).string(); },
            [&](const std::string& message) { log.Write("Renderer: " + message); });
        log.Write("renderer " + window.RendererName());
        auto engine = std::make_unique<Engine>(clock, random, log);
        engine->scene.text = &fonts;
        engine->scene.SetScreenSize(window.Width(), window.Height());
        SdlDevice device;
        bool reload = false;
        // Used at boot and again after a reset. The callback just sets a flag, since destroying
        // the game from inside its own call would pull the objects away from under the running
        // code.
        const auto makeGame = [&] {
            return std::make_unique<GameOnDesktop>(*engine, resources, device, log, options,
                                                   [&reload] { reload = true; });
        };
        std::unique_ptr<DemoScene> demo;
        std::unique_ptr<BoardViewer> viewer;
        std::unique_ptr<GameOnDesktop> game;
        // A board takes precedence when both board and demo are given; with neither, the full game
        // runs.
        if (options.board) {
            viewer = std::make_unique<BoardViewer>(*engine, resources);
        } else if (options.demo) {
            demo = std::make_unique<DemoScene>(*engine);
            engine->loop.Add(*demo);
        } else {
            game = makeGame();
        }
        // Content is built before the engine starts, and a level or game is started after it. The
        // reload branch keeps the same order.
        engine->Start();
        if (viewer) viewer->ShowLevel(*options.board);
        if (game) game->manager->Start();
        SceneRenderer renderer;
        DrawList list;
        bool slept = false;
        for (bool resized = false, back = false; window.PumpEvents(engine->input, resized, back);) {
            if (resized) {
                // The scene gets its new size first, so the game refits its views to the current
                // numbers.
                engine->scene.SetScreenSize(window.Width(), window.Height());
                if (game) game->manager->OnScreenResized();
            }
            if (back && game) game->manager->OnButtonClick("BTNBACK");
            // The wheel is read before the test for a game, so its movement is taken in the other
            // modes too. Two notches scroll by 2 * 160 = 320 canvas units.
            if (const float wheel = window.TakeWheel(); wheel != 0 && game)
                game->manager->OnScroll(wheel * WheelNotch);
            engine->Frame(slept);
            if (reload) {
                // A completed progress reset: everything of this run goes, the files stay.
                reload = false;
                // The game refers to the old engine, so it has to go first: the assignment below
                // destroys that engine once the new one is built.
                game.reset();
                engine = std::make_unique<Engine>(clock, random, log);
                engine->scene.text = &fonts;
                engine->scene.SetScreenSize(window.Width(), window.Height());
                game = makeGame();
                engine->Start();
                game->manager->Start();
            }
            renderer.Build(engine->scene, list);
            const bool drew = window.Draw(list);
            // Nothing animating: sleep until input or the next thing due. Animating but
            // unchanged (no vsync wait happened): pace the loop instead of spinning.
            const double wait = engine->IdleWait();
            // A positive wait is used as it is. With no wait, a frame that was drawn goes on at
            // once, and one that was not sleeps up to 0.01 s, which keeps such passes near 100 a
            // second.
            window.WaitForEvent(wait > 0 || drew ? wait : 0.01);
            slept = wait > 0;
        }
        return 0;
    } catch (const std::exception& e) {
        // Whatever is thrown during setup or the loop ends here as one line on stderr and exit
        // code 1; by then the locals above have been destroyed in order.
        std::fprintf(stderr, "quorvel: %s\n", e.what());
        return 1;
    }
}

}  // namespace qv
