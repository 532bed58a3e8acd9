// levelgen: regenerates the game's levels, or times the solver over the committed ones.
//
//   levelgen generate [--root DIR] [--jobs N]      write packs, certificates, script and plot
//   levelgen stats --levels A-B [--root DIR]       print what generating those levels gives
//   levelgen solve [--root DIR] [--jobs N]         solve the committed 500 levels and time it
//   levelgen shapes                                print the board shapes' table for the docs

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "Certificate.h"
#include "Config.h"
#include "CurvePlot.h"
#include "FootprintTable.h"
#include "LevelSet.h"
#include "LevelStats.h"
#include "TutorialScript.h"
#include "engine/Resources.h"
#include "levels/LevelHelper.h"

namespace fs = std::filesystem;
using namespace qv;
using namespace qv::levelgen;

namespace {

constexpr int CloseUpLevels = 60;  // packs 1 to 7

// What the command line asked for. The level range is one-based and includes both ends; by default
// it covers the whole set.
struct Options {
    std::string command;
    fs::path root = ".";
    // hardware_concurrency may return 0 when the number of threads is unknown, so at least one job
    // is kept.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    int first = 1, last = LevelCount;
};

// Options come as pairs of key and value after the command. The command's name is not checked here
// but in main, and a number that std::stoi can't read throws, which main reports like other
// errors.
Options Parse(int argc, char** argv) {
    Options o;
    if (argc < 2) throw std::runtime_error("usage: levelgen generate|stats|solve|shapes [options]");
    o.command = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--root")
            o.root = value;
        else if (key == "--jobs")
            o.jobs = std::stoi(value);
        else if (key == "--levels") {
            // Takes a range or a single level: 20-35 gives first 20 and last 35, while 42 has no
            // dash, so the whole text is read as first and last is set to the same number.
            const auto dash = value.find('-');
            o.first = std::stoi(value.substr(0, dash));
            o.last = dash == std::string::npos ? o.first : std::stoi(value.substr(dash + 1));
        } else
            throw std::runtime_error("unknown option " + key);
    }
    return o;
}

// Creates missing folders first. Binary mode keeps each line feed as one byte on every platform,
// which matters because the regenerated files are compared byte for byte. The check after the
// write also catches a failed open, since the stream stays in its failed state.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The steady clock never runs backwards, so a change of the system time can't spoil a measurement.
double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Prints one row of fixed-width columns so that levels line up. The node count is cast because the
// type behind std::int64_t differs between platforms, while %lld needs a long long.
void PrintLevel(const GeneratedLevel& g) {
    const LevelStats s = MeasureLevel(g);
    std::printf(
        "%3d %2dx%d %-9s %2d cells tiles %2d clr %d merges %2d slack %d slides %2d cov %d fix %d "
        "wild %d nodes %8lld diff %4.1f tries %2d%s\n",
        g.Plan.Level, s.Rows, s.Cols, g.Plan.Shape.Kind.c_str(), g.Plan.Shape.Count(), s.Tiles,
        s.Colours, s.Merges, s.Slack, s.Slides, s.Covered, s.Fixed, s.WildSlices,
        static_cast<long long>(g.Solution.Nodes), s.Difficulty, g.Attempts,
        g.Plan.Breather ? " breather" : "");
}

// Writes packs, certificates, script and plots from one vector of levels, which keeps them in step
// with each other. The whole set is generated before the first file is written, so an error while
// generating leaves the existing files as they were.
int Generate(const Options& o) {
    const GeneratorConfig config = LoadConfig((o.root / "tools/levelgen/config.json").string());
    const auto start = std::chrono::steady_clock::now();
    const std::vector<GeneratedLevel> levels = GenerateLevels(1, LevelCount, config, o.jobs);
    for (int pack = 1; pack <= PackCount(); ++pack)
        WriteFile(o.root / "assets" / (LevelHelper::PackPath(pack)), PackText(levels, pack));
    std::vector<Certificate> certificates;
    for (const GeneratedLevel& g : levels)
        certificates.push_back({g.Plan.Level, g.Solution.Merges, g.Solution.Moves});
    WriteFile(o.root / "assets/Levels/solutions.json", WriteCertificates(certificates));
    WriteFile(o.root / "assets/Helpers/helpers", WriteTutorialScript(levels));
    std::vector<LevelStats> stats;
    for (const GeneratedLevel& g : levels) stats.push_back(MeasureLevel(g));
    WriteFile(o.root / "docs/levels-curve.png", PlotDifficultyCurve(stats));
    // The first seven packs close up, where each tool comes in.
    WriteFile(o.root / "docs/levels-curve-start.png",
              PlotDifficultyCurve({stats.begin(), stats.begin() + CloseUpLevels}));
    for (const GeneratedLevel& g : levels) PrintLevel(g);
    std::printf("generated %d levels in %.1f s\n", LevelCount, Seconds(start));
    return 0;
}

