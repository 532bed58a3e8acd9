#include "app/DesktopApp.h"

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "app/BoardViewer.h"
#include "app/DemoScene.h"
#include "backend/sdl/SdlWindow.h"
#include "backend/sdl/TtfFonts.h"
#include "engine/Resources.h"
#include "engine/render/SceneRenderer.h"

namespace qv {

int RunDesktop(const Options& options) {
    try {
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
        Engine engine(clock, random, log);
        engine.scene.text = &fonts;
        engine.scene.SetScreenSize(window.Width(), window.Height());
        std::unique_ptr<DemoScene> demo;
        std::unique_ptr<BoardViewer> viewer;
        if (options.board) {
            viewer = std::make_unique<BoardViewer>(engine, resources);
        } else {
            demo = std::make_unique<DemoScene>(engine);
            engine.loop.Add(*demo);
        }
        engine.Start();
        if (viewer) viewer->ShowLevel(*options.board);
        SceneRenderer renderer;
        DrawList list;
        for (bool resized = false; window.PumpEvents(engine.input, resized);) {
            if (resized) engine.scene.SetScreenSize(window.Width(), window.Height());
            engine.Frame();
            renderer.Build(engine.scene, list);
            // A still screen draws nothing; then sleep instead of spinning.
            if (!window.Draw(list)) SDL_Delay(10);
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvel: %s\n", e.what());
        return 1;
    }
}

}  // namespace qv
