// Saving and loading the largest game state the game makes: a 200-deep undo stack of 7×9
// boards. The bar is a save (encode + atomic, fsynced write) of at most 2 ms median, and an
// encoder faster than Mono's BinaryFormatter on the same record (printed as a ratio).
//
//   build/bench/bench_save [--benchmark_filter=...]

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Storage.h"
#include "state/GameStateFile.h"
#include "state/SaveCodec.h"

namespace {

namespace fs = std::filesystem;

// Boards filled like real levels: every cell a 4-byte HOD and a 9-byte HID.
qv::GameStateData LongUndoState() {
    qv::GameStateData d;
    for (int snapshot = 0; snapshot <= 200; ++snapshot) {
        qv::JSLvlData board{{42, 7, 9, 2, static_cast<std::uint8_t>(snapshot), 1, 0, 2}, {}};
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 9; ++col) {
                auto v = static_cast<std::uint8_t>(snapshot + row * 9 + col);
                board.LvlDtl.push_back(
                    {{static_cast<std::uint8_t>(row + 1), static_cast<std::uint8_t>(col + 1), v, 1},
                     {15, 63, 1, 2, 4, 8, 1, 2, static_cast<std::uint8_t>(v & 3)}});
            }
        if (snapshot == 200)
            d.CurrLevelData = board;
        else
            d.UndoStack->push_back(board);
    }
    return d;
}

const qv::GameStateData& State() {
    static const qv::GameStateData state = LongUndoState();
    return state;
}

struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "qv-bench-save-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path); }
};

void BM_EncodeGameState(benchmark::State& state) {
    qv::nrbf::ByteBuffer buffer;
    for (auto _ : state) {
        qv::EncodeGameState(State(), buffer);
        benchmark::DoNotOptimize(buffer.Bytes().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * buffer.Size()));
}

// What the game does after every move: encode, write a temporary file, fsync, rename.
void BM_SaveGameState(benchmark::State& state) {
    TempFolder folder;
    qv::GameStateFile file(folder.path);
    for (auto _ : state) file.Save(State());
}

// The file half of a save alone: temporary file, fdatasync, rename.
void BM_WriteSaveFile(benchmark::State& state) {
    TempFolder folder;
    qv::Storage storage(folder.path);
    qv::nrbf::ByteBuffer bytes;
    qv::EncodeGameState(State(), bytes);
    for (auto _ : state) storage.WriteAtomic("gamestate.dat", bytes.Bytes());
}

void BM_LoadGameState(benchmark::State& state) {
    TempFolder folder;
    qv::GameStateFile file(folder.path);
    file.Save(State());
    for (auto _ : state) benchmark::DoNotOptimize(file.Load());
}

BENCHMARK(BM_EncodeGameState)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveGameState)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WriteSaveFile)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadGameState)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

/// The console report, remembering the median times of our encoder (for the comparison with
/// Mono) and of loading (against the encoder, in the same run).
class Reporter : public benchmark::ConsoleReporter {
  public:
    double encodeMedianUs = 0;
    double loadMedianUs = 0;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            // The benchmarks report microseconds.
            if (run.benchmark_name().starts_with("BM_EncodeGameState"))
                encodeMedianUs = run.GetAdjustedRealTime();
            if (run.benchmark_name().starts_with("BM_LoadGameState"))
                loadMedianUs = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

/// Mono's BinaryFormatter serialising the same record, through the interop peer's bench command.
void CompareWithMono(double oursUs) {
    const fs::path program = QV_MONO_PROGRAM;
    if (oursUs <= 0) return;
    if (program.empty() || !fs::exists(program)) {
        std::printf("ratio mono/ours: skipped, the Mono peer %s is not built\n", program.c_str());
        return;
    }
    TempFolder folder;
    qv::GameStateFile(folder.path).Save(State());
    std::string command = std::string(QV_MONO) + " '" + program.string() + "' bench '" +
                          (folder.path / "gamestate.dat").string() + "' 100";
    FILE* pipe = ::popen(command.c_str(), "r");
    double monoUs = 0;
    bool parsed = pipe && std::fscanf(pipe, "median_us=%lf", &monoUs) == 1;
    if (pipe) ::pclose(pipe);
    if (!parsed) {
        std::printf("ratio mono/ours: skipped, the Mono peer gave no median\n");
        return;
    }
    std::printf("Mono BinaryFormatter.Serialize median = %.1f us, our encoder median = %.1f us\n",
                monoUs, oursUs);
    std::printf("ratio mono/ours = %.1f\n", monoUs / oursUs);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.encodeMedianUs > 0 && reporter.loadMedianUs > 0)
        std::printf("ratio load/encode = %.1f (load median %.1f us)\n",
                    reporter.loadMedianUs / reporter.encodeMedianUs, reporter.loadMedianUs);
    CompareWithMono(reporter.encodeMedianUs);
    benchmark::Shutdown();
    return 0;
}
