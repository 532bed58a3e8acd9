/*
 * Drives GameLogic with simulated fingers on a small hand-made board and checks which gestures
 * become taps, slides, nudges or nothing. Input is put into the engine and a frame is stepped, the
 * logic reads the touch and moves the lane art, and lifting the finger either commits a slide,
 * springs back or passes a tap to the merge rules. Results are read from the board's tiles, the
 * static TouchInfo record, the store's save count and small recording doubles for merges,
 * tutorial, HUD and offer. A merge that was started stays running until a test clears it, and play
 * ignores drags until then.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BoardBuilder.h"
#include "BoardSceneRig.h"
#include "PlayDoubles.h"
#include "StateTestSupport.h"
#include "engine/Engine.h"
#include "play/GameLogic.h"
#include "render/GameRenderer.h"
#include "rules/MergeHelper.h"
#include "rules/TouchInfo.h"
#include "scene/GameScene.h"
#include "scene/LaneArt.h"
#include "scene/ThemeZero.h"

namespace qv {
namespace {

using test::LH;

constexpr std::uint8_t Movable = LH::BitHIPropMovable;
// One frame at 60 per second, so 120 steps are two seconds of game time.
constexpr float Dt = 1.0f / 60.0f;

/// Taps as the merge sequence sees them; the merge stays running until Finish().
struct Taps final : MergeSequence {
    // Entries read "merge 2,0" or "refuse 2,0". Tests that only care where a tap went search for
    // the cell and accept either word.
    std::vector<std::string> log;
    MergeHelper* helper = nullptr;
    void AnimateMerge(JSHexData& tap, std::span<JSHexData* const>,
                      std::span<const std::uint8_t>) override {
        log.push_back("merge " + Where(tap));
    }
    void AnimateNoMerge(JSHexData& tap) override { log.push_back("refuse " + Where(tap)); }
    // HOD holds row and column counted from 1, while the tests count from 0, so a tile with 3 and
    // 1 there is written as "2,0".
    static std::string Where(const JSHexData& h) {
        return std::to_string(h.HOD[0] - 1) + "," + std::to_string(h.HOD[1] - 1);
    }
};

// Records the order of the calls. overlay is set by the test and decides whether the logic sees
// the tutorial as shown.
struct Tutorial final : PlayTutorial {
    bool overlay = false;
    std::vector<std::string> calls;
    void OnBeginTapAnyWhere() override { calls.push_back("anywhere"); }
    void OnBeginTap() override { calls.push_back("begin"); }
    void OnEndTap() override { calls.push_back("end"); }
    bool IsOverlayShown() const override { return overlay; }
};

// Keeps each switch in order, so a slide that locks and frees the buttons once reads {false,
// true}.
struct Hud final : PlayHud {
    std::vector<bool> calls;
    void EnableButtons(bool e) override { calls.push_back(e); }
};

using test::EmptyBoard;
using test::Fill;

/// Column 0 of a 9 x 2 grid holds a vertical lane at rows 0, 2, 4, 6, 8; column 1 holds
/// movable tiles at the odd rows. Lane tile j carries colour 1 in place j + 1 (j < 5).
JSLvlData LaneBoard() {
    // With two columns the flat index is 2 * row + column: (2, 0) is 4, (3, 1) is 7 and (8, 0) is
    // 16. Lane tile j therefore stands at index 4 * j, which the tests use directly.
    JSLvlData b = EmptyBoard(9, 2);
    for (int j = 0; j < 5; ++j) {
        // A writable copy of the pattern; j = 2 turns it into "..R...". Each lane tile differs
        // from the others, so the tests can tell exactly which tile went where.
        char t[] = "......";
        t[j] = 'R';
        Fill(b, 2 * j, 0, t, Movable);
    }
    for (int r = 1; r < 9; r += 2) Fill(b, r, 1, "G.....", Movable);
    return b;
}

// Wires a real renderer, real merge rules and real logic to recording doubles. Tests call Build
// first, because cell centres and the move threshold are only measured once a board has been
// fitted.
class GameLogicTest : public ::testing::Test, public test::BoardSceneRig {
  public:
    GameLogicTest() {
        laneRefs = BuildLaneArt(engine.scene);
        rig.state.Initialize();
        renderer =
            std::make_unique<GameRenderer>(engine.scene, engine.loop, rig.state, metrics, slices,
                                           rig.analytics, refs, BoardPorts{.Play = &relay});
        renderer->Initialize();
        // The board is looked up through the function at each use, so the merge rules follow
        // whatever board Build puts in place.
        merges.Initialize([this]() -> JSLvlData& { return rig.Board(); }, taps);
        logic = std::make_unique<GameLogic>(
            engine, rig.state, metrics, *renderer, merges, laneRefs,
            PlayPorts{.Tutorial = &tutorial, .Hud = &hud, .OutOfMerges = &offer});
        // Renderer and logic need each other. The renderer is given the relay first, and the relay
        // is pointed at the logic once that exists, before any level is rendered.
        relay.to = logic.get();
        engine.loop.Add(*logic);
        ToolAction::Clear();  // the record is process-wide; no tool is left from another test
    }

    // Copies the board, so the caller's stays as it was. The five merges keep the offer from
    // opening on the first touch. Play is enabled only after the fitting frame, and the last frame
    // lets the logic start before a finger comes down.
    void Build(const JSLvlData& board) {
        rig.Board() = board;
        rig.Data().Merges = 5;
        renderer->RenderLevel(false);
        engine.Step(Dt);  // the fitting measures the threshold
        logic->EnablePlay(true);
        engine.Step(Dt);
    }
    // Screen position of a cell: the column picks x and the row picks y.
    Vec2 Centre(int r, int c) const {
        return {metrics.PTileXPos()[static_cast<std::size_t>(c)],
                metrics.PTileYPos()[static_cast<std::size_t>(r)]};
    }
    /// Pixels of one whole step along the vertical axis.
    float StepY() const { return 2 * metrics.PTileYOff(); }
    float Threshold() const { return logic->MinMovePixels(); }

    // The event only takes effect in a frame, so the helpers step one after each input.
    void Down(Vec2 p, int finger = 1) {
        engine.input.Down(finger, p);
        engine.Step(Dt);
    }
    void MoveTo(Vec2 p, int finger = 1) {
        engine.input.Move(finger, p);
        engine.Step(Dt);
    }
    /// Lifts the finger and runs frames until the snap or spring-back is over.
    void Lift(Vec2 p, int finger = 1) {
        engine.input.Up(finger, p);
        engine.Step(Dt);
        // Waits for at most 120 frames, so an animation that never ends fails the assertion below
        // instead of hanging the test.
        for (int i = 0; i < 120 && !logic->Action().empty(); ++i) engine.Step(Dt);
        ASSERT_TRUE(logic->Action().empty());
    }
    /// A vertical drag from the centre of (r, c): past the threshold, then `steps` whole steps
    /// further (up when positive), then the lift.
    void DragUp(int r, int c, float steps) {
        const Vec2 p = Centre(r, c);
        Down(p);
        // Two pixels past the threshold choose the vertical axis. The slide is counted from this
        // point, so the distance needed to start it adds nothing to the steps.
        const Vec2 chosen{p.x, p.y + Threshold() + 2};
        MoveTo(chosen);
        const Vec2 end{p.x, chosen.y + steps * StepY()};
        MoveTo(end);
        // Counted before the lift, because the copies are put away when the slide ends. It is zero
        // unless both groups are shown.
        slidCopies = laneRefs.slideGrpA->Active() && laneRefs.slideGrpB->Active()
                         ? static_cast<int>(laneRefs.slideGrpA->Children().size())
                         : 0;
        Lift(end);
    }
    // A snapshot of the tiles in flat order. It holds copies, so one taken before a gesture can be
    // compared with one taken after it.
    std::vector<ByteArray> Tiles() const {
        std::vector<ByteArray> out;
        for (const JSHexData& h : rig.state.CurrLevelData().LvlDtl) out.push_back(h.HID);
        return out;
    }
    // A live reference into the current board, so changes through it reach the game at once.
    JSHexData& Cell(int r, int c) {
        return rig.Board().LvlDtl[static_cast<std::size_t>(GameRenderer::GetFlatIdx(r, c))];
    }
    /// The lane place (1..6) whose slice the tile at (r, c) shows; 0 for none.
    int DrawnPlace(int r, int c) {
        // Looks at the drawn slices and not at the data, which lets a test catch a tile that moved
        // in the board but was not redrawn.
        for (int k = 1; k <= 6; ++k)
            if (Cell(r, c).HIGO->Require("Inner/Slice" + std::to_string(k)).Active()) return k;
        return 0;
    }
    /// Nothing of a slide is left on screen.
    void ExpectSlideCleanedUp() {
        // -999 stands for no finger and no start cell.
        EXPECT_EQ(TouchInfo::FingerID, -999);
        EXPECT_EQ(TouchInfo::FlatIdxS, -999);
        EXPECT_TRUE(TouchInfo::SlideLaneList.empty());
        EXPECT_EQ(renderer->Pool(GameRenderer::PoolInnerProxy).Head(), 0);
        for (const JSHexData& h : rig.Board().LvlDtl) {
            // Cells without a node are not drawn and have nothing to check.
            if (!h.HOGO) continue;
            EXPECT_TRUE(h.HIGO->Active());
            EXPECT_FALSE(h.HOGO->Require("MaskProxy").Active());
            EXPECT_FALSE(h.HOGO->Require("OuterHighlight").Active());
        }
    }

    LaneRefs laneRefs;
    test::StateRig rig;
    ThemeZeroSlices slices;
    int slidCopies = 0;  ///< lane copies shown in group A just before the last DragUp lifted
    Taps taps;
    test::PlayRelay relay;
    test::Offer offer;
    Tutorial tutorial;
    Hud hud;
    MergeHelper merges;
    // Renderer and logic come last so that they are destroyed first, the logic before the renderer
    // it refers to, and both before the doubles they were given.
    std::unique_ptr<GameRenderer> renderer;
    std::unique_ptr<GameLogic> logic;
};

TEST_F(GameLogicTest, TheMoveThresholdIsTheReferenceHeightOnScreen) {
    Build(LaneBoard());
    EXPECT_NEAR(Threshold(), LaneArt::MinMoveSize * metrics.WY2PY(), 1e-3f);
    // The largest offset is 10/45 of the threshold: a threshold of 45 pixels allows 10.
    EXPECT_NEAR(logic->FixedSlideMaxOffsetCurr(), Threshold() * 10 / 45, 1e-4f);
    // The scale divides that offset by the length of the vector (960, 540), about 1101.5, so an
    // offset of 10 gives roughly 0.0091.
    EXPECT_NEAR(logic->FixedSlideScale(),
                logic->FixedSlideMaxOffsetCurr() / std::sqrt(960.0f * 960.0f + 540.0f * 540.0f),
                1e-7f);
}

// Checks data, drawing, save and HUD for one slide per case. On the lane of four, 5 steps equal 1
// and 4 equal 0, 2.6 rounds to 3, and -0.55 rounds to -1 while 0.45 falls back to 0.
TEST_F(GameLogicTest, ADragMovesEveryLaneTileByTheRoundedStepsModuloTheLaneLength) {
    struct Case {
        float steps;  // drag towards the Up end, in whole vertical steps
        int shift;    // expected k: lane cell j takes the tile of cell j + k
    };
    // The lane through row 2 is rows 0..8 of column 0 when all five are movable; row 8 is
    // made fixed so the lane has four cells.
    const Case cases[] = {{5, 1}, {1, 1}, {-1, -1}, {4, 0}, {2.6f, 3}, {0.45f, 0}, {-0.55f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        JSLvlData b = LaneBoard();
        b.LvlDtl[16].HID[LH::IdxHIProperties] = 0;  // (8, 0) fixed
        Build(b);
        const auto before = Tiles();
        const int saves = rig.store.saves;
        // Cleared so that the check after the slide shows that the commit itself sets it.
        rig.Data().CurrLevelPlaying = false;
        DragUp(2, 0, c.steps);
        EXPECT_EQ(slidCopies, 4);
        ExpectSlideCleanedUp();
        const auto after = Tiles();
        for (int j = 0; j < 4; ++j) {
            // The remainder of a negative number is negative in C++, so 4 is added before the
            // second modulo. For j = 0 and a shift of -1 this gives 3, the other end of the lane.
            const int from = ((j + c.shift) % 4 + 4) % 4;
            EXPECT_EQ(after[static_cast<std::size_t>(4 * j)],
                      before[static_cast<std::size_t>(4 * from)])
                << j;
            // Lane tile j shows place j + 1, so the slice now drawn tells which cell the tile came
            // from.
            EXPECT_EQ(DrawnPlace(2 * j, 0), from + 1) << j;
        }
        // The lane's cells are at 0, 4, 8 and 12. All the rest, including the immovable tile at
        // 16, must keep their tiles.
        for (std::size_t i = 0; i < after.size(); ++i)
            if (i % 4 != 0 || i == 16) {
                EXPECT_EQ(after[i], before[i]) << i;
            }
        // Every committed slide is saved as a move, even one that changed nothing.
        EXPECT_EQ(rig.store.saves, saves + 1);
        EXPECT_TRUE(rig.Data().CurrLevelPlaying);
        // The store must hold the board as it is after the slide, not the one from before it.
        EXPECT_EQ(rig.store.held->CurrLevelData.LvlDtl[0].HID, after[0]);
        EXPECT_TRUE(taps.log.empty());
        EXPECT_EQ(hud.calls, (std::vector<bool>{false, true}));
        // The doubles live through the whole test, so the record is emptied between cases.
        hud.calls.clear();
        renderer->DisposeLevel();
    }
}

// Both breaks cut the column at (4, 0) and leave two lanes of two cells. In such a lane a single
// step in either direction swaps the tiles.
TEST_F(GameLogicTest, ALaneStopsAtAFixedTileAndAtARemovedCell) {
    struct Case {
        const char* what;
        void (*breakAt4)(JSHexData&);
    };
    // One case takes the movable bit away but leaves the tile; the other empties the cell. Either
    // change is made before Build, so the board is rendered with it.
    const Case cases[] = {
        {"fixed", [](JSHexData& h) { h.HID[LH::IdxHIProperties] = 0; }},
        {"removed", [](JSHexData& h) { h.HOD[LH::IdxHOFill] = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JSLvlData b = LaneBoard();
        c.breakAt4(b.LvlDtl[8]);  // cell (4, 0)
        Build(b);
        const auto before = Tiles();
        DragUp(6, 0, 1);  // lane rows 6 and 8: they swap
        const auto after = Tiles();
        EXPECT_EQ(after[12], before[16]);
        EXPECT_EQ(after[16], before[12]);
        // The lane below the break and the break itself must not follow the drag above it.
        for (std::size_t i : {0u, 4u, 8u}) EXPECT_EQ(after[i], before[i]) << i;
        // The second drag runs on the same board. before is still valid here because the first
        // drag left these cells alone.
        DragUp(0, 0, 1);  // lane rows 0 and 2
        EXPECT_EQ(Tiles()[0], before[4]);
        EXPECT_EQ(Tiles()[4], before[0]);
        EXPECT_EQ(Tiles()[8], before[8]);
        renderer->DisposeLevel();
    }
}

// An immovable tile follows the finger a little, sideways as well, without an axis being chosen or
// a lane being built. Having moved, the touch is no longer a tap.
TEST_F(GameLogicTest, ANudgedFixedTileNeverMergesAndSpringsBackWhileTheSameTouchStillIsATap) {
    JSLvlData b = LaneBoard();
    b.LvlDtl[4].HID[LH::IdxHIProperties] = 0;  // (2, 0) fixed
    Build(b);
    const auto before = Tiles();
    Node& inner = Cell(2, 0).HIGO->Require("Inner");
    const Vec2 p = Centre(2, 0);
    Down(p);
    MoveTo({p.x + 3 * Threshold(), p.y});
    EXPECT_GT(inner.LocalPosition().x, 0.0f);
    EXPECT_EQ(inner.LocalPosition().y, 0.0f);
    EXPECT_EQ(TouchInfo::SlideSide, -1);
    EXPECT_FALSE(laneRefs.slideGrpA->Active());
    // Lifts by hand and steps one frame, because the Lift helper would run the spring-back to its
    // end before its name could be read.
    engine.input.Up(1, p);
    engine.Step(Dt);
    EXPECT_EQ(logic->Action(), GameLogic::SlideNearFixed);
    Lift(p);  // runs the spring-back out
    EXPECT_EQ(inner.LocalPosition(), Vec3{});
    EXPECT_TRUE(taps.log.empty());
    EXPECT_EQ(Tiles(), before);
    ExpectSlideCleanedUp();

    // Without a move beyond the threshold the touch is a tap, fixed tile or not.
    Down(p);
    MoveTo({p.x + Threshold() * 0.5f, p.y});
    Lift(p);
    ASSERT_EQ(taps.log.size(), 1u);
    // The leading space belongs to the search: it ties the match to the start of the cell, after
    // either "merge" or "refuse".
    EXPECT_NE(taps.log[0].find(" 2,0"), std::string::npos) << taps.log[0];
    EXPECT_EQ(Tiles(), before);
}

// The third point lies midway between two neighbouring cells and 5 pixels to the right, which
// makes (3, 1) the nearer one.
TEST_F(GameLogicTest, ATapGoesToTheMergeRulesAtTheNearestBoardCell) {
    Build(LaneBoard());
    struct Case {
        Vec2 at;
        const char* want;
    };
    const Vec2 c21 = Centre(3, 1);
    const Case cases[] = {
        {Centre(4, 0), "4,0"},
        {{c21.x - 2, c21.y + 1}, "3,1"},
        {{(Centre(4, 0).x + c21.x) / 2 + 5, (Centre(4, 0).y + c21.y) / 2}, "3,1"},
    };
    for (const Case& c : cases) {
        taps.log.clear();
        Down(c.at);
        // Read while the finger is down, since the highlight goes at the lift. stoi stops at the
        // comma and want[2] is the column, so "4,0" gives 4 and 0; this works for single digits
        // only.
        EXPECT_TRUE(
            Cell(std::stoi(c.want), c.want[2] - '0').HOGO->Require("OuterHighlight").Active());
        Lift(c.at);
        ASSERT_EQ(taps.log.size(), 1u) << c.want;
        EXPECT_NE(taps.log[0].find(c.want), std::string::npos) << taps.log[0];
        // The tap's merge would otherwise still be running and keep the next case from being
        // played.
        merges.ClearMerging();
        ExpectSlideCleanedUp();
    }
}

TEST_F(GameLogicTest, WithNoMergesLeftATouchOnATileOpensTheOfferAndStartsNothing) {
    Build(LaneBoard());
    // Set after Build, which fills the merges up again.
    rig.Data().Merges = 0;
    const auto before = Tiles();
    const Vec2 p = Centre(2, 0);
    Down(p);
    EXPECT_EQ(offer.shown, 1);
    // The touch is dropped when the offer opens, so the drag and the lift that follow have nothing
    // to act on and do not open it a second time.
    EXPECT_EQ(TouchInfo::FingerID, -999);
    MoveTo({p.x, p.y + 3 * StepY()});
    Lift({p.x, p.y + 3 * StepY()});
    EXPECT_EQ(offer.shown, 1);
    EXPECT_TRUE(taps.log.empty());
    EXPECT_EQ(Tiles(), before);
    ExpectSlideCleanedUp();
}

// Each case gets a fresh board and must leave both the tiles and the number of saves unchanged.
// The functions take the fixture as a parameter because a lambda without captures is needed for
// the function pointer.
TEST_F(GameLogicTest, TheBoardIsUnchangedOnEveryPathThatDoesNotCommit) {
    struct Case {
        const char* what;
        void (*play)(GameLogicTest&);
    };
    const Case cases[] = {
        {"touch outside the board",
         [](GameLogicTest& t) {
             const Vec2 p{5, 5};
             t.Down(p);
             t.MoveTo({5, 5 + 4 * t.StepY()});
             t.Lift({5, 5 + 4 * t.StepY()});
         }},
        {"second finger drags while the first is followed",
         [](GameLogicTest& t) {
             // Only the first finger is followed. The second one's drag and lift are ignored, and
             // lifting the first is then a tap, whose merge is cleared.
             const Vec2 p = t.Centre(2, 0), q = t.Centre(4, 0);
             t.Down(p);
             t.Down(q, 2);
             t.MoveTo({q.x, q.y + 3 * t.StepY()}, 2);
             t.Lift({q.x, q.y + 3 * t.StepY()}, 2);
             t.Lift(p);
             t.merges.ClearMerging();
         }},
        {"drag while a merge runs",
         [](GameLogicTest& t) {
             t.Down(t.Centre(0, 0));
             t.Lift(t.Centre(0, 0));  // a tap: the merge now runs
             ASSERT_TRUE(t.merges.IsMerging());
             t.DragUp(2, 0, 2);
             EXPECT_EQ(t.slidCopies, 0);
             t.merges.ClearMerging();
         }},
        {"level torn down during the snap",
         [](GameLogicTest& t) {
             // The drag stops at 0.9 of a step, so the snap still has a tenth to go when the
             // finger is lifted. That leaves an animation running for the teardown to interrupt.
             const Vec2 p = t.Centre(2, 0);
             t.Down(p);
             t.MoveTo({p.x, p.y + t.Threshold() + 2});
             t.MoveTo({p.x, p.y + t.Threshold() + 2 + 0.9f * t.StepY()});
             t.engine.input.Up(1, p);
             t.engine.Step(Dt);
             ASSERT_EQ(t.logic->Action(), GameLogic::SlideNear);
             t.renderer->DisposeLevel();  // forgets the touch and the snap through the port
             // A full second of frames would show a snap that came back to life after the
             // teardown.
             for (int i = 0; i < 60; ++i) t.engine.Step(Dt);
             EXPECT_EQ(t.logic->Action(), "");
             EXPECT_FALSE(t.laneRefs.slideGrpA->Active() || t.laneRefs.slideGrpB->Active());
             EXPECT_FALSE(t.laneRefs.slideLane->Active());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(LaneBoard());
        const auto before = Tiles();
        const int saves = rig.store.saves;
        c.play(*this);
        EXPECT_EQ(Tiles(), before);
        EXPECT_EQ(rig.store.saves, saves);
        // The teardown case has already disposed of its level, so this also runs a second time on
        // a level that is gone.
        renderer->DisposeLevel();
        taps.log.clear();
    }
}

// Opposite directions choose the same axis: 90 and 270 give 1, 45 and 210 give 2, 180 and 359 give
// 6. The cases on both sides of 60 degrees and around 0 pin the borders, where 0 itself still
// belongs to axis 6.
TEST_F(GameLogicTest, TheFirstMoveBeyondTheThresholdChoosesTheAxisBySector) {
    struct Case {
        double degrees;
        int axis;
    };
    const Case cases[] = {{45, 2},  {59.9, 2}, {61, 1},  {90, 1}, {180, 6},
                          {270, 1}, {1, 2},    {359, 6}, {0, 6},  {210, 2}};
    // Built once for all cases. The filled tiles are all movable, so whatever an earlier drag
    // exchanged, the tile at (4, 0) can still be dragged.
    Build(LaneBoard());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const Vec2 p = Centre(4, 0);
        const double rad = c.degrees * 3.14159265358979323846 / 180.0;
        const float r = 2 * Threshold();
        Down(p);
        // For 0 degrees y stays exactly on the starting point, so the border case has no vertical
        // part at all.
        const Vec2 q{p.x + static_cast<float>(r * std::cos(rad)),
                     p.y + (c.degrees == 0 ? 0.0f : static_cast<float>(r * std::sin(rad)))};
        MoveTo(q);
        EXPECT_EQ(TouchInfo::SlideSide, c.axis);
        EXPECT_TRUE(TouchInfo::Moved);
        Lift(q);
        ExpectSlideCleanedUp();
    }
}

// At 0.9 of the threshold no axis is chosen and Moved stays false, which is what lets the release
// count as a tap.
TEST_F(GameLogicTest, MovesWithinTheThresholdKeepTheGestureATap) {
    Build(LaneBoard());
    const auto before = Tiles();
    const Vec2 p = Centre(2, 0);
    Down(p);
    MoveTo({p.x, p.y + Threshold() * 0.9f});
    EXPECT_EQ(TouchInfo::SlideSide, -1);
    EXPECT_FALSE(TouchInfo::Moved);
    Lift(p);
    EXPECT_EQ(taps.log, (std::vector<std::string>{"merge 2,0"}));
    EXPECT_EQ(Tiles(), before);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST_F(GameLogicTest, UnderTheTutorialOverlayOnlyTapsOnTheMarkedCellMerge) {
    Build(LaneBoard());
    tutorial.overlay = true;
    // The active mask node is what marks the cell the tutorial wants tapped.
    Cell(2, 0).HOGO->Require("MaskTool").SetActive(true);
    const auto before = Tiles();
    DragUp(2, 0, 2);  // marked, but no slide: the release is a tap
    EXPECT_EQ(slidCopies, 0);
    EXPECT_EQ(tutorial.calls, (std::vector<std::string>{"anywhere", "begin", "end"}));
    ASSERT_EQ(taps.log.size(), 1u);
    // The finger is lifted more than two steps higher, yet the tap counts for the cell where it
    // came down.
    EXPECT_NE(taps.log[0].find(" 2,0"), std::string::npos);
    // Needed so that the next touch is turned away for its missing mark and not because a merge
    // still runs.
    merges.ClearMerging();
    tutorial.calls.clear();
    Down(Centre(4, 0));  // not marked: nothing
    Lift(Centre(4, 0));
    EXPECT_EQ(tutorial.calls, (std::vector<std::string>{"anywhere"}));
    EXPECT_EQ(taps.log.size(), 1u);
    EXPECT_EQ(Tiles(), before);
    ExpectSlideCleanedUp();
}

TEST_F(GameLogicTest, StopLogicSwitchesTheUpdateOffUntilStartLogicAndCountsOnlyPlayedFrames) {
    Build(LaneBoard());
    // Building the board has already stepped frames, so the clock is set back first. Six frames
    // then make a tenth of a second.
    logic->ResetGamePlayTime();
    for (int i = 0; i < 6; ++i) engine.Step(Dt);
    EXPECT_NEAR(logic->GetGamePlayTime(), 6 * Dt, 1e-5f);
    logic->StopLogic();
    engine.Step(Dt);
    Down(Centre(2, 0));
    Lift(Centre(2, 0));
    EXPECT_TRUE(taps.log.empty());
    EXPECT_NEAR(logic->GetGamePlayTime(), 6 * Dt, 1e-5f);
    logic->StartLogic();
    engine.Step(Dt);
    Down(Centre(2, 0));
    Lift(Centre(2, 0));
    // Exactly one: the touch made while the logic was stopped is not played afterwards.
    EXPECT_EQ(taps.log.size(), 1u);
    // Past the end of the level the clock stands still even though frames go on.
    logic->SetIsCurrLvlPastEnd(true);
    const float played = logic->GetGamePlayTime();
    engine.Step(Dt);
    EXPECT_EQ(logic->GetGamePlayTime(), played);
}

// A screen that pauses play may open while the board is off (a new board being uncovered):
// whatever switches play during the pause takes effect only when the pause ends.
TEST_F(GameLogicTest, APauseHoldsPlayOffAndEndsOnTheLastSwitchMadeBeforeOrDuringIt) {
    Build(LaneBoard());
    enum class During { Nothing, On, Off };
    // before is the switch made ahead of the pause, during the one made inside it, and after the
    // state expected once it ends. In the third row play was off, is switched on during the pause
    // and so runs afterwards.
    const struct {
        bool before;
        During during;
        bool after;
    } cases[] = {{true, During::Nothing, true},
                 {false, During::Nothing, false},
                 {false, During::On, true},
                 {true, During::Off, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " " << static_cast<int>(c.during));
        logic->EnablePlay(c.before);
        logic->StopLogic();
        // The switch is only remembered here; processing must stay off until StartLogic.
        if (c.during != During::Nothing) logic->EnablePlay(c.during == During::On);
        EXPECT_FALSE(logic->IsProcessing());
        logic->StopLogic();  // a second pause while paused changes nothing
        logic->StartLogic();
        EXPECT_EQ(logic->IsProcessing(), c.after);
        logic->StartLogic();  // nor does a second end
        EXPECT_EQ(logic->IsProcessing(), c.after);
    }
}

// With a vertical step of 2, an offset of 9 is 4.5 steps and goes on to 10, so dy is 1; 8.5 is
// 4.25 steps and goes back to 8, so dy is -0.5. Axis 6 mirrors axis 2 in dx only, and axis -1
// gives no movement.
TEST(GameLogicSnapTest, ExactlyHalfAStepRoundsTowardsTheUpEndAndLessRoundsBack) {
    struct Case {
        int axis;
        float offX, offY;  // slide offsets; steps are 3 (x) and 2 (y)
        float dx, dy, distance;
    };
    const Case cases[] = {
        {1, 0, 9, 0, 1, 1},                                      // exactly half: on towards Up
        {1, 0, 8.5f, 0, -0.5f, 0.5f},                            // a quarter: back
        {1, 0, 9.5f, 0, 0.5f, 0.5f},  {2, 7.5f, 5, 1.5f, 1, 2},  // rising right: Up is to the right
        {2, 7, 4.5f, -1, -0.5f, 1},   {6, 7.5f, 5, -1.5f, 1, 2},  // rising left: Up is to the left
        {6, 7, 4.5f, 1, -0.5f, 1},    {-1, 7, 4.5f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The offsets and expected results can be held exactly in binary, which is why plain
        // equality is enough below.
        const GameLogic::SnapStep s = GameLogic::SnapAmount(c.axis, c.offX, c.offY, 3, 2);
        EXPECT_EQ(s.dx, c.dx) << c.axis << " " << c.offX;
        EXPECT_EQ(s.dy, c.dy) << c.axis << " " << c.offY;
        EXPECT_EQ(s.distance, c.distance) << c.axis;
    }
}

// The cases pair a sideways drag with a purely vertical one on the same axis. One column sideways
// swaps the two lane cells, while three whole steps up or down change nothing.
TEST_F(GameLogicTest, OnADiagonalAxisOnlyTheHorizontalPartOfTheDragCounts) {
    struct Case {
        const char* what;
        double chooseDegrees;
        float columns;  // horizontal drag after the axis is chosen, in column steps (right > 0)
        float upSteps;  // vertical drag after the axis is chosen, in vertical steps
        int a, b;       // flat indices of the two lane cells that swap; -1: none
    };
    // Through (4, 0): rising right is (3, 1)-(4, 0); rising left is (4, 0)-(5, 1).
    const Case cases[] = {
        {"rising right, one column right", 30, 1, 0, 7, 8},
        {"rising right, vertical only", 30, 0, 3, -1, -1},
        {"rising left, one column left", 150, -1, 0, 8, 11},
        {"rising left, vertical only", 150, 0, -3, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(LaneBoard());
        const auto before = Tiles();
        const Vec2 p = Centre(4, 0);
        const double rad = c.chooseDegrees * 3.14159265358979323846 / 180.0;
        Down(p);
        // Twice the threshold at 30 or 150 degrees settles the axis. The drag that is measured
        // starts from this point.
        const Vec2 chosen{p.x + static_cast<float>(2 * Threshold() * std::cos(rad)),
                          p.y + static_cast<float>(2 * Threshold() * std::sin(rad))};
        MoveTo(chosen);
        const Vec2 end{chosen.x + c.columns * metrics.PTileXOff(), chosen.y + c.upSteps * StepY()};
        MoveTo(end);
        Lift(end);
        // Starts as the unchanged board and is altered only when the case names a pair, so one
        // comparison serves both kinds of case.
        auto want = before;
        if (c.a >= 0)
            std::swap(want[static_cast<std::size_t>(c.a)], want[static_cast<std::size_t>(c.b)]);
        EXPECT_EQ(Tiles(), want);
        ExpectSlideCleanedUp();
        renderer->DisposeLevel();
    }
}

}  // namespace
}  // namespace qv
