/*
 * Checks the script, copies the command-line options into a headless setup, and runs the script
 * against a board viewer, the demo or the whole game. For the first two a bare session is wired up
 * here; the game brings its own. Exceptions are turned into exit codes at the end.
 */
#include "app/HeadlessApp.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/BoardViewer.h"
#include "app/DemoScene.h"
#include "app/HeadlessGame.h"
#include "app/HeadlessSession.h"
#include "app/ScriptRunner.h"

namespace qv {

int RunHeadless(const Options& options) {
    std::ifstream script(options.script);
    // A folder opens as a stream that reads nothing, which would pass for an empty script.
    std::error_code error;
    // This runs outside the try block, so the error_code form is used: a failed query counts as
    // "not a folder" and does not throw.
    if (!script || std::filesystem::is_directory(options.script, error)) {
        std::fprintf(stderr, "quorvel: cannot read script %s\n", options.script.c_str());
        return 2;
    }
    try {
        HeadlessOptions h;
        // Falling back to the field's own value keeps its default: a width of 540 given alone
        // yields 540 by 1920.
        h.width = options.width.value_or(h.width);
        h.height = options.height.value_or(h.height);
        h.seed = options.seed;
        h.dt = options.dt;
        h.dataDir = options.dataDir;
        h.clock = options.clock;
        h.cloudDir = options.cloudDir;
        h.ads = options.ads;
        h.colourTuner = options.colourTuner;
        if (options.board || options.demo) {
            // Declared before viewer and demo, so that both are destroyed while the engine they
            // refer to still exists.
            HeadlessSession session(h);
            std::optional<BoardViewer> viewer;
            std::optional<DemoScene> demo;
            if (options.board) {
                viewer.emplace(session.GetEngine(), session.Resources());
                session.state = [&viewer] { return viewer->Dump(); };
            } else {
                demo.emplace(session.GetEngine());
                session.state = [&demo] { return demo->State(); };
                session.GetEngine().loop.Add(*demo);
            }
            // The level is shown after the engine has started, and the script comes last, so its
            // first command finds the content in place.
            session.GetEngine().Start();
            if (viewer) viewer->ShowLevel(*options.board);
            ScriptRunner(session).Run(script);
            return 0;
        }
        HeadlessGame game(h);
        game.Start();
        ScriptRunner(game.Session()).Run(script);
        return 0;
    } catch (const ScriptError& e) {
        // Caught ahead of the general handler, so that a mistake in the script returns 2 and other
        // failures return 1.
        std::fprintf(stderr, "quorvel: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvel: %s\n", e.what());
        return 1;
    }
}

}  // namespace qv
