#include "app/HeadlessApp.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <optional>

#include "app/BoardViewer.h"
#include "app/DataFolders.h"
#include "app/DemoScene.h"
#include "app/GameDump.h"
#include "app/HeadlessSession.h"
#include "app/ScriptRunner.h"
#include "services/Analytics.h"
#include "shell/Manager.h"

namespace qv {

int RunHeadless(const Options& options) {
    std::ifstream script(options.script);
    if (!script) {
        std::fprintf(stderr, "quorvel: cannot read script %s\n", options.script.c_str());
        return 2;
    }
    try {
        HeadlessOptions h;
        h.width = options.width.value_or(h.width);
        h.height = options.height.value_or(h.height);
        h.seed = options.seed;
        h.dt = options.dt;
        h.dataDir = options.dataDir;
        HeadlessSession session(h);
        if (options.board) {
            BoardViewer viewer(session.GetEngine(), session.Resources());
            session.state = [&viewer] { return viewer.Dump(); };
            session.GetEngine().Start();
            viewer.ShowLevel(*options.board);
            ScriptRunner(session).Run(script);
            return 0;
        }
        if (options.demo) {
            DemoScene demo(session.GetEngine());
            session.state = [&demo] { return demo.State(); };
            session.GetEngine().loop.Add(demo);
            session.GetEngine().Start();
            ScriptRunner(session).Run(script);
            return 0;
        }
        // Without a data folder every run is a new player and leaves no file behind.
        std::optional<ScratchFolder> scratch;
        if (h.dataDir.empty()) h.dataDir = scratch.emplace().Path();
        MusicSource music(session.Audio());
        EffectsSource effects(session.Audio());
        NullAnalytics analytics;
        Manager game(ManagerPlatform{session.GetEngine(), session.Resources(), h.dataDir, music,
                                     effects, session.Device(), analytics, options.seed});
        session.state = [&game] { return DumpGame(game); };
        session.GetEngine().Start();
        game.Start();
        ScriptRunner(session).Run(script);
        return 0;
    } catch (const ScriptError& e) {
        std::fprintf(stderr, "quorvel: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvel: %s\n", e.what());
        return 1;
    }
}

}  // namespace qv