// Generates the chosen range and prints it without writing files, which suits trying out a changed
// config.
int Stats(const Options& o) {
    const GeneratorConfig config = LoadConfig((o.root / "tools/levelgen/config.json").string());
    const auto start = std::chrono::steady_clock::now();
    for (const GeneratedLevel& g : GenerateLevels(o.first, o.last, config, o.jobs)) PrintLevel(g);
    std::printf("%.1f s\n", Seconds(start));
    return 0;
}

// Reads every level the way the game does and solves it afresh; prints the times.
int Solve(const Options& o) {
    const GeneratorConfig config = LoadConfig((o.root / "tools/levelgen/config.json").string());
    const DirectoryResources resources(o.root / "assets");
    const LevelHelper helper(resources);
    const int count = o.last - o.first + 1;
    // Sized in advance so that each job writes only to its own index; the threads need no lock and
    // the vectors never move while they run.
    std::vector<double> times(static_cast<std::size_t>(count));
    std::vector<SolverResult> results(static_cast<std::size_t>(count));
    const auto start = std::chrono::steady_clock::now();
    ParallelFor(count, o.jobs, [&](int i) {
        // Started before the level is read, so a level's time covers loading it as well as solving
        // it.
        const auto t0 = std::chrono::steady_clock::now();
        results[static_cast<std::size_t>(i)] =
            SolveLevel(helper.GetLevel(o.first + i), config.Solver);
        times[static_cast<std::size_t>(i)] = Seconds(t0);
    });
    // The elapsed time of the whole run, not the sum of the level times, which overlap when
    // several jobs run.
    const double wall = Seconds(start);
    int won = 0;
    std::int64_t nodes = 0;
    for (const SolverResult& r : results) {
        won += r.Won ? 1 : 0;
        nodes += r.Nodes;
    }
    // Sorts a copy, because the place in times is what tells which level a time belongs to. Index
    // 41 in a run from level 1 is level 42.
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const auto slowest = std::max_element(times.begin(), times.end()) - times.begin();
    // The median is the element at half the size, so for 500 levels it is index 250, the upper of
    // the two middle times. Times are kept in seconds and multiplied by 1000 for milliseconds.
    std::printf(
        "solved %d of %d levels on %d threads in %.2f s wall; per level median %.2f ms, "
        "slowest %.1f ms (level %d); %lld positions\n",
        won, count, o.jobs, wall, 1000 * sorted[sorted.size() / 2], 1000 * sorted.back(),
        o.first + static_cast<int>(slowest), static_cast<long long>(nodes));
    // One unsolved level is enough for exit code 1, so a script can use this command as a check.
    return won == count ? 0 : 1;
}

// Only plans the levels, without generating or solving them, and sends the table to standard
// output, where it can be redirected. It is printed with fputs, so a percent sign in it would not
// be taken as a format.
int Shapes() {
    std::vector<LevelPlan> plans;
    for (int level = 1; level <= LevelCount; ++level) plans.push_back(PlanLevel(level));
    std::fputs(FootprintTable(plans).c_str(), stdout);
    return 0;
}

}  // namespace

// Exit codes: 0 for success, 1 when solve leaves a level unwon, 2 for any standard exception,
// including a bad option or an unknown command. Errors go to stderr and stay out of redirected
// output.
int main(int argc, char** argv) {
    try {
        const Options o = Parse(argc, argv);
        if (o.command == "generate") return Generate(o);
        if (o.command == "stats") return Stats(o);
        if (o.command == "solve") return Solve(o);
        if (o.command == "shapes") return Shapes();
        throw std::runtime_error("unknown command " + o.command);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "levelgen: %s\n", e.what());
        return 2;
    }
}
