#include <gtest/gtest.h>

#include <cmath>

#include "levels/BoardFit.h"
#include "levels/GameMetrics.h"
#include "levels/LetterBox.h"

namespace qv {
namespace {

struct LetterBoxCase {
    int w, h;
    float ortho, width, height;
};

class LetterBoxTest : public ::testing::TestWithParam<LetterBoxCase> {};

TEST_P(LetterBoxTest, VisibleWorldIsAtLeastNineBySixteen) {
    const LetterBoxCase& c = GetParam();
    LetterBox box;
    ScreenWMetrics world;
    box.ComputeLetterBox(c.w, c.h, world);
    EXPECT_FLOAT_EQ(box.orthoSize, c.ortho);
    EXPECT_FLOAT_EQ(world.Width, c.width);
    EXPECT_FLOAT_EQ(world.Height, c.height);
    EXPECT_FLOAT_EQ(world.Left, -c.width / 2);
    EXPECT_FLOAT_EQ(world.Top, c.height / 2);
    EXPECT_FLOAT_EQ(world.Bottom, -c.height / 2);
    OrthoCamera cam;
    box.SetCameraOrtho(cam);
    EXPECT_FLOAT_EQ(cam.orthoSize, c.ortho);
}

INSTANTIATE_TEST_SUITE_P(Screens, LetterBoxTest,
                         ::testing::Values(LetterBoxCase{1080, 1920, 8.0f, 9.0f, 16.0f},
                                           LetterBoxCase{1080, 2340, 9.75f, 9.0f, 19.5f},
                                           LetterBoxCase{1536, 2048, 8.0f, 12.0f, 16.0f}));

// A 1080 x 1920 screen with the camera set as at start-up.
struct PhoneView {
    ScreenWMetrics world;
    OrthoCamera cam;
    GameMetrics metrics;
    TileSteps steps = TileStepsFromOuter(1.0f, 0.8660254f);

