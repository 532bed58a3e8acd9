/*
 * Works out the spacing of the hexagon grid and shrinks a board that is too large for its area.
 * FitBoard places the root, has the caller measure the two corner cells there, and measures again
 * if it had to change the scale. ApplyBoardFit then writes that result into the metrics, whose
 * tile steps and view must already be set.
 */
#include "levels/BoardFit.h"

#include <algorithm>
#include <vector>

namespace qv {

TileSteps TileStepsFromOuter(float outerWidth, float outerHeight) {
    TileSteps s;
    s.width = outerWidth;
    s.height = outerHeight;
    s.edge = outerWidth * 0.5f;
    // The gap lies across the slanted sides, so its horizontal share is cos 30°. An outer width of
    // 2 gives an edge of 1 and a column step of about 1.608.
    s.xOff = 1.5f * s.edge + 0.8660254f * TileSteps::gapScaled;
    s.yOff = outerHeight * 0.5f + 0.5f * TileSteps::gapScaled;
    return s;
}

// With 4 columns, column 0 lands at -1.5 xOff and column 3 at +1.5 xOff. y falls as the row grows,
// so row 0 is on top.
Vec3 CellLocalPosition(int row, int col, int rows, int cols, float xOff, float yOff) {
    return {(static_cast<float>(col) - static_cast<float>(cols - 1) / 2.0f) * xOff,
            (static_cast<float>(rows - 1) / 2.0f - static_cast<float>(row)) * yOff, 1.0f};
}

namespace {

void Measure(const MeasureReferenceCells& measure, BoardFitResult& fit) {
    measure(fit.rootPos, fit.scale, fit.topLeft, fit.bottomRight);
    fit.left = fit.topLeft.cx - fit.topLeft.halfW;
    fit.top = fit.topLeft.cy + fit.topLeft.halfH;
    fit.right = fit.bottomRight.cx + fit.bottomRight.halfW;
    fit.bottom = fit.bottomRight.cy - fit.bottomRight.halfH;
}

}  // namespace

BoardFitResult FitBoard(const ScreenWMetrics& world, float barBottom, float areaBottom,
                        const MeasureReferenceCells& measure, float topRoom) {
    BoardFitResult fit;
    const float margin = (world.Top - barBottom) * 50.0f / 200.0f;
    const float areaTop = barBottom - topRoom;
    fit.gameAreaTL = {world.Left + margin, areaTop};
    fit.gameAreaBR = {world.Right - margin, areaBottom};
    const float availW = (world.Right - margin) - (world.Left + margin);
    const float availH = areaTop - areaBottom;
    fit.rootPos = {(world.Left + margin) + availW / 2.0f, areaTop - (areaTop - areaBottom) / 2.0f,
                   1.0f};
    Measure(measure, fit);
    const float boardW = fit.right - fit.left;
    const float boardH = fit.top - fit.bottom;
    // Measured at scale 1 so far. A board 10 by 10 in an area 8 by 9 gets min(0.8, 0.9) = 0.8, and
    // the second measurement makes the stored edges and centres match the shrunk board.
    if (boardW > availW || boardH > availH) {
        fit.scale = std::min(availW / boardW, availH / boardH);
        Measure(measure, fit);
    }
    return fit;
}

void ApplyBoardFit(const BoardFitResult& fit, int rows, int cols, GameMetrics& metrics) {
    metrics.InitGameArea(fit.gameAreaTL, fit.gameAreaBR);
    // Must precede the centre loops: WTileXOff and WTileYOff multiply by this scale.
    metrics.SetRootScale(fit.scale);
    metrics.InitBoxMetrics(fit.left, fit.right, fit.top, fit.bottom, fit.topLeft.cx,
                           fit.bottomRight.cx, fit.topLeft.cy, fit.bottomRight.cy);
    // A negative count is raised to 0 first, since cast to size_t it would ask for a huge vector.
    std::vector<float> xs(static_cast<std::size_t>(std::max(cols, 0)));
    std::vector<float> ys(static_cast<std::size_t>(std::max(rows, 0)));
    for (std::size_t c = 0; c < xs.size(); ++c)
        xs[c] = fit.topLeft.cx + static_cast<float>(c) * metrics.WTileXOff();
    for (std::size_t r = 0; r < ys.size(); ++r)
        ys[r] = fit.topLeft.cy - static_cast<float>(r) * metrics.WTileYOff();
    metrics.InitTilePos(xs, ys);
}

}  // namespace qv
