// Frame time during play on the largest board of the 500 shipped levels, in the whole game as
// the game controller starts it (board, HUD, overlays, screens, effects, every controller),
// fed finger events through Engine::input. Saves go to a throw-away folder; the only save in a
// run is at each merge's tap, which lies outside the timed frames (the level packs, the font
// and the pictures are read at set-up; a full-frame run draws once before its timed frames so
// the surface's text and picture caches are filled).
//
// The largest board: the scan below reads every level through LevelHelper::GetLevel and keeps
// the one with the most board cells (fill byte 1), then the most tiles with slices, then the
// longest lane, then the lowest level number. With the packs as shipped that is level 467
// (pack 35): a 10 x 5 grid with 25 board cells (the most of any level, as on levels 476 and
// 497), 20 of them holding tiles with 54 slices, and a lane of 5 cells along the vertical axis.
// The program prints its choice on stderr and labels each result.
//
//   BM_SlideUpdate      a lane mid-slide, one finger move per frame, sweeping back and forth
//                       over three whole steps: one engine frame (input, controllers, delayed
//                       calls, timelines, particles, end of frame) plus the scene walk and
//                       draw list build.
//   BM_SlideFullFrame   the same plus the software render into the 1080 x 1920 surface.
//   BM_MergeUpdate      one frame of a merge in flight (the tap, through the touch input, with
//                       the most givers whose merge does not complete its tile, so the frames
//                       are the copies' flight); whenever the merge has finished, the saved
//                       starting board is rebuilt and tapped again outside the timed region.
//   BM_MergeFullFrame   the same plus the software render.
//   BM_SlideUpdate21x18, BM_SlideFullFrame21x18
//                       the slide on a 21 x 18 grid whose 189 board cells all hold tiles (the
//                       board a far larger level would have), loaded in place of level 467.
//
// The full frames draw exactly as HeadlessSession::Draw does (SceneRenderer::Build into a draw
// list, then HeadlessSurface::Draw), with the list kept here so its triangles can be counted.
// The slides also count the drawn parts whose geometry each build made afresh ("rebuilt"): the
// sliding copies, while the still board keeps what it built.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "../tests/BoardBuilder.h"
#include "app/HeadlessGame.h"
#include "engine/Engine.h"
#include "engine/render/SceneRenderer.h"
#include "levels/GameMetrics.h"
#include "levels/LevelHelper.h"
#include "play/GameLogic.h"
#include "play/MergeSequence.h"
#include "render/GameRenderer.h"
#include "rules/LaneRules.h"
#include "rules/MergeHelper.h"
#include "rules/MergeRules.h"
#include "rules/TouchInfo.h"
#include "scene/LaneArt.h"
#include "services/Analytics.h"
#include "shell/Manager.h"
#include "state/GameState.h"

namespace {

using namespace qv;
using LH = LevelHelper;

constexpr int Finger = 1;
constexpr int PlentyOfMerges = 99;

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "bench_play: %s\n", why.c_str());
    std::abort();
}

int FilledCells(const JSLvlData& b) {
    int n = 0;
    for (const JSHexData& h : b.LvlDtl) n += h.Outer(LH::IdxHOFill) == 1;
    return n;
}

int TilesWithSlices(const JSLvlData& b) {
    int n = 0;
    for (const JSHexData& h : b.LvlDtl)
        n += h.Outer(LH::IdxHOFill) == 1 && h.Inner(LH::IdxHISliceMask) != 0;
    return n;
}

