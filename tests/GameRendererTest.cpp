/*
 * Drives the board renderer through whole levels and checks the scene, the metrics and the calls
 * it makes on its neighbours. Build stores a board in the game state and renders it, which places
 * the cells at once. Fitting waits for the end of the next frame, and the prompt chain waits about
 * one second, so tests step the engine with Frames to reach them. DisposeLevel returns the nodes
 * to their pools before another build. One shared log keeps the order of calls across the
 * different controllers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardBuilder.h"
#include "BoardSceneRig.h"
#include "StateTestSupport.h"
#include "engine/Engine.h"
#include "levels/BoardFit.h"
#include "render/GameRenderer.h"
#include "scene/GameScene.h"
#include "scene/ThemeZero.h"

namespace qv {
namespace {

using test::LH;

/// A prompt that writes its name into a shared log when it opens.
template <class Prompt>
struct NamedPrompt final : Prompt {
    NamedPrompt(std::vector<std::string>& log, std::string name) : log_(log), name_(name) {}
    void Show() override { log_.push_back(name_); }
    // Held by reference, so the log must outlive the prompt.
    std::vector<std::string>& log_;
    std::string name_;
};

/// Every call the builder makes on the controllers around it, in order.
struct Calls final : BoardPlay,
                     BoardMerges,
                     BoardOverlay,
                     GiftPrompt,
                     TutorialHelpers,
                     HudTools,
                     AnalyticsReadiness,
                     Analytics {
    // Both prompts below write here too, which keeps their entries in sequence with the rest. They
    // are separate objects because each interface has its own Show, and a single override in this
    // struct could not tell them apart.
    std::vector<std::string> log;
    NamedPrompt<ConsentPrompt> consent{log, "consent"};
    NamedPrompt<RatingPrompt> rating{log, "rating"};
    bool giftDue = false;
    // Stands for analytics being ready. While it is false a first build logs no start entry, as
    // the fitting test expects; the restart test sets it before building.
    bool ready = false;

    void SetIsCurrLvlPastEnd(bool p) override { log.push_back("pastEnd " + std::to_string(p)); }
    void EnablePlay(bool e) override { log.push_back("enablePlay " + std::to_string(e)); }
    void ClearTouchInfo() override { log.push_back("clearTouch"); }
    void InitMinMovePixels() override { log.push_back("minMove"); }
    void ResetStats(bool r) override { log.push_back("resetStats " + std::to_string(r)); }
    void ClearMergeInfo() override { log.push_back("clearMerge"); }
    void SyncCoinGroupShade() override { log.push_back("coinShade"); }
    void HideGameOverlay(bool a, bool u) override {
        // The two flags are written without a gap, so "hideOverlay 10" means the first is true and
        // the second false.
        log.push_back("hideOverlay " + std::to_string(a) + std::to_string(u));
    }
    bool ShowIfDue() override {
        log.push_back("gift?");
        return giftDue;
    }
    void ShowHelpers(int l) override { log.push_back("helpers " + std::to_string(l)); }
    void HighlightToolButton() override { log.push_back("highlight"); }
    void BalloonToolShow(bool s, int l) override {
        log.push_back("balloon " + std::to_string(s) + " " + std::to_string(l));
    }
    bool FBReady() const override { return ready; }
    void LogLevelStart(int l) override { log.push_back("start " + std::to_string(l)); }
    void LogLevelEnd(int l, bool s) override {
        log.push_back("end " + std::to_string(l) + " " + std::to_string(s));
    }
    // This hook and the four after it leave no entry, so tests cannot observe these calls through
    // Take.
    void LogLevelUp(int) override {}
    void LogAds(const GameStateData&) override {}
    void LogTools(const GameStateData&) override {}
    void SetUserProperty(std::string_view, std::string_view) override {}
    void LogException(std::string_view, std::string_view) override {}

    /// The calls since the last look.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

using test::EmptyBoard;
using test::Fill;

constexpr std::uint8_t Movable = LH::BitHIPropMovable;
constexpr std::uint8_t Cover = LH::BitHIPropCover;

// The scene rig is a base class, so the engine, metrics and references it supplies exist before
// the members below are constructed.
class GameRendererTest : public ::testing::Test, public test::BoardSceneRig {
  protected:
    GameRendererTest() {
        // The state is initialized before the renderer is created on top of it.
        rig.state.Initialize();
        // Position decides which port each pointer fills. The same object serves seven of the
        // nine, and the two prompts take the fourth and sixth places.
        ports = {&calls,        &calls, &calls, &calls.consent, &calls,
                 &calls.rating, &calls, &calls, &calls};
        renderer = std::make_unique<GameRenderer>(engine.scene, engine.loop, rig.state, metrics,
                                                  slices, calls, refs, ports);
        renderer->Initialize();
    }

    // The board is copied into the state, so the caller's board stays as it was and can be built
    // again. No frame runs here, which lets a test look at the scene before fitting.
    void Build(const JSLvlData& board, bool undo = false) {
        rig.Board() = board;
        renderer->RenderLevel(undo);
    }
    void Frames(int n) {
        // A frame is 0.1 s, so ten frames make the one second that the prompt chain waits.
        for (int i = 0; i < n; ++i) engine.Step(0.1f);
    }
    Node& Root() { return *refs.hexRoot; }
    // Row and column count from zero. The index depends on the column count of the level last
    // rendered, so call this only after a Build. It reads the state's copy of the board, where the
    // renderer leaves the node pointers.
    JSHexData& Cell(int r, int c) {
        return rig.Board().LvlDtl[static_cast<std::size_t>(GameRenderer::GetFlatIdx(r, c))];
    }
    /// Cell objects under the board root beyond the pooled ones: the reference cells.
    int ExtraCells() {
        // Pooled cells carry the same name and stay under the root even while inactive, so taking
        // off the pool's size leaves only the extra ones.
        int n = 0;
        for (const auto& c : Root().Children()) n += c->Name() == "HexOuter";
        return n - renderer->Pool(GameRenderer::PoolOuter).Size();
    }
    int ActiveOuters() {
        int n = 0;
        for (Node* o : renderer->Pool(GameRenderer::PoolOuter).Objects()) n += o->Active();
        return n;
    }

    test::StateRig rig;
    ThemeZeroSlices slices;
    Calls calls;
    BoardPorts ports;
    // Declared last and therefore destroyed first, while the state, slices and ports it was given
    // still exist.
    std::unique_ptr<GameRenderer> renderer;
};

TEST_F(GameRendererTest, InitializeTakesTheTileMetricsFromTheOuterSpriteAndFillsThePools) {
    const Rect outer = refs.cellTemplate()->Require("Outer").LocalRect();
    // The expected steps come from the shared helper, so this checks that the sprite's size
    // reaches the metrics, not the formula itself.
    const TileSteps steps = TileStepsFromOuter(outer.w, outer.h);
    EXPECT_FLOAT_EQ(metrics.BaseTileWWidth(), outer.w);
    EXPECT_FLOAT_EQ(metrics.BaseTileWXOff(), steps.xOff);
    EXPECT_FLOAT_EQ(metrics.BaseTileWYOff(), steps.yOff);
    EXPECT_FLOAT_EQ(metrics.WX2PX(), 120.0f);
    EXPECT_EQ(renderer->Pool(GameRenderer::PoolOuter).Size(), 50);
    EXPECT_EQ(renderer->Pool(GameRenderer::PoolInner).Size(), 50);
    EXPECT_EQ(renderer->Pool(GameRenderer::PoolInnerProxy).Size(), 25);
    // 50 outers, 50 inners and 25 proxies make 125 children.
    EXPECT_EQ(Root().Children().size(), 125u);
}

TEST_F(GameRendererTest, EveryPooledCellKnowsItsPartsGrownOnesToo) {
    ObjectPool& cells = renderer->Pool(GameRenderer::PoolOuter);
    for (int i = 0; i < 60; ++i) cells.Get({});  // ten more than the pool first made
    ASSERT_GT(cells.Size(), 50);
    for (Node* cell : cells.Objects()) {
        // The cached parts must be the same nodes that a search by path finds. Nodes added by
        // growth need their parts recorded as well, which is why the loop above goes past the
        // first 50.
        const CellParts& parts = renderer->Parts(*cell);
        EXPECT_EQ(parts.outer, &cell->Require(BoardArt::PartOuter));
        EXPECT_EQ(parts.highlight, &cell->Require(BoardArt::PartOuterHighlight));
        EXPECT_EQ(parts.maskTool, &cell->Require(BoardArt::PartMaskTool));
        EXPECT_EQ(parts.maskProxy, &cell->Require(BoardArt::PartMaskProxy));
    }
}

TEST_F(GameRendererTest, BuildGivesEveryFilledCellAnOuterAndATileAndEmptyPlacesNothing) {
    JSLvlData b = EmptyBoard(5, 7);
    Fill(b, 0, 0, "RGBWRG", Movable);
    Fill(b, 1, 1, "......", Movable);  // a board cell without a tile
    Fill(b, 2, 2, "BB....", Cover);    // covered and fixed
    Fill(b, 4, 6, "...W..", Movable);
    Build(b);
    // The cell with six dots counts too: it is filled, it just has no slices. That gives four
    // outers for four Fill calls.
    EXPECT_EQ(ActiveOuters(), 4);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 7; ++c) {
            const JSHexData& cell = Cell(r, c);
            // A cell that is not filled must keep a null node pointer, and the lookups rely on
            // that to tell that nothing is drawn there.
            if (cell.Outer(LH::IdxHOFill) != 1) {
                EXPECT_EQ(cell.HOGO, nullptr) << r << "," << c;
                continue;
            }
            ASSERT_NE(cell.HOGO, nullptr);
            // The tile hangs under its outer cell, so it moves with it.
            EXPECT_EQ(cell.HIGO->Parent(), cell.HOGO);
            EXPECT_TRUE(cell.HOGO->Active() && cell.HIGO->Active());
            EXPECT_EQ(
                cell.HOGO->WorldPosition(),
                CellLocalPosition(r, c, 5, 7, metrics.BaseTileWXOff(), metrics.BaseTileWYOff()));
            EXPECT_EQ(cell.HOGO->Require("Outer").sprite->color.a, 1.0f);
        }
    }
    // The full tile wears the theme's colour of each of its codes.
    const Node& tile = *Cell(0, 0).HIGO;
    // The letters R, G, B and W become the codes 1, 2, 4 and 8, so "RGBWRG" reads 1, 2, 4, 8, 1,
    // 2.
    const std::uint8_t codes[6] = {1, 2, 4, 8, 1, 2};
    for (int k = 0; k < 6; ++k) {
        const Node& s = tile.Require("Inner/Slice" + std::to_string(k + 1));
        EXPECT_TRUE(s.Active());
        EXPECT_EQ(s.sprite->color, slices.GetSliceColor(codes[k]));
    }
    // Ties one code to a fixed theme constant, as the loop above only compares the tile with the
    // same lookup the renderer was given.
    EXPECT_EQ(slices.GetSliceColor(2), ThemeZero::SliceClr2);
    EXPECT_FALSE(Cell(1, 1).HIGO->Require("Inner/Base").Active());
    EXPECT_TRUE(Cell(2, 2).HIGO->Require("Inner/Cover").Active());
    EXPECT_TRUE(Cell(2, 2).HIGO->Require("Inner/Fixed").Active());
    // Slice names count from one, so the W at string index 3 is Slice4 and its neighbour Slice3
    // stays hidden.
    EXPECT_FALSE(Cell(4, 6).HIGO->Require("Inner/Slice3").Active());
    EXPECT_TRUE(Cell(4, 6).HIGO->Require("Inner/Slice4").Active());
}

TEST_F(GameRendererTest, SetHexInnerShowsExactlyWhatTheBytesSay) {
    struct Case {
        const char* slices;
        std::uint8_t props;
        // When false, the property bits are not shown: the fourth case has the Cover bit set, yet
        // expects neither cover nor fixed mark.
        bool setProps;
        bool base, cover, fixed;
        // Expected before the alpha is applied, and not used when base is false.
        Color border;
    };
    // The border takes the colour of the first slice present. In ".GR..." that is G, although R
    // has the lower code, and in "B....W" it is B, although W has the higher one. The fixed mark
    // shows when the Movable bit is missing, so Cover alone gives both marks while Movable with
    // Cover gives only the cover.
    const Case cases[] = {
        {"......", Movable, true, false, false, false, Color{}},
        {".GR...", Movable, true, true, false, false, ThemeZero::SliceClr2},
        {"B....W", Cover, true, true, true, true, ThemeZero::SliceClr3},
        {"B....W", Cover, false, true, false, false, ThemeZero::SliceClr3},
        {".....W", Movable | Cover, true, true, true, false, ThemeZero::SliceClr4},
    };
    for (const Case& c : cases) {
        JSLvlData b = EmptyBoard(1, 1);
        Fill(b, 0, 0, c.slices, c.props);
        const std::unique_ptr<Node> tile = refs.tileTemplate();
        // A known starting colour shows that a tile without slices leaves the border untouched.
        tile->Require("Inner/SliceBorder").SetColor(Color{});
        renderer->SetHexInner(*tile, b.LvlDtl[0], c.setProps);
        EXPECT_EQ(tile->Require("Inner/Base").Active(), c.base);
        EXPECT_EQ(tile->Require("Inner/Cover").Active(), c.cover);
        EXPECT_EQ(tile->Require("Inner/Fixed").Active(), c.fixed);
        const Node& border = tile->Require("Inner/SliceBorder");
        // The border is coloured but stays hidden, so showing it later is a separate step.
        EXPECT_FALSE(border.Active());
        const Color want = c.base ? c.border.WithAlpha(0.75f) : Color{};
        EXPECT_EQ(border.sprite->color, want);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(tile->Require("Inner/Slice" + std::to_string(k + 1)).Active(),
                      c.slices[k] != '.');
    }
}

TEST_F(GameRendererTest, FittingRunsAtTheEndOfTheFrameAndFillsTheMetrics) {
    JSLvlData b = EmptyBoard(5, 4);
    Fill(b, 1, 1, "RR....", Movable);  // corners (0, 0) and (4, 3) are not on the board
    Fill(b, 3, 3, "G.....", Movable);
    Build(b);
    EXPECT_FALSE(Root().Active());
    // Neither corner of the filled range has a drawn cell, so the renderer adds one reference cell
    // at the top left and one at the bottom right to measure from.
    EXPECT_EQ(ExtraCells(), 2);
    ASSERT_NE(renderer->TileTLRef(), nullptr);
    ASSERT_NE(renderer->TileBRRef(), nullptr);
    EXPECT_TRUE(metrics.WTileXPos().empty());  // still the previous (no) level's
    // Only this call happens during the build itself. The others wait for the fit.
    EXPECT_EQ(calls.Take(), (std::vector<std::string>{"pastEnd 0"}));

    Frames(1);
    EXPECT_TRUE(Root().Active());
    EXPECT_EQ(renderer->TileTLRef(), nullptr);
    EXPECT_EQ(ExtraCells(), 0);  // the reference cells are gone
    // The comparison is on the full list, so changing the order of these steps in the renderer
    // breaks the test even if the same calls are made.
    EXPECT_EQ(calls.Take(),
              (std::vector<std::string>{"minMove", "coinShade", "coinShade", "hideOverlay 10",
                                        "resetStats 0", "clearMerge"}));
    EXPECT_FLOAT_EQ(metrics.RootScale(), 1.0f);
    // X positions run per column and Y positions per row, so a board of 5 rows and 4 columns gives
    // 4 and 5 entries.
    ASSERT_EQ(metrics.WTileXPos().size(), 4u);
    ASSERT_EQ(metrics.PTileYPos().size(), 5u);
    // Column and row centres meet the drawn cells; the box spans the whole 5 x 4 rectangle.
    const Vec3 p11 = Cell(1, 1).HOGO->WorldPosition();
    EXPECT_NEAR(metrics.WTileXPos()[1], p11.x, 1e-4f);
    EXPECT_NEAR(metrics.WTileYPos()[1], p11.y, 1e-4f);
    // One step left of column 1 is the centre of column 0, so this edge of the box runs through
    // tile centres. The top works the same way, with y growing upwards.
    EXPECT_NEAR(metrics.WBoxCL(), p11.x - metrics.WTileXOff(), 1e-4f);
    EXPECT_NEAR(metrics.WBoxCT(), p11.y + metrics.WTileYOff(), 1e-4f);
    // The outer edge lies half a tile beyond the centre line.
    EXPECT_NEAR(metrics.WBoxOL(), metrics.WBoxCL() - metrics.WTileWidth() / 2, 1e-4f);
    // Four columns have three steps between their centres.
    EXPECT_NEAR(metrics.WBoxCR() - metrics.WBoxCL(), 3 * metrics.WTileXOff(), 1e-4f);
    // The board sits in the middle of the game area between the two bars.
    const Vec2 tl = metrics.WGameAreaTL(), br = metrics.WGameAreaBR();
    EXPECT_NEAR(Root().LocalPosition().y, (tl.y + br.y) / 2, 1e-4f);
    EXPECT_GT(tl.y, br.y);
    EXPECT_LT(tl.y, world.Top);
}

TEST_F(GameRendererTest, ABoardTooWideForTheAreaIsShrunkAndItsStepsWithIt) {
    JSLvlData b = EmptyBoard(3, 12);
    Fill(b, 0, 0, "R.....", Movable);
    Fill(b, 2, 11, "R.....", Movable);
    Build(b);
    Frames(1);
    const float scale = metrics.RootScale();
    EXPECT_LT(scale, 1.0f);
    EXPECT_FLOAT_EQ(Root().LocalScale().x, scale);
    EXPECT_FLOAT_EQ(metrics.WTileXOff(), metrics.BaseTileWXOff() * scale);
    // Width is the limit here, so after shrinking the box with its outer edges fills the game area
    // from side to side.
    EXPECT_NEAR(metrics.WBoxOR() - metrics.WBoxOL(),
                metrics.WGameAreaBR().x - metrics.WGameAreaTL().x, 1e-3f);
    // A rebuild starts from scale 1 again.
    renderer->DisposeLevel();
    Build(EmptyBoard(3, 3));
    // Checked before a frame has run, so the reset belongs to the build and not to the later fit.
    EXPECT_FLOAT_EQ(metrics.RootScale(), 1.0f);
    EXPECT_FLOAT_EQ(Root().LocalScale().x, 1.0f);
}

TEST_F(GameRendererTest, DisposeReturnsEveryObjectAndARebuildReusesThemInOrder) {
    JSLvlData b = EmptyBoard(3, 3);
    Fill(b, 0, 0, "RRR...", Movable);
    Fill(b, 1, 1, "G.....", Movable);
    Build(b);
    Frames(1);
    Node* firstOuter = Cell(0, 0).HOGO;
    Node* firstInner = Cell(0, 0).HIGO;
    // The proxy is a third pooled node that copies the look and place of a cell. The source holds
    // "G.....", so only its first slice is on.
    Node& proxy = renderer->GetInnerProxy(Cell(1, 1));
    EXPECT_EQ(proxy.WorldPosition(), Cell(1, 1).HOGO->WorldPosition());
    EXPECT_TRUE(proxy.Require("Inner/Slice1").Active());
    EXPECT_FALSE(proxy.Require("Inner/Slice2").Active());
    calls.Take();

    renderer->DisposeLevel();
    EXPECT_EQ(calls.Take(), (std::vector<std::string>{"enablePlay 0", "clearTouch"}));
    for (std::string_view name :
         {GameRenderer::PoolOuter, GameRenderer::PoolInner, GameRenderer::PoolInnerProxy}) {
        ObjectPool& pool = renderer->Pool(name);
        EXPECT_EQ(pool.Head(), 0);
        for (Node* n : pool.Objects()) {
            EXPECT_FALSE(n->Active());
            // Tiles were children of their outers while in use, so disposal has to move them back
            // under the root as well as hide them.
            EXPECT_EQ(n->Parent(), &Root());
        }
    }
    Build(b);
    // With the heads back at 0 and the same board, the cells are visited in the same order and
    // receive the same nodes.
    EXPECT_EQ(Cell(0, 0).HOGO, firstOuter);
    EXPECT_EQ(Cell(0, 0).HIGO, firstInner);
}

// A cell taken from the pool is a fresh cell: the target ring a tool or a hint left on the old
// board does not come along to the next one.
TEST_F(GameRendererTest, ANewBoardStartsWithNoCellMarked) {
    JSLvlData first = EmptyBoard(3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) Fill(first, r, c, "RR....", Movable);
    Build(first);
    Frames(1);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) renderer->Parts(*Cell(r, c).HOGO).maskTool->SetActive(true);
    renderer->DisposeLevel();

    JSLvlData next = EmptyBoard(2, 4);
    // The first board marked nine cells. The pool starts again from its first node, so these four
    // cells reuse nodes that had the ring switched on.
    for (int c = 0; c < 4; ++c) Fill(next, 1, c, "G.....", Movable);
    Build(next);
    Frames(1);
    for (int c = 0; c < 4; ++c)
        EXPECT_FALSE(renderer->Parts(*Cell(1, c).HOGO).maskTool->Active()) << "cell " << c;
}

TEST_F(GameRendererTest, SixtyFilledCellsGrowEachCellPoolOnceAndTheGrowthStays) {
    JSLvlData b = EmptyBoard(10, 12);
    int filled = 0;
    // Each row of 12 has six columns where r + c is even, and ten rows make 60.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 12; ++c)
            if ((r + c) % 2 == 0) Fill(b, r, c, "R.....", Movable), ++filled;
    ASSERT_EQ(filled, 60);
    Build(b);
    EXPECT_EQ(ActiveOuters(), 60);
    // Sixty cells exceed the 50 made at the start, and the pool ends at 65 with five to spare.
    // Disposal does not shrink it, as the small board further down shows.
    EXPECT_EQ(renderer->Pool(GameRenderer::PoolOuter).Size(), 65);
    EXPECT_EQ(renderer->Pool(GameRenderer::PoolInner).Size(), 65);
    Frames(1);
    renderer->DisposeLevel();
    JSLvlData small = EmptyBoard(3, 3);
    Fill(small, 1, 1, "R.....", Movable);
    Build(small);
    EXPECT_EQ(renderer->Pool(GameRenderer::PoolOuter).Size(), 65);
    EXPECT_EQ(ActiveOuters(), 1);
}

TEST_F(GameRendererTest, CellLookupsUseTheGridOfTheLevelOnScreen) {
    JSLvlData b = EmptyBoard(5, 7);
    Fill(b, 2, 3, "R.B...", Movable);
    Build(b);
    Frames(1);
    // These are static and follow the level last rendered, so they hold this board's size only
    // after Build.
    EXPECT_EQ(GameRenderer::Rows(), 5);
    EXPECT_EQ(GameRenderer::Cols(), 7);
    // Row 2 times 7 columns plus 3 is 17.
    EXPECT_EQ(GameRenderer::GetFlatIdx(2, 3), 17);
    // The lookups by tile count rows and columns from one, unlike GetFlatIdx, so (3, 4) is the
    // cell filled at (2, 3).
    EXPECT_EQ(renderer->GetSliceMask(3, 4), 5);
    EXPECT_EQ(renderer->GetSliceMask(1, 1), 0);
    const Vec3 w = renderer->GetTileWPos(3, 4);
    EXPECT_EQ(w, Cell(2, 3).HOGO->WorldPosition());
    const Vec3 p = renderer->GetTilePPos(3, 4);
    EXPECT_EQ(p, metrics.World2Screen(w.x, w.y));
    // The metrics arrays count from zero, so column 4 is entry 3.
    EXPECT_NEAR(p.x, metrics.PTileXPos()[3], 1e-2f);
    EXPECT_EQ(renderer->GetTilePPos(1, 1), DefaultVect3);  // no drawn hexagon there
    EXPECT_EQ(renderer->GetTileWPos(1, 1), DefaultVect3);
    EXPECT_EQ(renderer->GetTileWPos(6, 1), DefaultVect3);  // outside the grid
}

TEST_F(GameRendererTest, PromptChainRunsOneSecondAfterEachBuildAndStopsAtTheFirstLink) {
    struct Case {
        const char* what;
        int level;
        EnumAdsConsent consent;
        bool giftDue;
        int ratingDownCntr;
        std::vector<std::string> calls;
    };
    // The links run in the order consent, gift, rating, hints. Consent is asked only while it is
    // unknown and from level 10 on, so level 9 passes on to the gift. A gift that is due ends the
    // chain; otherwise a rating counter of 0 opens the rating prompt, and a counter of 3 lets the
    // hints and tools through.
    const Case cases[] = {
        {"consent first", 10, EnumAdsConsent::Unknown, true, 0, {"consent"}},
        {"no consent below 10", 9, EnumAdsConsent::Unknown, true, 0, {"gift?"}},
        {"gift", 12, EnumAdsConsent::Personalised, true, 0, {"gift?"}},
        {"rating", 12, EnumAdsConsent::Personalised, false, 0, {"gift?", "rating"}},
        {"hints and tools",
         12,
         EnumAdsConsent::NonPersonalised,
         false,
         3,
         {"gift?", "helpers 12", "highlight", "balloon 1 12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameStateData& d = rig.Data();
        d.CurrLevel = c.level;
        d.AdsConsent = c.consent;
        // Set again for each case, because the rating case raises it to 2.
        d.RatingAttempts = 1;
        d.RatingDownCntr = c.ratingDownCntr;
        calls.giftDue = c.giftDue;
        // On the first pass no level has been built yet, so disposal also has to cope with an
        // empty board scene.
        renderer->DisposeLevel();
        JSLvlData b = EmptyBoard(3, 3);
        Fill(b, 1, 1, "R.....", Movable);
        Build(b);
        Frames(9);  // 0.9 s
        // Drops the entries from the build and the fit, so what follows can only come from the
        // chain.
        calls.Take();
        // Eleven frames, 1.1 s in total, pass the one-second mark with a margin instead of landing
        // exactly on it.
        Frames(2);
        EXPECT_EQ(calls.Take(), c.calls);
        Frames(20);
        EXPECT_TRUE(calls.Take().empty());  // once per build
        const bool rated = c.calls.back() == "rating";
        EXPECT_EQ(d.RatingAttempts, rated ? 2 : 1);  // a rating prompt spaces the next one
    }
}

TEST_F(GameRendererTest, APastTheEndBoardKeepsItsOverlayHidesTheMergesAndOffersNoGift) {
    GameStateData& d = rig.Data();
    // Level 501 comes right after the last finished level, 500, which is what makes this board
    // past the end.
    d.IsLastLvlComplete = true;
    d.PrevLastLvlNo = 500;
    d.CurrLevel = 501;
    d.AdsConsent = EnumAdsConsent::Personalised;
    // A counter above 0 keeps the rating prompt out of the way, so the chain can run through to
    // the tools.
    d.RatingDownCntr = 5;
    calls.giftDue = true;
    JSLvlData b = EmptyBoard(3, 3);
    Fill(b, 1, 1, "R.....", Movable);
    Build(b);
    // Read before a frame has run: the merges text is made transparent during the build.
    EXPECT_EQ(refs.textMergesMat->MainColor().a, 0.0f);
    Frames(11);
    const std::vector<std::string> got = calls.Take();
    EXPECT_EQ(got.front(), "pastEnd 1");
    EXPECT_EQ(std::count(got.begin(), got.end(), "hideOverlay 10"), 0);
    // The gift is marked as due, so a missing entry means the prompt was not even asked.
    EXPECT_EQ(std::count(got.begin(), got.end(), "gift?"), 0);
    EXPECT_EQ(got.back(), "balloon 1 501");
    d.IsLastLvlComplete = false;
    // With the flag cleared, a reload must make the merges text visible again.
    renderer->ReloadLevel(false);
    EXPECT_EQ(refs.textMergesMat->MainColor().a, 1.0f);
}

TEST_F(GameRendererTest, ARestartReportsTheLevelEndAndStartAndAnUndoNeither) {
    calls.ready = true;
    rig.Data().CurrLevel = 7;
    JSLvlData b = EmptyBoard(3, 3);
    Fill(b, 1, 1, "R.....", Movable);
    Build(b);
    Frames(1);
    // Drops the first build's own start entry, so only the reloads are compared.
    calls.Take();
    // Calling this empties the log as a side effect, since it goes through Take. The rfind calls
    // with position 0 test for a prefix, and entries that do not begin with start, end or hide are
    // left out.
    auto reports = [&] {
        std::vector<std::string> r;
        for (const std::string& s : calls.Take())
            if (s.rfind("start", 0) == 0 || s.rfind("end", 0) == 0 || s.rfind("hide", 0) == 0)
                r.push_back(s);
        return r;
    };
    renderer->ReloadLevel(false);
    Frames(1);
    // The old level ends as not solved, "end 7 0", before the new start is logged.
    EXPECT_EQ(reports(), (std::vector<std::string>{"end 7 0", "hideOverlay 10", "start 7"}));
    renderer->ReloadLevel(true);
    EXPECT_TRUE(renderer->IsUndo());
    // The undo mark lasts until the fit at the end of the frame has used it: that is where the
    // second overlay flag turns to 1.
    Frames(1);
    EXPECT_FALSE(renderer->IsUndo());
    EXPECT_EQ(reports(), (std::vector<std::string>{"hideOverlay 11"}));
}

TEST_F(GameRendererTest, TwoBuildsInOneFrameFitOnceAndLeaveNoReferenceCells) {
    JSLvlData b = EmptyBoard(3, 3);
    Fill(b, 1, 1, "R.....", Movable);
    Build(b);
    // The first build's fit is still pending at this point, and its reference cells must go along
    // with the level.
    renderer->DisposeLevel();
    Build(b);
    calls.Take();
    Frames(1);
    const std::vector<std::string> got = calls.Take();
    // The fit calls this once per run, so a count of 1 shows that the two requests ended in a
    // single fit.
    EXPECT_EQ(std::count(got.begin(), got.end(), "minMove"), 1);
    EXPECT_EQ(ExtraCells(), 0);
    EXPECT_TRUE(Root().Active());
}

}  // namespace
}  // namespace qv
