/*
 * Holds the board's measurements so that readers need not measure the scene again. Tile sizes are
 * kept at scale 1 and multiplied by the root scale on reading, while boxes, centres and the game
 * area are stored already fitted, in both units. The order of calls is SetView, InitTileMetrics,
 * then the fitting's values. Changing one of the inputs does not refresh what was stored from it
 * earlier.
 */
#pragma once
// Metrics of the fitted board: tile size and steps, bounding boxes, the game area, the centre
// of every row and column, and the world <-> pixel conversions. "W" values are world units,
// "P" values screen pixels. Recomputed at every level build and fitting; read by everything else.

#include <vector>

#include "engine/OrthoCamera.h"
#include "engine/Vec.h"
#include "levels/LetterBox.h"

namespace qv {

class GameMetrics {
  public:
    /// The visible world and the camera the conversions go through (set at start-up).
    void SetView(const ScreenWMetrics& world, const OrthoCamera& camera);

    // Takes sizes at scale 1, resets the root scale to 1 and derives the unit ratios from the
    // current view, so it must run before a fitting sets its scale.
    void InitTileMetrics(float TileWWidth, float TileWHeight, float TileWEdge, float TileWXOff,
                         float TileWYOff, float InnerScale);
    // Acts at once on the scaled tile getters, but leaves the stored boxes and centres alone;
    // those have to be supplied anew for the new scale.
    void SetRootScale(float Scale) { rootScale_ = Scale; }
    // The first four values are the board's outer edges, the last four the centres of its
    // outermost columns and rows, each in the order left, right, top, bottom.
    void InitBoxMetrics(float BoxWOL, float BoxWOR, float BoxWOT, float BoxWOB, float BoxWCL,
                        float BoxWCR, float BoxWCT, float BoxWCB);
    // Replaces both lists and rebuilds their pixel versions; index 0 is the left column or the top
    // row.
    void InitTilePos(const std::vector<float>& TileWXPos, const std::vector<float>& TileWYPos);
    void InitGameArea(Vec2 WTopLeft, Vec2 WBottomRight);

    /// Pixel x, pixel y and 1.
    Vec3 World2Screen(float X, float Y) const;
    Vec3 Screen2World(float X, float Y) const;
    Vec3 Screen2World(Vec3 Vect) const { return Screen2World(Vect.x, Vect.y); }

    float RootScale() const { return rootScale_; }
    float WX2PX() const { return wx2px_; }
    float WY2PY() const { return wy2py_; }
    float PX2WX() const { return px2wx_; }
    float PY2WY() const { return py2wy_; }
    float InnerScale() const { return innerScale_; }

    // Base tile values at scale 1.
    float BaseTileWWidth() const { return tileWWidth_; }
    float BaseTileWHeight() const { return tileWHeight_; }
    float BaseTileWEdge() const { return tileWEdge_; }
    float BaseTileWXOff() const { return tileWXOff_; }
    float BaseTileWYOff() const { return tileWYOff_; }

    // Scaled by the board root.
    float WTileWidth() const { return tileWWidth_ * rootScale_; }
    float WTileHeight() const { return tileWHeight_ * rootScale_; }
    float WTileEdge() const { return tileWEdge_ * rootScale_; }
    float WTileXOff() const { return tileWXOff_ * rootScale_; }
    float WTileYOff() const { return tileWYOff_ * rootScale_; }
    // Pixel lengths use the ratio of their own axis: a tile 1.5 units wide at root scale 0.8 and
    // 120 pixels per unit measures 144 pixels.
    float PTileWidth() const { return WTileWidth() * wx2px_; }
    float PTileEdge() const { return WTileEdge() * wx2px_; }
    float PTileXOff() const { return WTileXOff() * wx2px_; }
    float PTileHeight() const { return WTileHeight() * wy2py_; }
    float PTileYOff() const { return WTileYOff() * wy2py_; }

    float WBoxOL() const { return boxW_.ol; }
    float WBoxOR() const { return boxW_.orr; }
    float WBoxOT() const { return boxW_.ot; }
    float WBoxOB() const { return boxW_.ob; }
    float WBoxCL() const { return boxW_.cl; }
    float WBoxCR() const { return boxW_.cr; }
    float WBoxCT() const { return boxW_.ct; }
    float WBoxCB() const { return boxW_.cb; }
    float PBoxOL() const { return boxP_.ol; }
    float PBoxOR() const { return boxP_.orr; }
    float PBoxOT() const { return boxP_.ot; }
    float PBoxOB() const { return boxP_.ob; }
    float PBoxCL() const { return boxP_.cl; }
    float PBoxCR() const { return boxP_.cr; }
    float PBoxCT() const { return boxP_.ct; }
    float PBoxCB() const { return boxP_.cb; }
    // Spans centre to centre, so it is one tile width less than the outer box: 7 columns give 6
    // column steps.
    float WBoxCW() const { return boxW_.cr - boxW_.cl; }
    float WBoxCH() const { return boxW_.ct - boxW_.cb; }
    float PBoxCW() const { return boxP_.cr - boxP_.cl; }
    float PBoxCH() const { return boxP_.ct - boxP_.cb; }

    // These return references to the stored lists; the next InitTilePos changes their contents and
    // may invalidate iterators into them.
    const std::vector<float>& WTileXPos() const { return tileWXPos_; }
    const std::vector<float>& WTileYPos() const { return tileWYPos_; }
    const std::vector<float>& PTileXPos() const { return tilePXPos_; }
    const std::vector<float>& PTileYPos() const { return tilePYPos_; }

    Vec2 WGameAreaTL() const { return gameAreaWTL_; }
    Vec2 WGameAreaBR() const { return gameAreaWBR_; }
    Vec2 PGameAreaTL() const { return gameAreaPTL_; }
    Vec2 PGameAreaBR() const { return gameAreaPBR_; }

    const ScreenWMetrics& World() const { return world_; }
    const OrthoCamera& Camera() const { return camera_; }

  private:
    // Filled by position in InitBoxMetrics, so the order of the fields matters. `or` is an
    // operator word in C++ and cannot name a field, hence `orr`.
    struct Box {
        float ol = 0, orr = 0, ot = 0, ob = 0, cl = 0, cr = 0, ct = 0, cb = 0;
    };

    ScreenWMetrics world_;
    OrthoCamera camera_;
    float rootScale_ = 1;
    // Zero until InitTileMetrics runs, which makes pixel tile sizes zero as well.
    float wx2px_ = 0, wy2py_ = 0, px2wx_ = 0, py2wy_ = 0;
    float tileWWidth_ = 0, tileWHeight_ = 0, tileWEdge_ = 0, tileWXOff_ = 0, tileWYOff_ = 0;
    float innerScale_ = 0;  // kept for the record; nothing reads it
    Box boxW_, boxP_;
    std::vector<float> tileWXPos_, tileWYPos_, tilePXPos_, tilePYPos_;
    Vec2 gameAreaWTL_, gameAreaWBR_, gameAreaPTL_, gameAreaPBR_;
};

}  // namespace qv
