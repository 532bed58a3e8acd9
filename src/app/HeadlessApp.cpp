#include "app/HeadlessApp.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>

#include "app/BoardViewer.h"
#include "app/DemoScene.h"
#include "app/HeadlessSession.h"
#include "app/ScriptRunner.h"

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
        DemoScene demo(session.GetEngine());
        session.state = [&demo] { return demo.State(); };
        session.GetEngine().loop.Add(demo);
        session.GetEngine().Start();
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
