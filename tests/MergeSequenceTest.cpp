/*
 * Taps tiles on small boards and steps the engine loop in fixed frames, checking what a merge does
 * to the board, the save, the sounds and the scene at given moments. Typically a test builds a
 * board, calls MergeSides, then steps until a condition holds or a time has passed. The saved
 * state holds the outcome while copies of the slices are still flying, so tests look at both in
 * between. The fixture joins state, renderer, merge helper and sequence and records what the
 * sequence sends to its ports. Parameterized suites repeat the run with covers and with restarts
 * at different moments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BoardBuilder.h"
#include "BoardSceneRig.h"
#include "StateTestSupport.h"
#include "engine/Engine.h"
#include "engine/anim/TimelinePlayer.h"
#include "play/MergeSequence.h"
#include "render/GameRenderer.h"
#include "rules/MergeHelper.h"
#include "rules/MergeRules.h"
#include "rules/MergeSequenceStats.h"
#include "scene/GameScene.h"
#include "scene/ThemeZero.h"

namespace qv {
namespace {

using test::LH;

constexpr float Dt = 1.0f / 64.0f;  // exact in binary, so clocks add up without drift
constexpr std::uint8_t Movable = LH::BitHIPropMovable;
constexpr std::uint8_t Cover = LH::BitHIPropCover;

using test::EmptyBoard;
using test::Fill;

/// Target (2, 1) of a 5 x 3 board holds place 1 in colour 1; the neighbours on sides 2, 3 and
/// 4 each hold the colour-1 slice of their own side's place, so all three give.
JSLvlData ThreeGivers(std::uint8_t side2Props = Movable, bool side2KeepsOne = false) {
    JSLvlData b = EmptyBoard(5, 3, 9);
    Fill(b, 2, 1, "R.....", Movable);
    // The position in the string is the place, so ".R...G" adds a slice of another colour in place
    // 6. The target does not take it, and the giver on side 2 is then not emptied.
    Fill(b, 1, 2, side2KeepsOne ? ".R...G" : ".R....", side2Props);
    Fill(b, 3, 2, "..R...", Movable);
    Fill(b, 4, 1, "...R..", Movable);
    return b;
}

/// Two tiles that one merge completes and so clears the board: target (0, 0) holds places 1-3,
/// the neighbour below it places 4-6. `covered`: the target wears a cover.
JSLvlData OneMergeWins(bool covered = false) {
    JSLvlData b = EmptyBoard(3, 1, 5);
    Fill(b, 0, 0, "GGG...", covered ? std::uint8_t(Movable | Cover) : Movable);
    Fill(b, 2, 0, "...GGG", Movable);
    return b;
}

/// The real game state, board builder, tap entry and sequence on the engine loop.
/// The score screen's part at a level end, cut short: the next level's board is built at once.
struct NextBoardAtOnce final : StateScoreScreen {
    // Set in the fixture's constructor, because this object is built before the renderer. Show
    // dereferences it, so no level may end earlier.
    GameRenderer* renderer = nullptr;
    void Show() override {
        renderer->DisposeLevel();
        renderer->RenderLevel(false);
    }
};

// Members are built in the order they are declared, and the parts refer to one another in a ring.
// The renderer takes the address of the sequence, which is built after it, and the sequence is
// given the renderer and the merge helper. The helper gets the sequence only in the constructor
// body, when both exist, so moving a member can break the setup.
class MergeSequenceTest : public ::testing::Test, public test::BoardSceneRig {
  protected:
    MergeSequenceTest() {
        state.Initialize();
        renderer.Initialize();
        levelEnd.renderer = &renderer;
        engine.loop.Add(sequence);
        engine.loop.Start();
        // The helper gets a function and not a board, because a restart or a level change replaces
        // the level data; each call yields the board that is live then.
        merges.Initialize([this]() -> JSLvlData& { return state.CurrLevelData(); }, sequence);
    }

    /// Makes `board` the live level and builds it; the fitting runs in the first frame.
    void Build(const JSLvlData& board) {
        // The board goes into the state first, because the renderer is not handed a board and
        // works from the state. The closing Step means the clock is already past zero when a test
        // taps.
        state.SaveState(board, false);
        state.UpdateMerges(state.Data(), false);
        renderer.DisposeLevel();
        renderer.RenderLevel(false);
        Step();
    }
    void Step() {
        engine.Step(Dt);
        ++frames;
    }
    /// Steps until `done` holds (at most `limit` seconds); returns the seconds it took.
    template <class Done>
    float StepUntil(Done done, float limit = 5) {
        // The condition is tested before each step, so one that already holds costs no frame and
        // gives 0. Reaching the limit is no failure by itself; the caller's next check has to
        // notice it. With a condition that is never true the call is a plain wait, rounded up to
        // whole frames: 0.1 s becomes 7 frames, about 0.109 s.
        const int start = frames;
        while (!done() && (frames - start) * Dt < limit) Step();
        return static_cast<float>(frames - start) * Dt;
    }
    JSHexData& Cell(int r, int c) {
        return state.CurrLevelData()
            .LvlDtl[static_cast<std::size_t>(GameRenderer::GetFlatIdx(r, c))];
    }
    // The cell must hold a tile, since HIGO is dereferenced without a test.
    Node& Part(int r, int c, const char* path) { return Cell(r, c).HIGO->Require(path); }
    // Compared with FilledCells, this count shows whether a finished or interrupted sequence left
    // a cell object behind or took one away from the new board.
    int ActiveOuters() {
        int n = 0;
        for (Node* o : renderer.Pool(GameRenderer::PoolOuter).Objects()) n += o->Active();
        return n;
    }
    int FilledCells() {
        int n = 0;
        for (const JSHexData& h : state.CurrLevelData().LvlDtl) n += h.Outer(LH::IdxHOFill) == 1;
        return n;
    }

    MemoryResources resources = test::FixturePacks();
    LevelHelper levels{resources, LH::DefaultMaxLvl};
    test::MemoryStore store;
    test::RecordingAnalytics analytics;
    MemoryLog stateLog;
    test::RecordingHud hud;
    test::RecordingButtons buttons;
    test::RecordingLevelSelect levelSelect;
    NextBoardAtOnce levelEnd;
    GameState state{levels, store, analytics, stateLog,
                    StatePorts{&hud, &buttons, &levelSelect, &levelEnd}};

    ThemeZeroSlices slices;
    GameRenderer renderer{engine.scene, engine.loop, state, metrics,
                          slices,       analytics,   refs,  BoardPorts{.Merges = &sequence}};
    MergeHelper merges;
    MergeSequenceStats stats{state};
    // Each sound is kept with the loop time at which it was played, so a test can check when a
    // flight started.
    std::vector<std::pair<EnumSoundEnum, double>> sounds;
    GameMergeSequence sequence{
        state,
        renderer,
        merges,
        stats,
        slices,
        metrics,
        MergeSequenceRefs{.hexRoot = refs.hexRoot, .tileTemplate = refs.tileTemplate},
        MergeSequencePorts{
            .PlaySound = [this](EnumSoundEnum s) { sounds.emplace_back(s, engine.loop.Time()); },
            .Flash = [this] { calls.push_back("flash"); },
            .GiftCoinsMerge = [this](Vec3 p) { coinsFrom.push_back(p); },
            .DestroyTutorialHelpers = [this] { calls.push_back("helpersGone"); },
            .TutorialOnMerge = [this] { calls.push_back("onMerge"); }}};
    std::vector<std::string> calls;
    std::vector<Vec3> coinsFrom;
    int frames = 0;
};

TEST_F(MergeSequenceTest, ThreeGiversStartAtTheirLagsAndTheTargetGainsWhenTheThirdLands) {
    Build(ThreeGivers());
    const int mergesBefore = state.Data().Merges;
    // Build has already run a frame, so sound times are measured from the clock at the tap.
    const double t0 = engine.loop.Time();
    merges.MergeSides(2, 1);
    ASSERT_EQ(sequence.Action(), GameMergeSequence::ActionMergeSides);

    // The target still shows its old single slice while the copies fly.
    const float landed = StepUntil([&] { return Part(2, 1, "Inner/Slice4").Active(); });
    // The last flight starts at 0.65 s and takes 0.4 s, so the target gains its slices at 1.05 s.
    // Two frames of tolerance are about 0.031 s.
    EXPECT_NEAR(landed, 1.05f, 2 * Dt);
    ASSERT_EQ(sounds.size(), 3u);
    const double starts[3] = {0, 0.25, 0.65};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sounds[static_cast<std::size_t>(i)].first, EnumSoundEnum::Slide);
        EXPECT_NEAR(sounds[static_cast<std::size_t>(i)].second - t0, starts[i], 2 * Dt) << i;
    }
    for (const char* s : {"Inner/Slice1", "Inner/Slice2", "Inner/Slice3"})
        EXPECT_TRUE(Part(2, 1, s).Active()) << s;
    // One tap uses one merge, however many neighbours give: three givers here, and a count lower
    // by 1.
    EXPECT_EQ(state.Data().Merges, mergesBefore - 1);
    EXPECT_GT(state.Data().OpenLevelScore, 0);
    EXPECT_FALSE(merges.IsMerging());
    EXPECT_EQ(sequence.Action(), "");
    EXPECT_EQ(sequence.HexInnerPool().Head(), 0);  // every copy back in the pool
}

TEST_F(MergeSequenceTest, CopiesFlyAboveTheBoardsTilesFromTheGiversToTheTarget) {
    Build(ThreeGivers());
    const Vec3 from = Cell(1, 2).HIGO->WorldPosition(), to = Cell(2, 1).HIGO->WorldPosition();
    merges.MergeSides(2, 1);
    // The three copies are taken from the pool within the tap, before a frame has run, so their
    // starting state can be examined here.
    ASSERT_EQ(sequence.HexInnerPool().Head(), 3);
    Node& first = *sequence.HexInnerPool().Objects()[0];
    // The copy shows only the given slice; the giver is already empty.
    EXPECT_TRUE(first.Require("Inner/Slice2").Active());
    EXPECT_FALSE(first.Require("Inner/Slice6").Active());
    EXPECT_FALSE(Part(1, 2, "Inner/Slice2").Active());
    EXPECT_GT(first.Require("Inner/Slice2").sprite->sortingOrder,
              Part(2, 1, "Inner/Slice1").sprite->sortingOrder);
    EXPECT_EQ(first.WorldPosition(), from);
    StepUntil([&] { return sounds.size() == 3; });  // the first copy has landed by then
    EXPECT_NEAR(first.WorldPosition().x, to.x, 1e-4f);
    EXPECT_NEAR(first.WorldPosition().y, to.y, 1e-4f);
}

struct CoverCase {
    const char* name;
    std::uint8_t props;
    bool keepsOne;
    float lands;      ///< seconds from the tap
    bool coverAfter;  ///< the giver still wears its cover afterwards
};

class MergeSequenceCoverTest : public MergeSequenceTest,
                               public ::testing::WithParamInterface<CoverCase> {};

TEST_P(MergeSequenceCoverTest, AnEmptiedCoveredGiverFadesItsCoverFirstAndTheOthersWait) {
    const CoverCase& c = GetParam();
    Build(ThreeGivers(c.props, c.keepsOne));
    // The cover goes only when the giver wears one and the merge empties it. A giver that keeps a
    // slice stays covered, and its copy leaves at once.
    const bool fades = (c.props & Cover) && !c.keepsOne;
    Node& cover = Part(1, 2, "Inner/Cover");
    ASSERT_EQ(cover.Active(), (c.props & Cover) != 0);
    const Vec3 from = Cell(1, 2).HIGO->WorldPosition();
    merges.MergeSides(2, 1);
    Node& copy = *sequence.HexInnerPool().Objects()[0];

    // This wait must end inside the cover's fade: late enough for some alpha to be lost, early
    // enough for some to be left.
    StepUntil([] { return false; }, 0.1f);
    if (fades) {
        EXPECT_TRUE(cover.Active());
        EXPECT_GT(cover.sprite->color.a, 0.0f);
        EXPECT_LT(cover.sprite->color.a, 1.0f);
        EXPECT_EQ(copy.WorldPosition(), from);  // waits for the cover
    } else {
        EXPECT_NE(copy.WorldPosition(), from);
    }
    const float landed = StepUntil([&] { return Part(2, 1, "Inner/Slice4").Active(); });
    // The time already waited is added back so that the sum counts from the tap. The wait was
    // really 0.109 s, and the tolerance absorbs the difference.
    EXPECT_NEAR(0.1f + landed, c.lands, 2 * Dt);
    EXPECT_EQ(cover.Active(), c.coverAfter);
    // The colour is restored even where the cover has faded out, or the next showing of this cover
    // would start transparent.
    EXPECT_EQ(cover.sprite->color, GameMergeSequence::CoverSClr);
}

// The covered giver that gives all lands 0.15 s after the plain one, because the flights wait for
// the fade. Case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Covers, MergeSequenceCoverTest,
    ::testing::Values(CoverCase{"plain", Movable, false, 1.05f, false},
                      CoverCase{"coveredGivesAll", Movable | Cover, false, 1.20f, false},
                      CoverCase{"coveredKeepsOne", Movable | Cover, true, 1.05f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MergeSequenceTest, TheSaveAtTheTapAlreadyHoldsTheOutcomeAndTheUndoTheBoardBefore) {
    const JSLvlData before = ThreeGivers();
    Build(before);
    // The expected board is computed with the rule functions on a clone, because ApplyMerge
    // changes its argument and the untouched board is needed again for the undo check.
    JSLvlData expected = GameState::CloneLvlData(before);
    // The target ends with places 1 to 4 of six, so it is not complete, and ApplyMerge has to
    // answer false.
    ASSERT_TRUE(ApplyMerge(expected, DecideMerge(expected, 2, 1)) == false);
    const int mergesBefore = state.Data().Merges;
    // Boards are compared byte by byte, so the merge count in the header must also be lowered by
    // the one the tap uses.
    expected.LvlHdr[LH::IdxLDLvlMerges] = static_cast<std::uint8_t>(mergesBefore - 1);
    merges.MergeSides(2, 1);
    Step();
    Step();  // mid-flight: the process ends here

    ASSERT_TRUE(store.held.has_value());
    const GameStateData saved = *store.held;
    EXPECT_TRUE(SameBytes(saved.CurrLevelData, expected));
    EXPECT_EQ(saved.Merges, mergesBefore - 1);
    // The points are those the landing ends with; nothing is added at the landing.
    StepUntil([&] { return !merges.IsMerging(); });
    EXPECT_GT(saved.OpenLevelScore, 0);
    EXPECT_EQ(saved.OpenLevelScore, state.Data().OpenLevelScore);
    EXPECT_EQ(state.Data().Merges, mergesBefore - 1);
    EXPECT_TRUE(saved.CurrLevelPlaying);
    ASSERT_TRUE(saved.UndoStack && !saved.UndoStack->empty());
    JSLvlData undoWant = GameState::CloneLvlData(before);
    undoWant.LvlHdr[LH::IdxLDLvlMerges] = static_cast<std::uint8_t>(mergesBefore);
    EXPECT_TRUE(SameBytes(saved.UndoStack->back(), undoWant));

    // A new start from what the store holds shows the merged board.
    test::MemoryStore restarted;
    restarted.held = saved;
    test::RecordingAnalytics a2;
    MemoryLog l2;
    GameState again{levels, restarted, a2, l2};
    again.Initialize();
    EXPECT_TRUE(SameBytes(again.CurrLevelData(), expected));
}

TEST_F(MergeSequenceTest, ARefusedTapCountsAFailedMergeUsesNoneAndPlaysTheRefusal) {
    JSLvlData b = ThreeGivers();
    Fill(b, 0, 0, "RB....", Movable);  // two colours: never a target
    Build(b);
    const int mergesBefore = state.Data().Merges;
    const std::size_t undos = state.Data().UndoStack->size();
    merges.MergeSides(0, 0);
    EXPECT_FALSE(merges.IsMerging());
    // A refusal raises the failure count and sets NoReward, while the merges, the undo entries and
    // the board bytes stay as they were.
    EXPECT_EQ(stats.FailedMerges(), 1);
    EXPECT_TRUE(state.Data().NoReward);
    EXPECT_EQ(state.Data().Merges, mergesBefore);
    EXPECT_EQ(state.Data().UndoStack->size(), undos);
    EXPECT_TRUE(SameBytes(state.CurrLevelData(), b));
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].first, EnumSoundEnum::NoMerge);
    EXPECT_TRUE(Cell(0, 0).HIGO->player->IsPlaying());
    EXPECT_EQ(sequence.Action(), "");

    // An empty cell has no tile object: nothing counts, the flag still clears.
    merges.MergeSides(0, 1);
    EXPECT_FALSE(merges.IsMerging());
    EXPECT_EQ(stats.FailedMerges(), 1);
}

TEST_F(MergeSequenceTest, ACompletedCoveredTileFadesItsCoverThenTurnsAndFadesWithItsCell) {
    Build(OneMergeWins(true));
    const int mergesBefore = state.Data().Merges;
    Node* tile = Cell(0, 0).HIGO;
    Node* outer = Cell(0, 0).HOGO;
    Node& top = tile->Require("Inner/TopMergeComplete");
    Node& cover = tile->Require("Inner/Cover");
    merges.MergeSides(0, 0);
    StepUntil([&] { return sequence.Action() == GameMergeSequence::ActionMergeComplete; });
    EXPECT_TRUE(top.Active());
    EXPECT_EQ(top.sprite->color, slices.GetSliceColor(2));
    EXPECT_TRUE(cover.Active());
    EXPECT_EQ(state.Data().Merges, mergesBefore - 1);
    EXPECT_FALSE(state.Data().CurrLevelPlaying);  // the level's end has begun

    StepUntil([] { return false; }, 0.5f);  // the cover fades, nothing else moves
    EXPECT_LT(cover.sprite->color.a, 1.0f);
    EXPECT_EQ(top.LocalEuler().z, 0.0f);
    StepUntil([&] { return !cover.Active(); });
    StepUntil([] { return false; }, 0.5f);  // half way through the turn
    // Half of the one-second turn has passed. The wide range accepts an angle between the ends
    // without fixing the curve of the motion.
    EXPECT_LT(top.LocalEuler().z, -10.0f);
    EXPECT_GT(top.LocalEuler().z, -80.0f);
    EXPECT_LT(top.sprite->color.a, 1.0f);
    EXPECT_LT(outer->Require("Outer").sprite->color.a, 1.0f);
    EXPECT_EQ(state.Data().CurrLevel, 1);  // the move on waits for the fade's end
}

TEST_F(MergeSequenceTest, ARunEndedDuringTheLastTilesFadeStartsOnTheNextLevel) {
    Build(OneMergeWins());
    merges.MergeSides(0, 0);
    StepUntil([&] { return sequence.Action() == GameMergeSequence::ActionMergeComplete; });
    ASSERT_EQ(state.Data().CurrLevel, 1);  // the process ends here, mid-fade

    test::MemoryStore restarted;
    restarted.held = *store.held;
    test::RecordingAnalytics a2;
    MemoryLog l2;
    GameState again{levels, restarted, a2, l2};
    again.Initialize();
    // Initialize has to finish the pending move itself: no sequence runs on this state, yet the
    // level advances, the score holds points and the result is saved again.
    EXPECT_EQ(again.Data().CurrLevel, 2);
    EXPECT_EQ(again.Data().OpenLevel, 2);
    EXPECT_GT(again.Data().Score, 0);
    EXPECT_TRUE(SameBytes(again.CurrLevelData(), levels.GetLevel(2)));
    ASSERT_TRUE(restarted.held.has_value());
    EXPECT_EQ(restarted.held->OpenLevel, 2);
}

TEST_F(MergeSequenceTest, TheLastTileOfLevelOneCompletesAndTheNextLevelIsBuilt) {
    ASSERT_EQ(state.Data().CurrLevel, 1);
    Build(OneMergeWins());
    merges.MergeSides(0, 0);
    const float took = StepUntil([&] { return state.Data().CurrLevel == 2; });
    EXPECT_NEAR(took, 0.4f + 1.0f, 2 * Dt);  // one flight, then the turn and fade
    EXPECT_EQ(state.Data().OpenLevel, 2);
    ASSERT_TRUE(store.held.has_value());
    EXPECT_EQ(store.held->OpenLevel, 2);
    EXPECT_TRUE(SameBytes(state.CurrLevelData(), levels.GetLevel(2)));
    EXPECT_FALSE(merges.IsMerging());
    EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(),
                            [](const auto& s) { return s.first == EnumSoundEnum::GameOver; }));
    // The order counts as well as the set: the tutorial helpers go first, and the tutorial's merge
    // step comes last.
    EXPECT_EQ(calls, (std::vector<std::string>{"helpersGone", "flash", "onMerge"}));
    EXPECT_EQ(coinsFrom.size(), 1u);
    Step();  // the new board's fitting
    EXPECT_EQ(ActiveOuters(), FilledCells());
    // No cell is skipped here, unlike in the restart test, so level 2 of the fixture packs must
    // give each cell a tile and a cell object. Alpha must be 1 again, because the fade ran on
    // pooled objects that the new board may reuse.
    for (const JSHexData& h : state.CurrLevelData().LvlDtl) {
        ASSERT_NE(h.HOGO, nullptr);
        EXPECT_EQ(h.HOGO->Require("Outer").sprite->color.a, 1.0f);
        EXPECT_FALSE(h.HIGO->Require("Inner/TopMergeComplete").Active());
    }
}

struct RestartCase {
    const char* name;
    bool completes;
    float after;  ///< seconds from the tap to the restart
};

class MergeSequenceRestartTest : public MergeSequenceTest,
                                 public ::testing::WithParamInterface<RestartCase> {};

TEST_P(MergeSequenceRestartTest, ARestartDuringTheSequenceLeavesTheNewBoardAlone) {
    const RestartCase& c = GetParam();
    Build(c.completes ? OneMergeWins() : ThreeGivers());
    merges.MergeSides(c.completes ? 0 : 2, c.completes ? 0 : 1);
    StepUntil([] { return false; }, c.after);
    // Guards the case itself: if the sequence were already over, the restart would interrupt
    // nothing.
    ASSERT_NE(sequence.Action(), "");

    // The state is reset before the renderer reloads from it. The snapshot follows both, so a
    // later difference must come from the steps run after the restart.
    state.ReloadLevel();
    renderer.ReloadLevel(false);
    const JSLvlData fresh = GameState::CloneLvlData(state.CurrLevelData());
    const int merges0 = state.Data().Merges, level0 = state.Data().CurrLevel;
    const int score0 = state.Data().OpenLevelScore;
    // Three seconds is longer than either sequence lasts, 1.05 s or 1.4 s, so a leftover step
    // would have had time to act.
    StepUntil([] { return false; }, 3.0f);

    EXPECT_TRUE(SameBytes(state.CurrLevelData(), fresh));
    EXPECT_EQ(state.Data().Merges, merges0);
    EXPECT_EQ(state.Data().CurrLevel, level0);
    EXPECT_EQ(state.Data().OpenLevelScore, score0);
    EXPECT_FALSE(merges.IsMerging());
    EXPECT_EQ(sequence.Action(), "");
    EXPECT_EQ(sequence.HexInnerPool().Head(), 0);
    EXPECT_EQ(ActiveOuters(), FilledCells());
    for (const JSHexData& h : state.CurrLevelData().LvlDtl) {
        if (h.Outer(LH::IdxHOFill) != 1) continue;
        EXPECT_EQ(h.HOGO->Require("Outer").sprite->color.a, 1.0f);
        EXPECT_FALSE(h.HIGO->Require("Inner/TopMergeComplete").Active());
        // Bit 0 of the slice mask stands for slice 1, so the scene must agree with the new board's
        // data.
        EXPECT_EQ(h.HIGO->Require("Inner/Slice1").Active(), (h.Inner(LH::IdxHISliceMask) & 1) != 0);
    }
}

// A flight takes 0.4 s. At 0.3 s the second of three copies has just started, at 0.2 s the single
// copy is half way, and at 0.9 s the completion is 0.5 s into its turn and fade.
INSTANTIATE_TEST_SUITE_P(Restarts, MergeSequenceRestartTest,
                         ::testing::Values(RestartCase{"duringTheFlight", false, 0.3f},
                                           RestartCase{"beforeTheLanding", true, 0.2f},
                                           RestartCase{"duringTheCompletion", true, 0.9f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MergeSequenceTest, StatisticsKeepTheFirstTouchAndResetPerLevel) {
    const DateTime first{1000, DateTime::KindLocal}, later{2000, DateTime::KindLocal};
    EXPECT_FALSE(stats.IsMergeStartSet());
    stats.SetMergeStart(first);
    // The second call must have no effect: the start stays at 1000 and does not move to 2000.
    stats.SetMergeStart(later);
    EXPECT_EQ(stats.MergeStart(), first);
    EXPECT_FALSE(state.Data().NoReward);
    stats.SetExtraMerges();
    stats.IncrFailedMerges();
    EXPECT_TRUE(stats.ExtraMerges());
    EXPECT_TRUE(state.Data().NoReward);
    // The reset clears the counters and the start time, and afterwards Replayed reports the true
    // that was passed.
    stats.ResetStats(true);
    EXPECT_EQ(stats.FailedMerges(), 0);
    EXPECT_FALSE(stats.ExtraMerges());
    EXPECT_FALSE(stats.IsMergeStartSet());
    EXPECT_TRUE(stats.Replayed());

    // A completion ends the merge's timing.
    Build(OneMergeWins());
    stats.SetMergeStart(first);
    merges.MergeSides(0, 0);
    StepUntil([&] { return sequence.Action() == GameMergeSequence::ActionMergeComplete; });
    EXPECT_FALSE(stats.IsMergeStartSet());
}

}  // namespace
}  // namespace qv
