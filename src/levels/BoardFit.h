#pragma once
// Where cells go under the board root, and how the board is fitted into the game area.
// Pure arithmetic: the scene supplies what it measured, these functions decide.

#include <functional>

#include "engine/Vec.h"
#include "levels/GameMetrics.h"
#include "levels/LetterBox.h"

namespace qv {

/// Tile size and steps at scale 1, from the bounds of the cell's hexagon outline.
struct TileSteps {
    static constexpr float gapScaled = 0.125f;  ///< neighbouring hexagons are one gap apart
    float width = 0;
    float height = 0;
    float edge = 0;
    float xOff = 0;  ///< one grid column
    float yOff = 0;  ///< one grid row (half a hexagon plus half a gap)
};
TileSteps TileStepsFromOuter(float outerWidth, float outerHeight);

/// Cell (r, c) under the board root at scale 1; the grid is centred on the root.
Vec3 CellLocalPosition(int row, int col, int rows, int cols, float xOff, float yOff);

/// A drawn hexagon's centre and half extents, world units.
struct CellBounds {
    float cx = 0;
    float cy = 0;
    float halfW = 0;
    float halfH = 0;
};

/// The two reference cells (row 0 column 0, last row last column) as measured in the scene
/// once the board root stands at `rootPos` with uniform `scale`.
using MeasureReferenceCells =
    std::function<void(Vec3 rootPos, float scale, CellBounds& topLeft, CellBounds& bottomRight)>;

struct BoardFitResult {
    Vec2 gameAreaTL;
    Vec2 gameAreaBR;
    Vec3 rootPos;
    float scale = 1;  ///< below 1 when the board had to shrink; a board that fits is never enlarged
    float left = 0, right = 0, top = 0, bottom = 0;
    CellBounds topLeft;
    CellBounds bottomRight;
};

/// Fits the board between the world y of the top bar's bottom edge (`barBottom`) and the bottom
/// bar's top edge, `topRoom` world units under the top bar left free (a caption's band). The side
/// margins follow the top bar alone.
BoardFitResult FitBoard(const ScreenWMetrics& world, float barBottom, float areaBottom,
                        const MeasureReferenceCells& measure, float topRoom = 0);

/// Stores a fitting in the metrics: game area, root scale, boxes and row and column centres.
void ApplyBoardFit(const BoardFitResult& fit, int rows, int cols, GameMetrics& metrics);

}  // namespace qv
