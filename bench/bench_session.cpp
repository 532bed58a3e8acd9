// A whole headless session: the game starts as a new player and plays levels 1 to 50 through
// the script's taps and drags from the solution certificates, drawing every tenth frame at
// 1080 x 1920. Reports the peak resident memory of the process (the bar is 80 MB) and the time
// per level.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/DataFolders.h"
#include "app/GameDump.h"
#include "app/HeadlessSession.h"
#include "app/MoveScript.h"
#include "app/ScriptRunner.h"
#include "services/Analytics.h"
#include "shell/Manager.h"

namespace {

constexpr int Levels = 50;

/// VmHWM of /proc/self/status: the most resident memory the process has held, in bytes.
double PeakResidentBytes() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
    return 0;
}

void Frames(qv::HeadlessSession& session, int n, int& frame) {
    for (int i = 0; i < n; ++i) {
        session.RunFrames(1);
        if (++frame % 10 == 0) session.Draw();
    }
}

void BM_FiftyLevelSession(benchmark::State& state) {
    std::ifstream in(std::string(QV_ASSET_DIR) + "/Levels/solutions.json");
    const nlohmann::json certificates = nlohmann::json::parse(in).at("levels");
    for (auto _ : state) {
        qv::ScratchFolder folder;
        qv::HeadlessOptions o;
        qv::HeadlessSession session(o);
        qv::MusicSource music(session.Audio());
        qv::EffectsSource effects(session.Audio());
        qv::NullAnalytics analytics;
        qv::Manager game(qv::ManagerPlatform{session.GetEngine(), session.Resources(),
                                             folder.Path(), music, effects, session.Device(),
                                             analytics});
        session.GetEngine().Start();
        game.Start();
        int frame = 0;
        Frames(session, 2, frame);
        for (int level = 1; level <= Levels; ++level) {
            for (const nlohmann::json& move :
                 certificates.at(static_cast<std::size_t>(level - 1)).at("moves")) {
                std::istringstream line(qv::MoveScriptLine(qv::DumpGame(game), move));
                qv::ScriptRunner(session).Run(line);
                while (qv::DumpGame(game).at("merging").get<bool>()) Frames(session, 1, frame);
                Frames(session, 70, frame);  // a completed tile's turn and fade
            }
            if (qv::DumpGame(game).at("level") != level + 1) {
                state.SkipWithError(("level " + std::to_string(level) + " was not won").c_str());
                return;
            }
        }
        state.counters["frames"] = frame;
    }
    state.counters["peak_rss_MB"] = PeakResidentBytes() / (1024.0 * 1024.0);
    state.counters["ms_per_level"] = benchmark::Counter(
        static_cast<double>(Levels), benchmark::Counter::kIsIterationInvariantRate |
                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_FiftyLevelSession)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