    PhoneView() {
        LetterBox box;
        box.ComputeLetterBox(1080, 1920, world);
        box.SetCameraOrtho(cam);
        metrics.SetView(world, cam);
        metrics.InitTileMetrics(steps.width, steps.height, steps.edge, steps.xOff, steps.yOff,
                                0.65f);
    }
};

TEST(GameMetricsTest, ConversionsOnAPhoneScreen) {
    PhoneView v;
    EXPECT_FLOAT_EQ(v.metrics.WX2PX(), 120.0f);
    EXPECT_FLOAT_EQ(v.metrics.WY2PY(), 120.0f);
    EXPECT_FLOAT_EQ(v.metrics.PX2WX(), 1.0f / 120.0f);
    const Vec3 centre = v.metrics.World2Screen(0, 0);
    EXPECT_FLOAT_EQ(centre.x, 540.0f);
    EXPECT_FLOAT_EQ(centre.y, 960.0f);
    EXPECT_FLOAT_EQ(centre.z, 1.0f);
    const Vec3 topRight = v.metrics.World2Screen(4.5f, 8.0f);
    EXPECT_FLOAT_EQ(topRight.x, 1080.0f);
    EXPECT_FLOAT_EQ(topRight.y, 1920.0f);
    const Vec3 back = v.metrics.Screen2World(Vec3{topRight.x, topRight.y, 123.0f});
    EXPECT_FLOAT_EQ(back.x, 4.5f);
    EXPECT_FLOAT_EQ(back.y, 8.0f);
}

TEST(GameMetricsTest, TileStepsLeaveOneGapBetweenNeighbours) {
    // A regular flat-topped hexagon of edge 1: width 2, height sqrt(3).
    const float height = std::sqrt(3.0f);
    const TileSteps s = TileStepsFromOuter(2.0f, height);
    EXPECT_FLOAT_EQ(s.edge, 1.0f);
    // The cell straight below is two rows down: its top side lies one gap under this bottom side.
    EXPECT_NEAR(2 * s.yOff - height, TileSteps::gapScaled, 1e-5f);
    // A diagonal neighbour (one row, one column) faces a slanted side; the distance between the
    // centres along that side's normal is the apothem twice plus the gap.
    const float normalX = std::sqrt(3.0f) / 2, normalY = 0.5f;
    EXPECT_NEAR(s.xOff * normalX + s.yOff * normalY - height, TileSteps::gapScaled, 1e-5f);
}

TEST(CellPlacementTest, GridIsCentredOnTheRoot) {
    const float x = 1.25f, y = 0.5f;
    EXPECT_FLOAT_EQ(CellLocalPosition(0, 0, 5, 3, x, y).x, -x);
    EXPECT_FLOAT_EQ(CellLocalPosition(0, 1, 5, 3, x, y).x, 0.0f);
    EXPECT_FLOAT_EQ(CellLocalPosition(0, 2, 5, 3, x, y).x, x);
    EXPECT_FLOAT_EQ(CellLocalPosition(0, 0, 5, 3, x, y).y, 2 * y);
    EXPECT_FLOAT_EQ(CellLocalPosition(2, 0, 5, 3, x, y).y, 0.0f);
    EXPECT_FLOAT_EQ(CellLocalPosition(4, 0, 5, 3, x, y).y, -2 * y);
    EXPECT_FLOAT_EQ(CellLocalPosition(4, 0, 5, 3, x, y).z, 1.0f);
}

// Measures the reference cells the way the scene would: local position scaled about the root.
MeasureReferenceCells SceneMeasure(const TileSteps& steps, int rows, int cols) {
    return [=](Vec3 root, float scale, CellBounds& tl, CellBounds& br) {
        auto bounds = [&](int r, int c) {
            const Vec3 p = CellLocalPosition(r, c, rows, cols, steps.xOff, steps.yOff);
            return CellBounds{root.x + p.x * scale, root.y + p.y * scale, steps.width / 2 * scale,
                              steps.height / 2 * scale};
        };
        tl = bounds(0, 0);
        br = bounds(rows - 1, cols - 1);
    };
}

TEST(BoardFitTest, BoardThatFitsKeepsScaleOneAndFillsTheMetrics) {
    PhoneView v;
    // Top bar's bottom edge at world y 6, bottom bar's top edge at -6: margin (8-6)/4 = 0.5.
    const BoardFitResult fit = FitBoard(v.world, 6.0f, -6.0f, SceneMeasure(v.steps, 5, 3));
    EXPECT_FLOAT_EQ(fit.scale, 1.0f);
    EXPECT_FLOAT_EQ(fit.gameAreaTL.x, -4.0f);
    EXPECT_FLOAT_EQ(fit.gameAreaTL.y, 6.0f);
    EXPECT_FLOAT_EQ(fit.gameAreaBR.x, 4.0f);
    EXPECT_FLOAT_EQ(fit.gameAreaBR.y, -6.0f);
    EXPECT_FLOAT_EQ(fit.rootPos.x, 0.0f);
    EXPECT_FLOAT_EQ(fit.rootPos.y, 0.0f);

    ApplyBoardFit(fit, 5, 3, v.metrics);
    EXPECT_FLOAT_EQ(v.metrics.RootScale(), 1.0f);
    ASSERT_EQ(v.metrics.WTileXPos().size(), 3u);
    ASSERT_EQ(v.metrics.WTileYPos().size(), 5u);
    EXPECT_FLOAT_EQ(v.metrics.WTileXPos()[1], 0.0f);
    EXPECT_FLOAT_EQ(v.metrics.WTileYPos()[4], -2 * v.steps.yOff);
    EXPECT_FLOAT_EQ(v.metrics.PTileXPos()[1], 540.0f);
    EXPECT_FLOAT_EQ(v.metrics.WBoxCW(), 2 * v.steps.xOff);
    EXPECT_FLOAT_EQ(v.metrics.WBoxOL(), -v.steps.xOff - 0.5f);
    EXPECT_FLOAT_EQ(v.metrics.PBoxOL(), (4.5f - v.steps.xOff - 0.5f) * 120.0f);
    EXPECT_FLOAT_EQ(v.metrics.PGameAreaTL().y, (8.0f + 6.0f) * 120.0f);
}

// A caption's band under the top bar moves the board's top down; the side margins still follow
// the bar, so a board that fits the narrower height keeps its width.
TEST(BoardFitTest, ACaptionBandLowersTheTopAndKeepsTheSideMargins) {
    PhoneView v;
    const BoardFitResult fit = FitBoard(v.world, 6.0f, -6.0f, SceneMeasure(v.steps, 5, 3), 2.0f);
    EXPECT_FLOAT_EQ(fit.scale, 1.0f);
    EXPECT_FLOAT_EQ(fit.gameAreaTL.x, -4.0f);
    EXPECT_FLOAT_EQ(fit.gameAreaTL.y, 4.0f);
    EXPECT_FLOAT_EQ(fit.rootPos.y, -1.0f);
    EXPECT_LE(fit.top, 4.0f);
}

TEST(BoardFitTest, BoardTwiceTooWideShrinksToHalf) {
    PhoneView v;
    // Game area 8 wide (margin 0.5); a tile that makes the 3-column board 16 wide.
    TileSteps steps = v.steps;
    steps.width = 4.0f;
    steps.xOff = 6.0f;  // board: 2 steps + one width = 16
    steps.height = 1.0f;
    steps.yOff = 0.5f;
    v.metrics.InitTileMetrics(steps.width, steps.height, steps.width / 2, steps.xOff, steps.yOff,
                              0.65f);
    const BoardFitResult fit = FitBoard(v.world, 6.0f, -6.0f, SceneMeasure(steps, 3, 3));
    EXPECT_FLOAT_EQ(fit.scale, 0.5f);
    EXPECT_FLOAT_EQ(fit.right - fit.left, 8.0f);  // measured again after scaling

    ApplyBoardFit(fit, 3, 3, v.metrics);
    EXPECT_FLOAT_EQ(v.metrics.WTileXOff(), 3.0f);
    EXPECT_FLOAT_EQ(v.metrics.BaseTileWXOff(), 6.0f);
    EXPECT_FLOAT_EQ(v.metrics.PTileXOff(), 3.0f * 120.0f);
    EXPECT_FLOAT_EQ(v.metrics.WTileXPos()[2] - v.metrics.WTileXPos()[0], 6.0f);
}

}  // namespace
}  // namespace qv