/// The longest lane of the board over every cell and axis (first found on a tie).
Lane LongestLane(const JSLvlData& b) {
    Lane best;
    const int rows = b.Header(LH::IdxLDLvlRows), cols = b.Header(LH::IdxLDLvlCols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            for (int axis : LaneAxes) {
                const Lane l = WalkLane(b, r, c, axis);
                if (l.Count > best.Count) best = l;
            }
    return best;
}

/// The largest board of the shipped levels (see the top of the file); read once.
int LargestLevel(const LevelHelper& levels) {
    static const int found = [&] {
        int bestLvl = 0, bestFilled = -1, bestTiles = -1, bestLane = -1;
        for (int lvl = 1; lvl <= levels.MaxLvl(); ++lvl) {
            const JSLvlData b = levels.GetLevel(lvl);
            const int filled = FilledCells(b), tiles = TilesWithSlices(b);
            const int lane = LongestLane(b).Count;
            if (std::tie(filled, tiles, lane) > std::tie(bestFilled, bestTiles, bestLane)) {
                bestLvl = lvl, bestFilled = filled, bestTiles = tiles, bestLane = lane;
            }
        }
        const JSLvlData b = levels.GetLevel(bestLvl);
        std::fprintf(stderr,
                     "bench_play: largest board is level %d: %d x %d grid, %d board cells, %d "
                     "tiles, longest lane %d cells\n",
                     bestLvl, b.Header(LH::IdxLDLvlRows), b.Header(LH::IdxLDLvlCols), bestFilled,
                     bestTiles, bestLane);
        return bestLvl;
    }();
    return found;
}

HeadlessOptions Screen() {
    HeadlessOptions o;
    o.width = 1080;
    o.height = 1920;
    return o;
}

/// A 21 x 18 grid with a tile on each of its 189 board cells (those whose row and column add up
/// to an even number, as on every hex grid of the game), movable, slices in three colours.
JSLvlData BigBoard(int levelNo) {
    constexpr int Rows = 21, Cols = 18;
    JSLvlData b = test::EmptyBoard(Rows, Cols, PlentyOfMerges);
    b.LvlHdr[LH::IdxLDLvlNo] = static_cast<std::uint8_t>(levelNo);
    int k = 0;
    for (int r = 0; r < Rows; ++r)
        for (int c = r % 2; c < Cols; c += 2, ++k) {
            char slices[] = "......";
            for (int place = 0; place < 6; ++place)
                if ((place + k) % 4 != 3) slices[place] = "RGB"[(place + k) % 3];
            test::Fill(b, r, c, slices, LH::BitHIPropMovable);
        }
    return b;
}

enum class Board { Largest, Big21x18 };

/// The whole game on a headless session, showing the largest level (or the big board in its
/// place).
class PlayRig {
  public:
    explicit PlayRig(Board board = Board::Largest)
        : headless_(Screen()),
          session_(headless_.Session()),
          engine_(session_.GetEngine()),
          game_(headless_.Game()),
          levels_(session_.Resources()) {
        headless_.Start();
        // The start-up cover fades, the HUD comes in and the adverts' three staged set-ups
        // (the last at 20.1 s) are done, so no timed frame meets them.
        session_.RunFrames(21 * 60);

        level_ = LargestLevel(levels_);
        GameStateData& d = State().Data();
        d.OpenLevel = std::max(d.OpenLevel, level_);
        // Answered, so the consent prompt of the start-of-level chain stays off the board.
        d.AdsConsent = EnumAdsConsent::NonPersonalised;
        game_.OnLevelSelect(level_);
        if (d.CurrLevel != level_) Fail("level " + std::to_string(level_) + " did not load");
        start_ = board == Board::Big21x18 ? BigBoard(level_)
                                          : GameState::CloneLvlData(State().CurrLevelData());
        Rebuild();
        static bool told = false;
        if (LogLines() > 0 && !std::exchange(told, true)) {
            std::fprintf(stderr, "bench_play: the set-up logged:\n");
            PrintLog();
        }
    }

    /// The saved starting board live again and built, uncovered and playable, merges plentiful,
    /// and past the one-second start-of-level prompt chain, so no timed frame runs it.
    void Rebuild() {
        GameRenderer& renderer = *game_.Refs().gameRndr;
        renderer.DisposeLevel();
        State().SaveState(GameState::CloneLvlData(start_), false);
        State().Data().Merges = PlentyOfMerges;
        State().Data().UndoStack->clear();  // as at a level's start
        renderer.RenderLevel(false);
        session_.RunFrames(70);
        if (!Logic().IsProcessing()) Fail("the rebuilt board does not take touches");
    }

    /// Pixel centre of a board cell (from 0).
    Vec2 Centre(int r, int c) const {
        const GameMetrics& m = game_.Metrics();
        return {m.PTileXPos()[static_cast<std::size_t>(c)],
                m.PTileYPos()[static_cast<std::size_t>(r)]};
    }
    void Down(Vec2 p) {
        engine_.input.Down(Finger, p);
        session_.RunFrames(1);
    }
    void Move(Vec2 p) { engine_.input.Move(Finger, p); }
    void Up(Vec2 p) {
        engine_.input.Up(Finger, p);
        session_.RunFrames(1);
    }

    /// One engine frame of the session's fixed frame time.
    void Frame() { session_.RunFrames(1); }
    /// The scene walk and the draw list, as the renderer of a frame builds them.
    void BuildList() { sceneRenderer_.Build(engine_.scene, list_); }
    /// Drawn parts whose geometry the last list build made afresh (the rest were kept).
    std::size_t Rebuilt() const { return sceneRenderer_.Rebuilt(); }
    /// The software render of the list just built; false when it equals the last one drawn.
    bool Rasterise() { return session_.Surface().Draw(list_); }

    /// Lines the engine and the game logged (a controller's caught error lands here).
    std::size_t LogLines() { return session_.Log().lines.size(); }
    void PrintLog() {
        for (const std::string& l : session_.Log().lines) std::fprintf(stderr, "  %s\n", l.c_str());
    }
    int Level() const { return level_; }
    std::string Name() const {
        return start_.Header(LH::IdxLDLvlRows) == 21 ? "21x18 board, 189 tiles"
                                                     : "level " + std::to_string(level_);
    }
    const JSLvlData& StartBoard() const { return start_; }
    const DrawList& List() const { return list_; }
    GameLogic& Logic() { return *game_.Refs().gameLogic; }
    MergeHelper& Merges() { return *game_.Refs().mergeHelper; }
    GameMergeSequence& Sequence() { return *game_.Refs().mergeSequence; }
    const GameMetrics& Metrics() const { return game_.Metrics(); }
    const LaneRefs& Lanes() const { return game_.SceneParts().lane; }

  private:
    GameState& State() { return *game_.Refs().gameState; }

    HeadlessGame headless_;
    HeadlessSession& session_;
    Engine& engine_;
    Manager& game_;
    LevelHelper levels_;
    SceneRenderer sceneRenderer_;
    DrawList list_;
    int level_ = 0;
    JSLvlData start_;
};

/// A frame whose controller threw would be timed on its error path: such a run is an error.
void CheckQuiet(benchmark::State& state, PlayRig& rig, std::size_t linesBefore) {
    if (rig.LogLines() == linesBefore) return;
    rig.PrintLog();
    state.SkipWithError("the game logged during the timed frames");
}

// ---- the slide -----------------------------------------------------------------------------

/// Finger moves of a slide under way: the finger went down on the middle cell of the board's
/// longest lane and moved past the threshold along the lane's axis; each Next() is one more move
/// along the axis, sweeping a triangle wave between 1.5 whole steps towards the Down end and 1.5
/// towards the Up end, so that consecutive frames never see the same position.
class SlideDrive {
  public:
    static constexpr int Half = 24;  ///< moves from one end of the sweep to the other

    explicit SlideDrive(PlayRig& rig) : rig_(rig) {
        const Lane lane = LongestLane(rig.StartBoard());
        if (lane.Count < 2) Fail("the largest board has no lane to slide");
        cells_ = lane.Count;
        const int cols = rig.StartBoard().Header(LH::IdxLDLvlCols);
        const int mid = lane.Cell(lane.Count / 2);
        const Vec2 p = rig.Centre(mid / cols, mid % cols);
        // Direction of the first move: the middle of the axis's sector.
        const float deg = lane.Axis == LaneAxisVertical      ? 90.0f
                          : lane.Axis == LaneAxisRisingRight ? 30.0f
                                                             : 150.0f;
        const float rad = deg * 3.14159265f / 180.0f;
        dir_ = {std::cos(rad), std::sin(rad)};
        const GameMetrics& m = rig.Metrics();
        // Pixels along the direction for one whole step of the lane.
        step_ = lane.Axis == LaneAxisVertical ? 2 * m.PTileYOff()
                                              : m.PTileXOff() / std::cos(30 * 3.14159265f / 180);
        rig.Down(p);
        const float past = rig.Logic().MinMovePixels() + 2;
        origin_ = {p.x + dir_.x * past, p.y + dir_.y * past};
        rig.Move(origin_);
        rig.Frame();
        if (TouchInfo::SlideSide != lane.Axis || !rig.Lanes().slideGrpA->Active())
            Fail("the slide did not start on the expected axis");
        axis_ = lane.Axis;
    }

    /// Feeds the next finger move; the frame that reads it is the caller's.
    void Next() {
        const int k = i_++ % (4 * Half);
        // 0 .. 2 Half .. 0 over 4 Half moves, shifted to -Half .. +Half.
        const int tri = k <= 2 * Half ? k : 4 * Half - k;
        const float s = static_cast<float>(tri - Half) * 1.5f * step_ / Half;
        rig_.Move({origin_.x + dir_.x * s, origin_.y + dir_.y * s});
    }
    int Cells() const { return cells_; }
    int Axis() const { return axis_; }

  private:
    PlayRig& rig_;
    Vec2 dir_{}, origin_{};
    float step_ = 0;
    int cells_ = 0, axis_ = 0;
    int i_ = Half + 1;  // the finger stands in the middle of the sweep: the first move leaves it
};

void SlideCounters(benchmark::State& state, const PlayRig& rig, const SlideDrive& drive,
                   double triangles, double rebuilt) {
    state.counters["triangles"] = benchmark::Counter(triangles, benchmark::Counter::kAvgIterations);
    state.counters["rebuilt"] = benchmark::Counter(rebuilt, benchmark::Counter::kAvgIterations);
    state.counters["lane_cells"] = drive.Cells();
    state.counters["axis"] = drive.Axis();
    state.SetLabel(rig.Name());
}

void SlideUpdate(benchmark::State& state, Board board) {
    PlayRig rig(board);
    SlideDrive drive(rig);
    double triangles = 0, rebuilt = 0;
    const std::size_t quiet = rig.LogLines();
    for (auto _ : state) {
        drive.Next();
        rig.Frame();
        rig.BuildList();
        benchmark::DoNotOptimize(rig.List().vertices.data());
        triangles += static_cast<double>(rig.List().Triangles());
        rebuilt += static_cast<double>(rig.Rebuilt());
    }
    CheckQuiet(state, rig, quiet);
    if (!rig.Lanes().slideGrpA->Active()) state.SkipWithError("the slide ended");
    SlideCounters(state, rig, drive, triangles, rebuilt);
}
void BM_SlideUpdate(benchmark::State& state) {
    SlideUpdate(state, Board::Largest);
}
void BM_SlideUpdate21x18(benchmark::State& state) {
    SlideUpdate(state, Board::Big21x18);
}
BENCHMARK(BM_SlideUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SlideUpdate21x18)->Unit(benchmark::kMicrosecond);

void SlideFullFrame(benchmark::State& state, Board board) {
    PlayRig rig(board);
    SlideDrive drive(rig);
    double triangles = 0, rebuilt = 0;
    int drawn = 0;
    rig.BuildList();
    rig.Rasterise();  // fills the surface's caches before the timed frames
    const std::size_t quiet = rig.LogLines();
    for (auto _ : state) {
        drive.Next();
        rig.Frame();
        rig.BuildList();
        drawn += rig.Rasterise();
        triangles += static_cast<double>(rig.List().Triangles());
        rebuilt += static_cast<double>(rig.Rebuilt());
    }
    CheckQuiet(state, rig, quiet);
    if (!rig.Lanes().slideGrpA->Active()) state.SkipWithError("the slide ended");
    SlideCounters(state, rig, drive, triangles, rebuilt);
    state.counters["drawn"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
}
void BM_SlideFullFrame(benchmark::State& state) {
    SlideFullFrame(state, Board::Largest);
}
void BM_SlideFullFrame21x18(benchmark::State& state) {
    SlideFullFrame(state, Board::Big21x18);
}
// One whole back-and-forth sweep per run, so every run sees the same finger positions.
BENCHMARK(BM_SlideFullFrame)->Unit(benchmark::kMillisecond)->Iterations(4 * SlideDrive::Half);
BENCHMARK(BM_SlideFullFrame21x18)->Unit(benchmark::kMillisecond)->Iterations(4 * SlideDrive::Half);

// ---- the merge -----------------------------------------------------------------------------

/// Taps of a merge: the cell of the starting board whose tap takes the most givers (then moves
/// the most slices) without completing its tile, so each merge is a flight of copies only; taps
/// it again on a rebuilt starting board whenever the last merge has finished.
class MergeDrive {
  public:
    explicit MergeDrive(PlayRig& rig) : rig_(rig) {
        const JSLvlData& b = rig.StartBoard();
        const int rows = b.Header(LH::IdxLDLvlRows), cols = b.Header(LH::IdxLDLvlCols);
        int bestGivers = 0, bestSlices = 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const MergeDecision d = DecideMerge(b, r, c);
                if (!d.Merges()) continue;
                JSLvlData after = GameState::CloneLvlData(b);
                if (ApplyMerge(after, d)) continue;  // completes the tile
                int slices = 0;
                for (std::uint8_t m : d.MaskList()) slices += std::popcount(m);
                if (std::tie(d.GiverCnt, slices) > std::tie(bestGivers, bestSlices)) {
                    bestGivers = d.GiverCnt, bestSlices = slices, row_ = r, col_ = c;
                }
            }
        if (bestGivers == 0) Fail("the largest board has no merge that leaves its tile open");
        givers_ = bestGivers;
        slices_ = bestSlices;
        static bool told = false;
        if (!std::exchange(told, true))
            std::fprintf(stderr, "bench_play: merge tap on cell (%d, %d): %d givers, %d slices\n",
                         row_, col_, givers_, slices_);
        Tap();
    }

    /// Outside the timed region: a fresh starting board, tapped.
    void Restart() {
        rig_.Rebuild();
        Tap();
        ++merges_;
    }
    int Givers() const { return givers_; }
    int Slices() const { return slices_; }
    int Merges() const { return merges_; }

  private:
    void Tap() {
        const Vec2 p = rig_.Centre(row_, col_);
        rig_.Down(p);
        rig_.Up(p);
        if (!rig_.Merges().IsMerging() ||
            rig_.Sequence().Action() != GameMergeSequence::ActionMergeSides)
            Fail("the tap did not start a merge");
    }

    PlayRig& rig_;
    int row_ = -1, col_ = -1, givers_ = 0, slices_ = 0;
    int merges_ = 1;
};

void MergeCounters(benchmark::State& state, const PlayRig& rig, const MergeDrive& drive,
                   double triangles) {
    state.counters["triangles"] = benchmark::Counter(triangles, benchmark::Counter::kAvgIterations);
    state.counters["givers"] = drive.Givers();
    state.counters["frames_per_merge"] = static_cast<double>(state.iterations()) / drive.Merges();
    state.SetLabel("level " + std::to_string(rig.Level()));
}

void BM_MergeUpdate(benchmark::State& state) {
    PlayRig rig;
    MergeDrive drive(rig);
    double triangles = 0;
    const std::size_t quiet = rig.LogLines();
    for (auto _ : state) {
        if (!rig.Merges().IsMerging()) {
            state.PauseTiming();
            drive.Restart();
            state.ResumeTiming();
        }
        rig.Frame();
        rig.BuildList();
        benchmark::DoNotOptimize(rig.List().vertices.data());
        triangles += static_cast<double>(rig.List().Triangles());
    }
    CheckQuiet(state, rig, quiet);
    MergeCounters(state, rig, drive, triangles);
}
BENCHMARK(BM_MergeUpdate)->Unit(benchmark::kMicrosecond);

void BM_MergeFullFrame(benchmark::State& state) {
    PlayRig rig;
    MergeDrive drive(rig);
    double triangles = 0;
    int drawn = 0;
    rig.BuildList();
    rig.Rasterise();  // fills the surface's caches before the timed frames
    const std::size_t quiet = rig.LogLines();
    for (auto _ : state) {
        if (!rig.Merges().IsMerging()) {
            state.PauseTiming();
            drive.Restart();
            state.ResumeTiming();
        }
        rig.Frame();
        rig.BuildList();
        drawn += rig.Rasterise();
        triangles += static_cast<double>(rig.List().Triangles());
    }
    CheckQuiet(state, rig, quiet);
    MergeCounters(state, rig, drive, triangles);
    state.counters["drawn"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
}
// About three whole merges per run (one takes some 38 frames), so the whole flight is sampled.
BENCHMARK(BM_MergeFullFrame)->Unit(benchmark::kMillisecond)->Iterations(116);

}  // namespace

BENCHMARK_MAIN();
