// A whole headless session: the game starts as a new player and plays levels 1 to 50 through
// the script's taps and drags from the solution certificates, score screens included, at
// 1080 x 1920, drawing every tenth frame with the software renderer. Reports the peak resident
// memory of the process (the bar is 80 MB) and the time per level.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/CertificatePlayer.h"
#include "app/GameDump.h"
#include "app/HeadlessGame.h"

namespace {

constexpr int Levels = 50;

/// VmHWM of /proc/self/status: the most resident memory the process has held, in bytes.
double PeakResidentBytes() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
    return 0;
}

void BM_FiftyLevelSession(benchmark::State& state) {
    std::ifstream in(std::string(QV_ASSET_DIR) + "/Levels/solutions.json");
    const nlohmann::json certificates = nlohmann::json::parse(in).at("levels");
    std::uint64_t frames = 0;
    for (auto _ : state) {
        qv::HeadlessOptions o;
        o.drawEvery = 10;
        qv::HeadlessGame headless(o);
        headless.Start();
        qv::Manager& game = headless.Game();
        qv::HeadlessSession& session = headless.Session();
        qv::CertificatePlayer player(session, game);
        for (int level = 1; level <= Levels; ++level) {
            if (!player.WaitForPlay() || !player.AnswerPrompts()) {
                state.SkipWithError(("level " + std::to_string(level) + " never played").c_str());
                return;
            }
            player.PlayLevel(certificates.at(static_cast<std::size_t>(level - 1)));
            if (qv::DumpGame(game).at("level") != level + 1 || !player.NextLevel()) {
                state.SkipWithError(("level " + std::to_string(level) + " was not won").c_str());
                return;
            }
        }
        frames = session.GetEngine().loop.Frame();
        state.counters["frames"] = static_cast<double>(frames);
    }
    state.counters["peak_rss_MB"] = PeakResidentBytes() / (1024.0 * 1024.0);
    state.counters["ms_per_level"] = benchmark::Counter(
        static_cast<double>(Levels),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FiftyLevelSession)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
