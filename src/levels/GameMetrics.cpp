/*
 * Stores the board's measures in world units and derives their pixel twins through the stored
 * camera. SetView has to come first, because the ratios and conversions here read the world size
 * and camera it copies. Pixel values are computed when an Init method runs, so a later SetView
 * leaves them as they were until those methods run again.
 */
#include "levels/GameMetrics.h"

namespace qv {

void GameMetrics::SetView(const ScreenWMetrics& world, const OrthoCamera& camera) {
    world_ = world;
    camera_ = camera;
}

void GameMetrics::InitTileMetrics(float TileWWidth, float TileWHeight, float TileWEdge,
                                  float TileWXOff, float TileWYOff, float InnerScale) {
    // A new tile size starts unscaled; the fitting sets the root scale afterwards.
    rootScale_ = 1;
    const float w = static_cast<float>(camera_.screenW);
    const float h = static_cast<float>(camera_.screenH);
    // A world 9 units wide on a 1080 pixel screen gives 120 pixels per unit. World and screen
    // sizes must not be zero, as both serve as divisors.
    wx2px_ = w / world_.Width;
    wy2py_ = h / world_.Height;
    px2wx_ = world_.Width / w;
    py2wy_ = world_.Height / h;
    tileWWidth_ = TileWWidth;
    tileWHeight_ = TileWHeight;
    tileWEdge_ = TileWEdge;
    tileWXOff_ = TileWXOff;
    tileWYOff_ = TileWYOff;
    innerScale_ = InnerScale;
}

void GameMetrics::InitBoxMetrics(float BoxWOL, float BoxWOR, float BoxWOT, float BoxWOB,
                                 float BoxWCL, float BoxWCR, float BoxWCT, float BoxWCB) {
    boxW_ = {BoxWOL, BoxWOR, BoxWOT, BoxWOB, BoxWCL, BoxWCR, BoxWCT, BoxWCB};
    const Vec3 outerTL = World2Screen(BoxWOL, BoxWOT);
    const Vec3 outerBR = World2Screen(BoxWOR, BoxWOB);
    const Vec3 centreTL = World2Screen(BoxWCL, BoxWCT);
    const Vec3 centreBR = World2Screen(BoxWCR, BoxWCB);
    boxP_ = {outerTL.x,  outerBR.x,  outerTL.y,  outerBR.y,
             centreTL.x, centreBR.x, centreTL.y, centreBR.y};
}

void GameMetrics::InitTilePos(const std::vector<float>& TileWXPos,
                              const std::vector<float>& TileWYPos) {
    tileWXPos_ = TileWXPos;
    tileWYPos_ = TileWYPos;
    tilePXPos_.clear();
    tilePYPos_.clear();
    // Each axis is converted alone; the 1 merely fills the other coordinate, whose result is
    // dropped.
    for (float x : tileWXPos_) tilePXPos_.push_back(World2Screen(x, 1).x);
    for (float y : tileWYPos_) tilePYPos_.push_back(World2Screen(1, y).y);
}

void GameMetrics::InitGameArea(Vec2 WTopLeft, Vec2 WBottomRight) {
    gameAreaWTL_ = WTopLeft;
    gameAreaWBR_ = WBottomRight;
    const Vec3 tl = World2Screen(WTopLeft.x, WTopLeft.y);
    const Vec3 br = World2Screen(WBottomRight.x, WBottomRight.y);
    gameAreaPTL_ = {tl.x, tl.y};
    gameAreaPBR_ = {br.x, br.y};
}

Vec3 GameMetrics::World2Screen(float X, float Y) const {
    // The viewport runs in fractions of the screen: 0.5 on a 1080 pixel wide screen becomes pixel
    // 540.
    const Vec2 v = camera_.WorldToViewport({X, Y, 1});
    return {v.x * static_cast<float>(camera_.screenW), v.y * static_cast<float>(camera_.screenH),
            1};
}

Vec3 GameMetrics::Screen2World(float X, float Y) const {
    return camera_.ScreenToWorld({X, Y, 1});
}

}  // namespace qv
