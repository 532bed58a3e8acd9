// Headless start to the first drawn frame at 1080 x 1920 from the largest saves the game
// accepts: a file just under the size limit, holding either a live board of the largest size
// drawn with snapshots of that size (which the start drops as damage), or the most one-cell
// snapshots that fit (the densest stream to read). Reports the peak resident memory of the start
// (the bar is 80 MB); run one benchmark at a time (--benchmark_filter) for each one's own peak.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "PeakMemory.h"
#include "app/GameDump.h"
#include "app/HeadlessGame.h"
#include "levels/LevelHelper.h"
#include "state/GameStateFile.h"
#include "state/SaveCodec.h"

namespace {

namespace fs = std::filesystem;
using LH = qv::LevelHelper;

/// A sound board of rows x cols cells, each holding one slice.
qv::JSLvlData Board(std::size_t rows, std::size_t cols) {
    qv::JSLvlData board;
    board.LvlHdr = {1, static_cast<std::uint8_t>(rows), static_cast<std::uint8_t>(cols), 1, 3};
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < cols; ++c)
            board.LvlDtl.push_back(
                {{static_cast<std::uint8_t>(r + 1), static_cast<std::uint8_t>(c + 1), 0, 1},
                 {1, 1, 1, 0, 0, 0, 0, 0, 1}});
    return board;
}

/// A record with `live` in play and as many copies of `snapshot` as keep the file under the
/// size limit.
qv::GameStateData FullRecord(const qv::JSLvlData& live, const qv::JSLvlData& snapshot) {
    qv::GameStateData d;
    d.CurrLevelPlaying = true;
    d.CurrLevelData = live;
    const std::size_t bare = qv::EncodeSave(d).size();
    d.UndoStack->assign(1, snapshot);
    const std::size_t each = qv::EncodeSave(d).size() - bare;
    d.UndoStack->assign((qv::GameStateFile::MaxBytes - bare) / each - 1, snapshot);
    while (qv::EncodeSave(d).size() >= qv::GameStateFile::MaxBytes) d.UndoStack->pop_back();
    return d;
}

template <class MakeRecord>
void StartFrom(benchmark::State& state, MakeRecord makeRecord) {
    const fs::path folder =
        fs::temp_directory_path() / ("quorvel-largest-save-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::size_t rows = 0;
    {
        const qv::GameStateData record = makeRecord();
        qv::GameStateFile(folder).Save(record);
        state.counters["snapshots_in_file"] = static_cast<double>(record.UndoStack->size());
        rows = record.CurrLevelData.LvlHdr[LH::IdxLDLvlRows];
    }
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(folder / "gamestate.dat"));
    ::malloc_trim(0);  // the record built here is no part of the game's start
    qv::bench::ResetPeak();
    for (auto _ : state) {
        qv::HeadlessOptions o;
        o.dataDir = folder;
        qv::HeadlessGame game(o);
        game.Start();
        game.Session().RunFrames(1);
        benchmark::DoNotOptimize(game.Session().Draw());
        if (qv::DumpGame(game.Game()).at("rows") != rows)
            state.SkipWithError("the save was not read: the game plays another board");
    }
    state.counters["peak_rss_MB"] = qv::bench::PeakResidentBytes() / (1024.0 * 1024.0);
    fs::remove_all(folder);
}

void BM_StartFromLargestBoardAndSnapshots(benchmark::State& state) {
    StartFrom(state, [] {
        const qv::JSLvlData largest = Board(LH::MaxBoardRows, LH::MaxBoardCols);
        return FullRecord(largest, largest);
    });
}
BENCHMARK(BM_StartFromLargestBoardAndSnapshots)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StartFromMostSnapshots(benchmark::State& state) {
    StartFrom(state, [] {
        return FullRecord(Board(LH::LargestShippedRows, LH::LargestShippedCols), Board(1, 1));
    });
}
BENCHMARK(BM_StartFromMostSnapshots)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
