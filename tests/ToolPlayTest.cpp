/*
 * Plays the reveal, rotate and paint tools through the game logic, renderer and caption panel,
 * with recording doubles for merging, overlay, HUD and sound. A test chooses a tool, which marks
 * the cells it can act on and brings in the caption; a tap on a marked cell then settles cost,
 * board and saved data at once, while the animation runs on over later frames. The chosen tool
 * lives in static state of ToolAction, so the fixture clears it before and after each test. Time
 * passes only through engine steps, which also carry the touch input to the logic.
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
#include "engine/scene/ParticleEffect.h"
#include "play/GameLogic.h"
#include "play/PanelTool.h"
#include "render/GameRenderer.h"
#include "rules/MergeHelper.h"
#include "rules/ToolAction.h"
#include "rules/TouchInfo.h"
#include "scene/GameScene.h"
#include "scene/LaneArt.h"
#include "scene/ThemeZero.h"
#include "scene/ToolArt.h"
#include "state/CoinsHelper.h"

namespace qv {
namespace {

using test::EmptyBoard;
using test::Fill;
using test::LH;

constexpr std::uint8_t Movable = LH::BitHIPropMovable;
constexpr std::uint8_t Cover = LH::BitHIPropCover;
// Frame counts below turn into time through this step: 60 frames are one second, 12 are 0.2 s.
constexpr float Dt = 1.0f / 60.0f;

// Takes the place of the merge animations and logs which one was asked for. An empty log therefore
// shows that a tap never got as far as a merge or a refusal.
struct Taps final : MergeSequence {
    std::vector<std::string> log;
    void AnimateMerge(JSHexData& tap, std::span<JSHexData* const>,
                      std::span<const std::uint8_t>) override {
        // One is taken off both HOD entries, so a tile with 3 and 1 there is logged as "merge
        // 2,0".
        log.push_back("merge " + std::to_string(tap.HOD[0] - 1) + "," +
                      std::to_string(tap.HOD[1] - 1));
    }
    void AnimateNoMerge(JSHexData&) override { log.push_back("refuse"); }
};

/// The overlays as the tools drive them: up or down, and every call in order.
struct Overlay final : ToolOverlay {
    // Full and half share this flag, so whichever call came last decides what IsToolOverlayShown
    // answers.
    bool shown = false;
    std::vector<std::string> calls;
    void ShowToolOverlayFull(bool s) override {
        shown = s;
        calls.push_back(s ? "full on" : "full off");
    }
    void ShowToolOverlayHalf(bool s) override {
        shown = s;
        calls.push_back(s ? "half on" : "half off");
    }
    bool IsToolOverlayShown() const override { return shown; }
};

struct Hud final : PlayHud {
    bool expanded = false;
    // Counts each call, even when nothing was expanded. Choosing a tool collapses as well, so a
    // test should compare with a count taken beforehand.
    int collapses = 0;
    bool IsToolExpanded() const override { return expanded; }
    void CollapseTool() override {
        ++collapses;
        expanded = false;
    }
};

struct Sounds final : SoundPlayer {
    std::vector<EnumSoundEnum> played;
    void PlaySound(EnumSoundEnum s) override { played.push_back(s); }
};

// Cells of the tool board (5 x 2, row-major flat index r * 2 + c):
constexpr int Turnable = 0;  // (0, 0): colour 1 in places 1, 2 and 6 (mask 35), movable
constexpr int Covered = 4;   // (2, 0): covered, colour 2
constexpr int Mixed = 8;     // (4, 0): colours 1 and 8, fixed
constexpr int Empty = 3;     // (1, 1): a board cell with no slice
constexpr int Wild = 7;      // (3, 1): the wildcard, movable

// One filled cell for each case the tools tell apart. A pattern string lists the slice places 1 to
// 6 and a dot leaves a place free: "RR...R" fills places 1, 2 and 6, which gives the mask 1 + 2 +
// 32 = 35. Cells without a Fill call do not count as board cells, as the tutorial's form of the
// marks shows.
JSLvlData ToolBoard() {
    JSLvlData b = EmptyBoard(5, 2, 4);
    Fill(b, 0, 0, "RR...R", Movable);
    Fill(b, 2, 0, "GG....", Movable | Cover);
    // Has no movable bit, to show that a fixed tile can still be rotated and painted.
    Fill(b, 4, 0, "RW....", 0);
    Fill(b, 1, 1, "......", Movable);
    Fill(b, 3, 1, "W.....", Movable);
    return b;
}

// The base class supplies the engine, metrics and scene references. Tests act through Choose, Tap
// and Settle, and look at three places separately: the cell data, the saved copy in the store and
// the nodes in the scene.
class ToolPlayTest : public ::testing::Test, public test::BoardSceneRig {
  public:
    ToolPlayTest() {
        // The lane and tool art has to be in the scene first, since the panel and the logic are
        // constructed from references into it.
        laneRefs = BuildLaneArt(engine.scene);
        art = BuildToolArt(engine.scene);
        rig.state.Initialize();
        coins.Initialize(rig.state);
        // The renderer is needed to construct the logic but must also report to it, so it gets a
        // relay whose target is filled in once the logic exists.
        renderer =
            std::make_unique<GameRenderer>(engine.scene, engine.loop, rig.state, metrics, slices,
                                           rig.analytics, refs, BoardPorts{.Play = &relay});
        renderer->Initialize();
        merges.Initialize([this]() -> JSLvlData& { return rig.Board(); }, taps);
        panel = std::make_unique<PanelTool>(slices, art.panelToolShow, art.panelToolHide);
        logic = std::make_unique<GameLogic>(
            engine, rig.state, metrics, *renderer, merges, laneRefs,
            PlayPorts{.Hud = &hud, .OutOfMerges = &offer, .Sound = &sounds, .Overlay = &overlay},
            MakeToolRefs(art, coins, *panel, slices));
        // Panel and logic need each other: the logic takes the panel in its constructor, and the
        // panel receives the logic here, as the port that handles the marks.
        panel->Initialize(engine.scene.Root(),
                          PanelToolPorts{.Overlay = &overlay, .Marks = logic.get()});
        relay.to = logic.get();
        engine.loop.Add(*logic);
        ToolAction::Clear();
        Build(ToolBoard());
    }
    ~ToolPlayTest() override { ToolAction::Clear(); }

    // Puts a board into the state with 4 merges, renders it and lets a frame pass before play is
    // enabled. Tests that loop over cases call it again, so that one case does not act on tiles
    // changed by the one before.
    void Build(const JSLvlData& board) {
        rig.Board() = board;
        rig.Data().Merges = 4;
        renderer->RenderLevel(false);
        engine.Step(Dt);
        logic->EnablePlay(true);
        engine.Step(Dt);
    }

    /// The game controller's part of choosing a tool, in its order, then frames until the
    /// caption screen is in.
    void Choose(EnumToolType type, bool cw = false, int paint = 0) {
        // The state begins at Showing; the wait at the end of this method relies on the caption
        // moving it on to Shown.
        ToolAction::State = EnumToolState::Showing;
        // Reveal has no direction of its own and goes in with the clockwise flag set, whatever the
        // caller passed.
        logic->UpdateToolMask(type, type == EnumToolType::Reveal ? true : cw, paint);
        hud.CollapseTool();
        overlay.ShowToolOverlayFull(true);
        if (type == EnumToolType::Reveal) panel->ShowReveal();
        if (type == EnumToolType::Rotate) panel->ShowRotate(cw);
        if (type == EnumToolType::Paint) panel->ShowPaint(paint);
        RunUntil([] { return ToolAction::State == EnumToolState::Shown; });
    }
    // Steps at most 600 frames, ten seconds of game time, so a condition that never comes true
    // fails instead of hanging. The condition is evaluated once more after the loop and must bear
    // repeated calls. A failed ASSERT leaves only this helper: the calling test records the
    // failure and runs on.
    template <class F>
    void RunUntil(F done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i) engine.Step(Dt);
        ASSERT_TRUE(done());
    }
    /// Frames until the tool's animation and the caption screen are both gone.
    void Settle() {
        // Waiting for both also serves a cancelled tool, which has no animation to finish but
        // still has a caption to take away.
        RunUntil([this] { return logic->Action().empty() && !panel->IsShowing(); });
    }
    // Turns a flat index into screen pixels: Wild is 7, so its column is 7 % 2 = 1 and its row 7 /
    // 2 = 3.
    Vec2 Centre(int flat) const {
        return {metrics.PTileXPos()[static_cast<std::size_t>(flat % 2)],
                metrics.PTileYPos()[static_cast<std::size_t>(flat / 2)]};
    }
    // Press and lift get a frame each, so the logic sees the finger down before it sees it go.
    void Tap(Vec2 p, int finger = 1) {
        engine.input.Down(finger, p);
        engine.Step(Dt);
        engine.input.Up(finger, p);
        engine.Step(Dt);
    }
    JSHexData& Cell(int flat) { return rig.Board().LvlDtl[static_cast<std::size_t>(flat)]; }
    // Needs a cell that has a HOGO; MarkedCells tests for that before it calls here.
    bool Marked(int flat) { return Cell(flat).HOGO->Require("MaskTool").Active(); }
    // Returns ascending flat indices, so expected lists must be written in that order. Cells
    // without a HOGO are passed over.
    std::vector<int> MarkedCells() {
        std::vector<int> out;
        for (std::size_t i = 0; i < rig.Board().LvlDtl.size(); ++i)
            if (Cell(static_cast<int>(i)).HOGO && Marked(static_cast<int>(i)))
                out.push_back(static_cast<int>(i));
        return out;
    }
    // Copies just the HID bytes of the cells, so comparing two results ignores scene nodes and
    // anything else a tile holds.
    std::vector<ByteArray> Tiles() const {
        std::vector<ByteArray> out;
        for (const JSHexData& h : rig.state.CurrLevelData().LvlDtl) out.push_back(h.HID);
        return out;
    }
    // An unset stack counts as depth 0, the same as an empty one.
    std::size_t UndoDepth() const {
        const auto& s = rig.state.Data().UndoStack;
        return s ? s->size() : 0;
    }
    /// Slice places (1..6) the tile object of the cell draws.
    std::vector<int> DrawnPlaces(int flat) {
        // Reads the scene and not the HID bytes. The data changes at the tap but the drawing
        // follows with the animation, so call it after Settle to see the final picture.
        std::vector<int> out;
        for (int k = 1; k <= 6; ++k)
            if (Cell(flat).HIGO->Require("Inner/Slice" + std::to_string(k)).Active())
                out.push_back(k);
        return out;
    }

    LaneRefs laneRefs;
    ToolArtRefs art;
    test::StateRig rig;
    CoinsHelper coins;
    ThemeZeroSlices slices;
    Taps taps;
    test::PlayRelay relay;
    Overlay overlay;
    Hud hud;
    Sounds sounds;
    test::Offer offer;
    MergeHelper merges;
    // These three are declared last and so destroyed first, in the order logic, panel, renderer,
    // while the state, merges and doubles they refer to still exist.
    std::unique_ptr<GameRenderer> renderer;
    std::unique_ptr<PanelTool> panel;
    std::unique_ptr<GameLogic> logic;
};

// On this board reveal takes the covered tile, rotate takes uncovered tiles that have slices, and
// paint further leaves out tiles already carrying the chosen colour. Paint number n stands for the
// colour value 1 << (n - 1), so number 4 is colour 8.
TEST_F(ToolPlayTest, EachToolMarksOnlyTheTilesItCanActOn) {
    struct Case {
        EnumToolType type;
        bool cw;
        int paint;
        std::vector<int> marked;
    };
    const Case cases[] = {
        {EnumToolType::Reveal, true, 0, {Covered}},
        {EnumToolType::Rotate, true, 0, {Turnable, Wild, Mixed}},
        {EnumToolType::Rotate, false, 0, {Turnable, Wild, Mixed}},
        {EnumToolType::Paint, false, 1, {Wild}},  // both others carry colour 1
        {EnumToolType::Paint, false, 2, {Turnable, Wild, Mixed}},
        {EnumToolType::Paint, false, 4, {Turnable}},  // Mixed and Wild carry 8
        {EnumToolType::None, true, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.paint);
        logic->UpdateToolMask(c.type, c.cw, c.paint);
        EXPECT_EQ(MarkedCells(), c.marked);
        EXPECT_EQ(ToolAction::Type, c.type);
        EXPECT_EQ(ToolAction::IsCW, c.cw);
        EXPECT_EQ(ToolAction::PaintClrIdx, c.paint);
    }
    // The tutorial's form: one cell, or every board cell.
    logic->UpdateToolMask(Mixed, false);
    EXPECT_EQ(MarkedCells(), (std::vector<int>{Mixed}));
    // The value -999 asks for the whole board. Unlike the tools, this form marks the empty and the
    // covered cell too.
    logic->UpdateToolMask(-999, true);
    EXPECT_EQ(MarkedCells(), (std::vector<int>{Turnable, Empty, Covered, Wild, Mixed}));
}

TEST_F(ToolPlayTest, AToolFromStockLeavesTheCoinsAloneAndOneWithoutStockCostsItsPrice) {
    struct Case {
        EnumToolType type;
        // Pointers to members let one loop body read and set the stock and usage count of
        // whichever tool the case names.
        int GameStateData::*stock;
        int GameStateData::*usage;
        int cell;
        int price;
    };
    const Case cases[] = {
        {EnumToolType::Reveal, &GameStateData::ToolRevealCnt, &GameStateData::ToolRevealUsageCnt,
         Covered, 99},
        {EnumToolType::Rotate, &GameStateData::ToolRotateCnt, &GameStateData::ToolRotateUsageCnt,
         Turnable, 199},
        {EnumToolType::Paint, &GameStateData::ToolPaintCnt, &GameStateData::ToolPaintUsageCnt,
         Turnable, 299},
    };
    for (const Case& c : cases) {
        // With one in stock the coins stay at 500. With none the price is taken, so a reveal
        // leaves 500 - 99 = 401. The stock ends at 0 either way.
        for (int stock : {1, 0}) {
            SCOPED_TRACE(static_cast<int>(c.type) * 10 + stock);
            Build(ToolBoard());
            GameStateData& d = rig.Data();
            d.Coins = 500;
            d.ToolRevealCnt = d.ToolRotateCnt = d.ToolPaintCnt = 0;
            d.*c.stock = stock;
            // The fixture lives through six rounds, so usage and events are compared with their
            // values at the start of the round.
            const int used = d.*c.usage;
            const std::size_t events = rig.analytics.tools.size();
            // One argument list serves the three tools: the direction matters to rotate and the
            // number to paint. Turnable does not carry colour 2 yet, so it is a valid target for
            // paint.
            Choose(c.type, true, 2);
            Tap(Centre(c.cell));
            EXPECT_EQ(d.Coins, stock ? 500 : 500 - c.price);
            EXPECT_EQ(d.*c.stock, 0);
            EXPECT_EQ(d.*c.usage, used + 1);
            EXPECT_EQ(rig.analytics.tools.size(), events + 1);  // "tool_status"
            EXPECT_EQ(rig.store.held->Coins, d.Coins);          // the file knows at once
            EXPECT_EQ((*rig.store.held).*c.stock, 0);
            EXPECT_EQ(ToolAction::Type, EnumToolType::None);  // cleared at the tap
            // The checks above run before this wait, which proves that payment and saving do not
            // depend on the animation finishing.
            Settle();
            EXPECT_EQ(ToolAction::State, EnumToolState::None);
            EXPECT_EQ(sounds.played, std::vector<EnumSoundEnum>{EnumSoundEnum::Tool});
            // The comparison above expects exactly one sound, so the list has to start empty for
            // the next round.
            sounds.played.clear();
        }
    }
}

// Place k is bit k - 1 of the mask. Clockwise, each slice moves up one place and place 6 wraps
// round to place 1: 35 << 1 is 70, and taking off 64 and adding 1 gives 7. Places 1, 2 and 6 thus
// become 2, 3 and 1.
TEST_F(ToolPlayTest, RotatingClockwiseTurnsMask35IntoMask7OnTheBoardInTheFileAndOnScreen) {
    const auto before = Tiles();
    Choose(EnumToolType::Rotate, true);
    Node& star = *art.particleToolStar;
    Tap(Centre(Turnable));
    // Written and saved at the tap; the level does not count as played for a tool.
    EXPECT_EQ(Cell(Turnable).HID[LH::IdxHISliceMask], 7);
    EXPECT_EQ(Cell(Turnable).HID[LH::IdxHISlice1Clr], 1);  // the old place 6
    EXPECT_EQ(rig.store.held->CurrLevelData.LvlDtl[Turnable].HID, Cell(Turnable).HID);
    EXPECT_FALSE(rig.Data().CurrLevelPlaying);
    EXPECT_EQ(UndoDepth(), 1u);
    EXPECT_TRUE(star.particles->IsAlive());
    EXPECT_NEAR(star.WorldPosition().x, Cell(Turnable).HOGO->WorldPosition().x, 1e-4f);

    // The copy stands in for the tile and turns clockwise: its top slice moves to the right.
    EXPECT_EQ(logic->Action(), GameLogic::AnimToolRotate);
    ASSERT_NE(logic->ToolProxyHIGO(), nullptr);
    Node& copy = *logic->ToolProxyHIGO();
    // While the copy turns, the tile's own drawing is hidden and the cell's MaskProxy is on. Both
    // must be reversed at the end, or the cell would stay without its tile.
    EXPECT_FALSE(Cell(Turnable).HIGO->Active());
    EXPECT_TRUE(Cell(Turnable).HOGO->Require("MaskProxy").Active());
    // 0.2 s falls within the turn. A negative z angle is clockwise here, so the point half a unit
    // above the centre has swung to the right.
    for (int i = 0; i < 12; ++i) engine.Step(Dt);
    EXPECT_LT(copy.LocalEuler().z, 0.0f);
    // A point inside the top wedge, seen in the world.
    const Vec3 topWedge = copy.Require("Inner/Slice1").WorldMatrix().Apply({0, 0.5f, 0});
    EXPECT_GT(topWedge.x, Cell(Turnable).HOGO->WorldPosition().x + 0.15f);
    EXPECT_TRUE(panel->IsShowing());  // the caption stays for the animation

    Settle();
    EXPECT_EQ(DrawnPlaces(Turnable), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Cell(Turnable).HIGO->Active());
    EXPECT_FALSE(Cell(Turnable).HOGO->Require("MaskProxy").Active());
    // The copy returns to a pool, and an angle left on it would show up the next time it is used.
    EXPECT_EQ(copy.LocalEuler().z, 0.0f);
    // A head of 0 means that no copy is still handed out.
    EXPECT_EQ(renderer->Pool(GameRenderer::PoolInnerProxy).Head(), 0);
    EXPECT_EQ(logic->ToolProxyHIGO(), nullptr);
    EXPECT_FALSE(overlay.shown);
    EXPECT_TRUE(MarkedCells().empty());
    for (std::size_t i = 0; i < before.size(); ++i)
        if (static_cast<int>(i) != Turnable) {
            EXPECT_EQ(Tiles()[i], before[i]) << i;
        }
}

TEST_F(ToolPlayTest, RotatingCounterClockwiseTurnsTheOtherWay) {
    Choose(EnumToolType::Rotate, false);
    Tap(Centre(Turnable));
    // 35 >> 1 is 17, and the bit that drops off place 1 returns at place 6: 17 | 32 = 49, which is
    // places 1, 5 and 6.
    EXPECT_EQ(Cell(Turnable).HID[LH::IdxHISliceMask], (35 >> 1) | 32);
    for (int i = 0; i < 12; ++i) engine.Step(Dt);
    ASSERT_NE(logic->ToolProxyHIGO(), nullptr);
    const Vec3 topWedge =
        logic->ToolProxyHIGO()->Require("Inner/Slice1").WorldMatrix().Apply({0, 0.5f, 0});
    EXPECT_LT(topWedge.x, Cell(Turnable).HOGO->WorldPosition().x - 0.15f);
    Settle();
    EXPECT_EQ(DrawnPlaces(Turnable), (std::vector<int>{1, 5, 6}));
}

TEST_F(ToolPlayTest, PaintNumberFourPaintsTheWildcardAndTheCopyBlendsIntoItsColour) {
    Choose(EnumToolType::Paint, false, 4);
    ASSERT_TRUE(Marked(Turnable));
    ASSERT_FALSE(Marked(Wild));
    // Emptied after the tool is chosen, so the count checked below can only come from the tap.
    rig.buttons.enabled.clear();
    Tap(Centre(Turnable));
    const JSHexData& h = Cell(Turnable);
    EXPECT_EQ(h.HID[LH::IdxHISliceClrs], 8);
    EXPECT_EQ(h.HID[LH::IdxHISliceMask], 35);
    // Offsets 0, 1 and 5 from the first colour byte are places 1, 2 and 6, the ones that hold a
    // slice.
    for (std::size_t k : {0u, 1u, 5u}) EXPECT_EQ(h.HID[LH::IdxHISlice1Clr + k], 8) << k;
    EXPECT_EQ(rig.store.held->CurrLevelData.LvlDtl[Turnable].HID, h.HID);
    EXPECT_EQ(UndoDepth(), 1u);
    // The tool buttons follow the new colours at once.
    EXPECT_EQ(rig.buttons.enabled.count(StateButton::ToolPaint), 1u);

    ASSERT_NE(logic->ToolProxyHIGO(), nullptr);
    Node& slice = logic->ToolProxyHIGO()->Require("Inner/Slice1");
    const Color from = ThemeZero::SliceClr1, to = ThemeZero::SliceClr4;
    for (int i = 0; i < 18; ++i) engine.Step(Dt);  // half way
    const Color mid = slice.sprite->color;
    // Lying strictly between the two reds shows a gradual blend and not a sudden switch; min and
    // max make the check independent of which colour has more red.
    EXPECT_LT(std::min(from.r, to.r), mid.r);
    EXPECT_LT(mid.r, std::max(from.r, to.r));
    Settle();
    EXPECT_EQ(Cell(Turnable).HIGO->Require("Inner/Slice1").sprite->color, to);
    EXPECT_EQ(renderer->Pool(GameRenderer::PoolInnerProxy).Head(), 0);
}

TEST_F(ToolPlayTest, RevealShowsTheSlicesForAMomentAndChangesNothingOnTheBoardOrInTheFile) {
    const auto before = Tiles();
    Choose(EnumToolType::Reveal);
    Tap(Centre(Covered));
    // Reveal fades the tile's own cover, where rotate and paint animate a copy. The alpha values
    // must therefore return to 1 afterwards, or the tile would stay uncovered on screen.
    Node& cover = Cell(Covered).HIGO->Require("Inner/Cover");
    Node& mark = cover.Require("Mark");
    EXPECT_EQ(logic->Action(), GameLogic::AnimToolReveal);
    for (int i = 0; i < 60; ++i) engine.Step(Dt);  // one of the two seconds
    EXPECT_LT(cover.sprite->color.a, 0.05f);
    EXPECT_LT(mark.sprite->color.a, 0.05f);  // the cover's marks fade with it
    EXPECT_TRUE(panel->IsShowing());
    Settle();
    EXPECT_TRUE(cover.Active());
    EXPECT_EQ(cover.sprite->color.a, 1.0f);
    EXPECT_EQ(mark.sprite->color.a, 1.0f);
    EXPECT_EQ(Tiles(), before);
    EXPECT_EQ(rig.store.held->CurrLevelData.LvlDtl[Covered].HID, before[Covered]);
    EXPECT_EQ(UndoDepth(), 0u);  // nothing to undo
    EXPECT_NE(Cell(Covered).HID[LH::IdxHIProperties] & Cover, 0);
    // Still covered: offered to the next reveal, never to rotate or paint.
    logic->UpdateToolMask(EnumToolType::Reveal, true, 0);
    EXPECT_TRUE(Marked(Covered));
    logic->UpdateToolMask(EnumToolType::Rotate, true, 0);
    EXPECT_FALSE(Marked(Covered));
    logic->UpdateToolMask(EnumToolType::Paint, false, 3);
    EXPECT_FALSE(Marked(Covered));
}

TEST_F(ToolPlayTest, ARotateOrPaintThenUndoRestoresTheTileAndTheMergesLeft) {
    for (EnumToolType type : {EnumToolType::Rotate, EnumToolType::Paint}) {
        SCOPED_TRACE(static_cast<int>(type));
        Build(ToolBoard());
        const auto before = Tiles();
        const int merges = rig.Data().Merges;
        // Number 3 is colour 4, which Turnable does not carry, so the paint round has something to
        // change.
        Choose(type, true, 3);
        Tap(Centre(Turnable));
        // Without this check, a tool that did nothing would pass the comparison after the undo.
        ASSERT_NE(Tiles(), before);
        Settle();
        rig.Data().Merges = 1;  // whatever happened meanwhile, the snapshot's count comes back
        rig.state.UndoLevelData();
        EXPECT_EQ(Tiles(), before);
        EXPECT_EQ(rig.Data().Merges, merges);
        // The tool had pushed a single snapshot, and the undo takes it off the stack again.
        EXPECT_EQ(UndoDepth(), 0u);
        renderer->DisposeLevel();
    }
}

TEST_F(ToolPlayTest, ATapOffTheBoardCancelsTheToolAndATapOnAnUnmarkedCellKeepsIt) {
    const auto before = Tiles();
    const int coinsBefore = rig.Data().Coins;
    Choose(EnumToolType::Rotate, true);
    Tap(Centre(Covered));  // a board cell without the mark
    EXPECT_EQ(ToolAction::Type, EnumToolType::Rotate);
    EXPECT_EQ(ToolAction::State, EnumToolState::Shown);
    EXPECT_TRUE(taps.log.empty());  // no merge either
    // A FingerID of -999 stands for no touch being followed, so the ignored tap has been let go
    // completely.
    EXPECT_EQ(TouchInfo::FingerID, -999);

    Tap({5, 5});  // outside the board
    EXPECT_EQ(ToolAction::Type, EnumToolType::None);
    EXPECT_FALSE(overlay.shown);
    Settle();
    EXPECT_EQ(ToolAction::State, EnumToolState::None);
    EXPECT_FALSE(panel->Screen()->Active());
    EXPECT_TRUE(MarkedCells().empty());
    EXPECT_EQ(Tiles(), before);
    EXPECT_EQ(rig.Data().Coins, coinsBefore);
    // The board plays as before: the tap goes to the merge rules (nothing to give it here).
    Tap(Centre(Turnable));
    // The one "refuse" comes from this last tap; the two taps made while the tool was up left
    // nothing in the log.
    EXPECT_EQ(taps.log, (std::vector<std::string>{"refuse"}));
}

TEST_F(ToolPlayTest, ASecondFingerLiftingWhileTheCaptionWaitsCancelsTheTool) {
    Choose(EnumToolType::Paint, false, 2);
    // Finger 1 rests on a marked cell. A tool acts on the lift and not on the press, so nothing is
    // painted yet.
    engine.input.Down(1, Centre(Turnable));
    engine.Step(Dt);
    Tap(Centre(Wild), 2);  // ignored as a touch, so its lift cancels
    EXPECT_EQ(ToolAction::Type, EnumToolType::None);
    engine.input.Up(1, Centre(Turnable));
    engine.Step(Dt);
    Settle();
    // Compared with a newly made board: finger 1 lifted over a marked cell, but after the cancel,
    // so it must not paint.
    EXPECT_EQ(Cell(Turnable).HID, ToolBoard().LvlDtl[Turnable].HID);
}

TEST_F(ToolPlayTest, ToolsWorkWithNoMergesLeftAndNothingSlidesUnderTheOverlay) {
    rig.Data().Merges = 0;
    Choose(EnumToolType::Rotate, true);
    const Vec2 p = Centre(Turnable);
    engine.input.Down(1, p);
    engine.Step(Dt);
    // The drag covers four times the minimum distance, yet no slide side is picked and the lane
    // group stays hidden. The lift afterwards still uses the tool on the tile, as the mask of 7
    // shows.
    engine.input.Move(1, {p.x, p.y + 4 * logic->MinMovePixels()});
    engine.Step(Dt);
    EXPECT_EQ(TouchInfo::SlideSide, -1);
    EXPECT_FALSE(laneRefs.slideGrpA->Active());
    engine.input.Up(1, {p.x, p.y + 4 * logic->MinMovePixels()});
    engine.Step(Dt);
    // Merges is 0 here, but using a tool must not bring up the out-of-merges offer.
    EXPECT_EQ(offer.shown, 0);
    EXPECT_EQ(Cell(Turnable).HID[LH::IdxHISliceMask], 7);
    // While the tool animates, touches are not read.
    const auto during = Tiles();
    Tap(Centre(Wild));
    EXPECT_EQ(Tiles(), during);
    EXPECT_TRUE(taps.log.empty());
    Settle();
}

TEST_F(ToolPlayTest, ATouchBesideTheButtonsClosesAnExpandedSubPanel) {
    // Builds the expanded state by hand from its three parts: the HUD flag, the tool state and the
    // half overlay.
    hud.expanded = true;
    ToolAction::State = EnumToolState::Expanded;
    overlay.ShowToolOverlayHalf(true);
    const int collapses = hud.collapses;
    engine.input.Down(1, Centre(Turnable));
    engine.Step(Dt);
    // The press alone closes the panel, without waiting for the lift.
    EXPECT_EQ(hud.collapses, collapses + 1);
    EXPECT_FALSE(overlay.shown);
    EXPECT_EQ(TouchInfo::FingerID, -999);  // the touch was spent on the panel
    // The lift belongs to the touch already spent, so it must not reach the merge rules either.
    engine.input.Up(1, Centre(Turnable));
    engine.Step(Dt);
    EXPECT_TRUE(taps.log.empty());
}

TEST_F(ToolPlayTest, TheCaptionScreenShowsTheChosenToolsIconAndCaption) {
    struct Case {
        EnumToolType type;
        bool cw;
        int paint;
        const char* icon;
        std::string_view caption;
        // Compared for rotate and paint only; the reveal row holds a default colour that is not
        // checked.
        Color tint;
    };
    const Case cases[] = {
        {EnumToolType::Reveal, true, 0, "IconReveal", "Tap a tile to reveal!", Color{}},
        {EnumToolType::Rotate, true, 0, "IconRotateCW", "Tap a tile to rotate!",
         ThemeZero::SliceClr1},
        {EnumToolType::Rotate, false, 0, "IconRotateCCW", "Tap a tile to rotate!",
         ThemeZero::SliceClr1},
        {EnumToolType::Paint, false, 3, "IconPaint", "Tap a tile to paint!", ThemeZero::SliceClr3},
        {EnumToolType::Paint, false, 4, "IconPaint", "Tap a tile to paint!", ThemeZero::SliceClr4},
    };
    Node& screen = engine.scene.Require("HUDRoot/PanelTool");
    Node& icons = screen.Require("ContentRoot/BoxCaption/Icons");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        // From the second case on, this also confirms that the previous caption has gone
        // completely.
        EXPECT_FALSE(screen.Active());
        Choose(c.type, c.cw, c.paint);
        EXPECT_TRUE(screen.Active());
        EXPECT_EQ(screen.opacity->alpha, 1.0f);
        EXPECT_EQ(screen.Require("ContentRoot/BoxCaption/TextCaption").label->text, c.caption);
        // Exactly the icon named by the case may be active. Checking the others as well catches
        // one left on by the case before.
        for (const auto& icon : icons.Children())
            EXPECT_EQ(icon->Active(), icon->Name() == c.icon) << icon->Name();
        if (c.type != EnumToolType::Reveal) {
            EXPECT_EQ(icons.Require(c.icon).sprite->color, c.tint);
        }
        // Ends the tool without a tap: the choice is cleared, then the panel is hidden. The
        // overlay goes off within Hide, while the screen takes further frames to disappear.
        ToolAction::Clear();
        panel->Hide();
        EXPECT_EQ(overlay.calls.back(), "full off");
        RunUntil([&] { return !screen.Active(); });
        EXPECT_EQ(ToolAction::State, EnumToolState::None);
    }
}

TEST_F(ToolPlayTest, TheCloseButtonIsReachableAndSitsClearOfTheBoard) {
    Choose(EnumToolType::Reveal);
    Node* close = engine.scene.FindButton("BTNCLOSETOOL");
    ASSERT_NE(close, nullptr);
    const Rect r = engine.scene.ScreenRect(*close);
    // The front hit is what a press at the button's centre meets first. It is mapped to its
    // pressable button before the comparison, so anything lying over the button would make this
    // fail.
    const std::vector<Hit> hits = engine.scene.HitTest(r.Center());
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(Scene::PressableButtonOf(hits.front().node), close);
    // The whole caption box lies below the board, so no tap meant for a tile lands on it.
    const Rect box = engine.scene.ScreenRect(engine.scene.Require("HUDRoot/PanelTool/ContentRoot"));
    // Screen y grows upwards, so y + h is the top edge of the caption box, and PBoxOB is the board
    // edge it must stay under.
    EXPECT_LT(box.y + box.h, metrics.PBoxOB());
}

TEST_F(ToolPlayTest, ATearDownDuringAToolAnimationPutsThePooledObjectsBack) {
    Choose(EnumToolType::Rotate, true);
    Tap(Centre(Turnable));
    // Eight frames leave the turn unfinished, so the tear-down meets a copy that is still in use
    // and rotated.
    for (int i = 0; i < 8; ++i) engine.Step(Dt);
    Node* copy = logic->ToolProxyHIGO();
    ASSERT_NE(copy, nullptr);
    // Taken before the tear-down, as is the copy, because afterwards the logic no longer leads to
    // the copy. Both nodes live on and can still be inspected.
    Node* outer = Cell(Turnable).HOGO;
    renderer->DisposeLevel();
    // No engine step comes in between: DisposeLevel itself has to end the animation, reset the
    // copy and take the overlay down.
    EXPECT_EQ(logic->Action(), "");
    EXPECT_EQ(copy->LocalEuler().z, 0.0f);
    EXPECT_FALSE(outer->Require("MaskProxy").Active());
    EXPECT_FALSE(overlay.shown);
}

}  // namespace
}  // namespace qv
