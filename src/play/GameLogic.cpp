/*
 * Runs play on the board: turns touches into taps, lane slides and tool uses, and animates how
 * they end. Update drives it; a running animation or merge has the frame to itself, and new
 * touches are handled when neither is going on. A touch passes through TouchBegin, TouchMove and
 * TouchEnd, which share the tapped cell, the lane and the wrap points through the static
 * TouchInfo. A slide drags two copies of the lane, snaps them to the grid, and WrapLevelData
 * writes the shift into the record. Tools change the record first and animate a copy of the old
 * tile afterwards.
 */
#include "play/GameLogic.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/scene/ParticleEffect.h"
#include "levels/LevelHelper.h"
#include "rules/BoardSides.h"
#include "rules/ToolRules.h"
#include "rules/TouchInfo.h"
#include "scene/ButtonHelper.h"

namespace qv {
namespace {

using LH = LevelHelper;
using TI = TouchInfo;

// Start value of the nearest-cell search in TouchBegin; if it is still there afterwards, none of
// the candidates was a cell of the board.
constexpr float NoDistance = 9999.0f;

Vec3 Lerp(Vec3 a, Vec3 b, float u) {
    return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, a.z + (b.z - a.z) * u};
}

/// The axis that owns sector s = ceil(angle / 60): each axis owns the two sectors centred on
/// its directions. s = 0 (exactly 0 degrees) is 360 degrees, the upper end of sector 6.
int AxisOfSector(int s) {
    switch (s) {
        case 1:
        case 4:
            return LaneAxisRisingRight;
        case 2:
        case 5:
            return LaneAxisVertical;
        default:
            return LaneAxisRisingLeft;  // 0, 3, 6
    }
}

float LaneBarAngle(int axis) {
    return axis == LaneAxisVertical ? 90.0f : axis == LaneAxisRisingRight ? 30.0f : 150.0f;
}

}  // namespace

// Keeps the addresses of coins, panelTool and colors, so these three must outlive the returned
// refs.
ToolRefs MakeToolRefs(const ToolArtRefs& art, CoinsHelper& coins, PanelTool& panelTool,
                      const SliceColorSource& colors) {
    ToolRefs t;
    t.coins = &coins;
    t.panelTool = &panelTool;
    t.colors = &colors;
    t.particleToolStar = art.particleToolStar;
    t.toolRevealCurve = art.toolRevealCurve;
    t.toolRotateCurve = art.toolRotateCurve;
    t.toolPaintCurve = art.toolPaintCurve;
    return t;
}

GameLogic::GameLogic(Engine& engine, GameState& state, GameMetrics& metrics, GameRenderer& renderer,
                     MergeHelper& merges, LaneRefs lane, PlayPorts ports, ToolRefs tools)
    : engine_(engine),
      state_(state),
      metrics_(metrics),
      renderer_(renderer),
      merges_(merges),
      lane_(lane),
      ports_(ports),
      tools_(std::move(tools)) {
    // TouchInfo is static and outlives this object; a touch left in it would look like a finger
    // already on the board.
    TI::Clear();
}

void GameLogic::EnablePlay(bool Enable) {
    // A board uncovered under a pausing screen is switched on only when the screen closes.
    if (paused_) {
        playOnResume_ = Enable;
        return;
    }
    SetProcessing(Enable);
}

void GameLogic::StopLogic() {
    // A second stop must not get past here: processing is already off by then, and the remembered
    // state would be overwritten with false.
    if (paused_) return;
    paused_ = true;
    playOnResume_ = IsProcessing();
    SetProcessing(false);
}

void GameLogic::StartLogic() {
    // Stops do not add up: one start ends the pause however many stops came before it, and a start
    // without a stop does nothing.
    if (!std::exchange(paused_, false)) return;
    SetProcessing(std::exchange(playOnResume_, false));
}

void GameLogic::ClearTouchInfo() {
    // Has to come before action_ is cleared, because DropToolAnimation recognises a running
    // animation by that name and would otherwise leave the copy and the hidden tile as they are.
    DropToolAnimation();
    downDuringMerge_.reset();
    keptTap_.reset();
    TI::Clear();
    slideLane_ = {};
    action_.clear();
    playTime_ = 0;
    // Points into the drawn board, so it must not be kept across a rebuild.
    fixedSlideGOInner_ = nullptr;
    fixedSlidePlayTime_ = 0;
    lane_.slideGrpA->SetActive(false);
    lane_.slideGrpB->SetActive(false);
    lane_.slideLane->SetActive(false);
    // A slide cut short by a rebuild gives back the HUD touches it took, and only those.
    if (std::exchange(hudButtonsTaken_, false)) ports_.Hud->EnableButtons(true);
}

// Measures the pixel thresholds once, with -1 meaning not yet measured. TouchMove and
// KeepTapDuringMerge work with the values set here, so this has to run before the first drag.
void GameLogic::InitMinMovePixels() {
    if (minMovePixels_ != -1) return;
    minMovePixels_ = engine_.scene.ScreenRect(*lane_.minMoveRef).h;
    // The largest offset grows with the reference height: at 45 pixels it is FixedSlideMaxOffset
    // itself, at 90 pixels twice that.
    fixedSlideMaxOffsetCurr_ = minMovePixels_ * FixedSlideMaxOffset / 45.0f;
    const float h = static_cast<float>(engine_.scene.ScreenHeight() / 2);
    const float w = static_cast<float>(engine_.scene.ScreenWidth() / 2);
    // A drag as long as half the screen diagonal reaches the largest offset. On a screen of 600 by
    // 800 that is sqrt(300 * 300 + 400 * 400) = 500 pixels, so a drag of 250 pixels moves the tile
    // by half the largest offset.
    fixedSlideScale_ = fixedSlideMaxOffsetCurr_ / std::sqrt(h * h + w * w);
}

// Cells lie row by row: with 6 columns, row 2 and column 3 give index 15. Null outside the grid,
// which TouchBegin relies on, since its candidates may lie one row or column past the edge.
JSHexData* GameLogic::CellAt(int row, int col) {
    JSLvlData& b = Board();
    const int rows = b.Header(LH::IdxLDLvlRows), cols = b.Header(LH::IdxLDLvlCols);
    if (row < 0 || col < 0 || row >= rows || col >= cols) return nullptr;
    const std::size_t idx = static_cast<std::size_t>(row * cols + col);
    return idx < b.LvlDtl.size() ? &b.LvlDtl[idx] : nullptr;
}

// Needs a touch that TouchBegin has accepted: the finger is taken there after the tapped place has
// proved to be a drawn cell, so the pointer is not null.
JSHexData& GameLogic::TouchedCell() {
    return *CellAt(TI::TapRow, TI::TapCol);
}

void GameLogic::Update(float dt) {
    if (isCurrLvlPastEnd_ || ports_.Screens->IsBoardInert()) {
        keptTap_.reset();  // a screen has come up: the tap was not meant for what follows
        return;
    }
    if (ports_.Hud->IsToolExpanded()) {
        keptTap_.reset();
        // The board plays no part while a sub-panel is open, but a touch beside the buttons
        // closes the panel, so the player is never stuck behind it.
        for (const Touch& t : engine_.Touches())
            if (CollapseExpandedTool(t)) return;
        return;
    }
    gamePlayTime_ += dt;
    // An animation in progress takes the whole frame, so touches that arrive meanwhile do not
    // reach the board.
    if (IsToolAnimation()) return AdvanceTool(dt);
    if (action_ == SlideNear) return AdvanceSnap(dt);
    if (action_ == SlideNearFixed) return AdvanceSpringBack(dt);
    // A merge decided on the board as it was at the tap; nothing may move under it. The last
    // tap made meanwhile is not lost: it is played as soon as the merge is over.
    if (merges_.IsMerging()) return KeepTapDuringMerge();
    if (keptTap_) return PlayKeptTap();
    for (const Touch& t : engine_.Touches()) {
        switch (t.phase) {
            case TouchPhase::Began:
                // One finger plays at a time; -999 means that none is down. The break leaves the
                // switch, so the remaining touches are still looked at.
                if (TI::FingerID != -999) break;
                if (CollapseExpandedTool(t)) return;
                TI::PXBegin = t.position.x;
                TI::PYBegin = t.position.y;
                TouchBegin(t.position.x, t.position.y, t.fingerId);
                break;
            case TouchPhase::Moved:
                if (t.fingerId == TI::FingerID) TouchMove(t.position.x, t.position.y);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (t.fingerId == TI::FingerID)
                    TouchEnd();
                else
                    OtherFingerEnded();
                break;
            case TouchPhase::Stationary:
                break;
        }
        // This touch may have started an animation or a merge, and the frame's remaining touches
        // must not act on a board that is now changing.
        if (!action_.empty() || merges_.IsMerging()) return;
    }
}

// True when Update would go on to read fresh touches. A finger resting on the board does not make
// it false.
bool GameLogic::WaitsForInput() const {
    return action_.empty() && !IsToolAnimation() && !merges_.IsMerging() && !keptTap_;
}

// Follows the finger that went down last and turns its lift into keptTap_; a later tap replaces an
// earlier one. What is kept is the touch as it began, so the replay uses the place where the
// finger went down.
void GameLogic::KeepTapDuringMerge() {
    for (const Touch& t : engine_.Touches()) {
        if (t.phase == TouchPhase::Began) {
            downDuringMerge_ = t;
        } else if (!downDuringMerge_ || t.fingerId != downDuringMerge_->fingerId) {
            continue;
        } else if (t.phase == TouchPhase::Moved) {
            const Vec2 d{t.position.x - downDuringMerge_->position.x,
                         t.position.y - downDuringMerge_->position.y};
            // Measured from where the finger went down: once it has strayed further than the drag
            // threshold it was meant as a slide, and that is not replayed.
            if (std::sqrt(d.x * d.x + d.y * d.y) > minMovePixels_) downDuringMerge_.reset();
        } else if (t.phase == TouchPhase::Ended) {
            keptTap_ = std::exchange(downDuringMerge_, std::nullopt);
        } else if (t.phase == TouchPhase::Canceled) {
            downDuringMerge_.reset();
        }
    }
}

// Replays the beginning and the end of the tap within one frame. The tap is taken out first, so it
// is spent even if the board does not accept it.
void GameLogic::PlayKeptTap() {
    const Touch tap = *std::exchange(keptTap_, std::nullopt);
    downDuringMerge_.reset();
    if (TI::FingerID != -999) return;  // a finger is already on the board
    TouchBegin(tap.position.x, tap.position.y, tap.fingerId);
    // TouchBegin leaves the finger unset when the tap hits no tile or no merges are left, and
    // TouchEnd would then have no valid cell to work on.
    if (TI::FingerID == tap.fingerId) TouchEnd();  // it began on a tile
}

void GameLogic::TouchBegin(float x, float y, int finger) {
    ports_.Tutorial->OnBeginTapAnyWhere();
    const GameMetrics& m = metrics_;
    if (x < m.PBoxOL() || x > m.PBoxOR() || y < m.PBoxOB() || y > m.PBoxOT()) return;
    // Distances from the left and top edges of the inner box, with row numbers growing downwards
    // while screen y grows upwards. Clamping lets a touch in the margin count for the nearest
    // edge. With steps of 100 across and 50 down, a touch 230 right and 120 below the corner gives
    // i = 2 and a = 2, so the candidates are rows 2 and 3 in columns 2 and 3.
    const float u = std::clamp(x - m.PBoxCL(), 0.0f, m.PBoxCW());
    const float v = std::clamp(m.PBoxCT() - y, 0.0f, m.PBoxCH());
    const int a = static_cast<int>(std::floor(v / m.PTileYOff()));
    const int i = static_cast<int>(std::floor(u / m.PTileXOff()));

    const int cand[4][2] = {{a, i}, {a, i + 1}, {a + 1, i}, {a + 1, i + 1}};
    int row = a, col = i, counted = 0;
    float best = NoDistance;
    for (int c = 0; c < 4; ++c) {
        const int r = cand[c][0], k = cand[c][1];
        const JSHexData* cell = CellAt(r, k);
        if (!cell || !IsBoardCell(*cell)) continue;
        if (c < 3) ++counted;
        const float dx = x - m.PTileXPos()[static_cast<std::size_t>(k)];
        const float dy = y - m.PTileYPos()[static_cast<std::size_t>(r)];
        const float d = std::sqrt(dx * dx + dy * dy);
        // The strict comparison keeps the earlier candidate when two are equally near.
        if (d < best) best = d, row = r, col = k;
    }
    TI::TapRow = row;
    TI::TapCol = col;
    const JSHexData* cell = CellAt(row, col);
    TI::Movable = cell && IsMovable(*cell);
    const bool onBoard = cell && IsBoardCell(*cell) && cell->HOGO;
    if (onBoard && renderer_.Parts(*cell->HOGO).maskTool->Active()) ports_.Tutorial->OnBeginTap();
    // Set for a fixed tile alone; TouchMove nudges this node under the finger, and null makes a
    // drag do nothing.
    fixedSlideGOInner_ =
        onBoard && !TI::Movable && cell->HIGO ? &cell->HIGO->Require("Inner") : nullptr;
    // Between two or more counted neighbours the nearest cell wins at whatever distance. With
    // fewer, as at a rim or beside holes, the touch must lie within half a tile width of the
    // centre.
    if (best >= NoDistance || !onBoard || !(counted > 1 || best <= m.PTileWidth() * 0.5f)) return;
    // Taking the finger makes its later events count. A touch that returned above stays unclaimed,
    // and its end is handled by OtherFingerEnded.
    TI::FingerID = finger;

    // Tools work with no merges left.
    if (state_.Data().Merges > 0 || ToolScreenShowing()) {
        Node& highlight = *renderer_.Parts(*cell->HOGO).highlight;
        highlight.SetActive(true);
        // The tapped cell's highlight is the first in the list; HideHighlight and CleanupSliding
        // find the cells to reset through it.
        TI::SlideLaneList.push_back(&highlight);
        ports_.MergeStart->SetMergeStart();
    } else {
        // Gives the finger up again, so the rest of this touch neither slides nor taps.
        TI::Clear();
        ports_.OutOfMerges->Show();
    }
}

void GameLogic::TouchMove(float x, float y) {
    if (ports_.Tutorial->IsOverlayShown() || ToolOverlayShown()) return;
    const float ddx = x - TI::PXBegin, ddy = y - TI::PYBegin;
    const float d = std::sqrt(ddx * ddx + ddy * ddy);
    if (!TI::Movable) {
        if (d <= minMovePixels_ || !fixedSlideGOInner_) return;
        const float theta = std::atan2(ddy, ddx);
        const float o = std::clamp(d * fixedSlideScale_, 0.0f, fixedSlideMaxOffsetCurr_);
        // The way back takes time in proportion to the offset: half the largest offset takes half
        // of FixedSlideMaxDuration.
        fixedSlideCurrDuration_ = o * FixedSlideMaxDuration / fixedSlideMaxOffsetCurr_;
        fixedSlideGOInner_->SetLocalPosition(
            {o * std::cos(theta) * metrics_.PX2WX(), o * std::sin(theta) * metrics_.PY2WY(), 0});
        TI::Moved = true;
        return;
    }
    // -1 means that no axis is chosen yet. Once chosen it stays for the whole touch, even if the
    // finger changes direction.
    if (TI::SlideSide == -1) {
        if (d <= minMovePixels_) return;
        ChooseAxis(x, y);
    }
    PlaceCopies(x, y);
}

void GameLogic::ChooseAxis(float x, float y) {
    ports_.Hud->EnableButtons(false);
    hudButtonsTaken_ = true;
    TI::Moved = true;
    // The slide is measured from here and not from the first contact, so the lane does not jump by
    // the threshold distance when it starts to move.
    TI::PXSlideBegin = x;
    TI::PYSlideBegin = y;
    double alpha =
        std::atan2(static_cast<double>(y - TI::PYBegin), static_cast<double>(x - TI::PXBegin)) *
        180.0 / 3.14159265358979323846;
    if (alpha < 0) alpha += 360;
    // A drag of 100 right and 20 up has an angle of about 11.3 degrees, and ceil(11.3 / 60) = 1
    // selects the lane rising to the right. Straight up is 90 degrees, sector 2, the vertical
    // lane.
    const int axis = AxisOfSector(static_cast<int>(std::ceil(alpha / 60.0)));
    const SideOffset up = SideOffsets[static_cast<std::size_t>(axis - 1)];
    TI::SlideSide = axis;
    TI::UpRowOff = up.Row;
    TI::UpColOff = up.Col;
    TI::DownRowOff = -up.Row;
    TI::DownColOff = -up.Col;
    TI::FlatIdxOff = LaneFlatIdxOff(Board().Header(LH::IdxLDLvlCols), axis);
    // The order counts: the walk fills slideLane_ and the highlight list, InitSlideLane measures
    // the bar from that list, and SetUpCopies needs the lane's start and length.
    WalkLaneAndHighlight();
    InitSlideLane();
    SetUpCopies();
}

void GameLogic::WalkLaneAndHighlight() {
    slideLane_ = WalkLane(Board(), TI::TapRow, TI::TapCol, TI::SlideSide);
    TI::FlatIdxS = slideLane_.FlatIdxS;
    TI::FlatIdxE = slideLane_.FlatIdxE;
    const int tapped = GameRenderer::GetFlatIdx(TI::TapRow, TI::TapCol);
    for (int j = 0; j < slideLane_.Count; ++j) {
        const int idx = slideLane_.Cell(j);
        if (idx == tapped) continue;  // highlighted at touch begin
        Node& h = *renderer_.Parts(*Board().LvlDtl[static_cast<std::size_t>(idx)].HOGO).highlight;
        h.SetActive(true);
        TI::SlideLaneList.push_back(&h);
    }
}

void GameLogic::InitSlideLane() {
    // A lane of a single cell gets no bar.
    if (TI::SlideLaneList.size() < 2) return;
    constexpr float inf = std::numeric_limits<float>::infinity();
    float x0 = inf, y0 = inf, x1 = -inf, y1 = -inf;
    for (const Node* h : TI::SlideLaneList) {
        const Vec3 p = h->WorldPosition();
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    Node& bar = *lane_.slideLane;
    // The lane is straight, so the diagonal of the box around the highlights is the distance
    // between its outermost cell centres, and the middle of the box is the middle of the lane.
    bar.SetLocalScale({std::hypot(x1 - x0, y1 - y0), bar.LocalScale().y, bar.LocalScale().z});
    bar.SetWorldPosition({(x0 + x1) / 2, (y0 + y1) / 2, 0});
    bar.SetLocalTurn(LaneBarAngle(TI::SlideSide));
    bar.SetActive(true);
}

void GameLogic::SetUpCopies() {
    JSLvlData& b = Board();
    const int n = slideLane_.Count;
    const Vec3 p = b.LvlDtl[static_cast<std::size_t>(slideLane_.FlatIdxS)].HOGO->WorldPosition();
    const float xo = metrics_.WTileXOff(), yo = metrics_.WTileYOff();
    // The wrap points lie one full lane length from the start cell, one on either side. Rows grow
    // downwards and world y upwards, hence the minus: with n = 4, an up row offset of -2 and yo =
    // 0.5, the upper point lies 4 above the start. Width and height therefore span two lane
    // lengths.
    TI::WWrapTX = p.x + static_cast<float>(n * TI::UpColOff) * xo;
    TI::WWrapTY = p.y - static_cast<float>(n * TI::UpRowOff) * yo;
    TI::WWrapBX = p.x + static_cast<float>(n * TI::DownColOff) * xo;
    TI::WWrapBY = p.y - static_cast<float>(n * TI::DownRowOff) * yo;
    TI::WWrapWidth = std::abs(TI::WWrapTX - TI::WWrapBX);
    TI::WWrapHeight = std::abs(TI::WWrapTY - TI::WWrapBY);

    Node& a = *lane_.slideGrpA;
    Node& bg = *lane_.slideGrpB;
    a.SetWorldPosition({p.x, p.y, 1});
    bg.SetWorldPosition({p.x, p.y, 1});
    a.SetActive(true);
    // Every cell gives up its real tile for two copies, one in each group. Both groups stand at
    // the lane start while being filled, so their layouts match; B is moved away afterwards.
    for (int j = 0; j < n; ++j) {
        JSHexData& cell = b.LvlDtl[static_cast<std::size_t>(slideLane_.Cell(j))];
        cell.HIGO->SetActive(false);
        renderer_.Parts(*cell.HOGO).maskProxy->SetActive(true);
        renderer_.GetInnerProxy(cell).SetParent(a, true);
        renderer_.GetInnerProxy(cell).SetParent(bg, true);
    }
    bg.SetWorldPosition({TI::WWrapTX, TI::WWrapTY, 1});
    bg.SetActive(true);
}

void GameLogic::PlaceCopies(float x, float y) {
    const int axis = TI::SlideSide;
    const float H = TI::WWrapHeight, W = TI::WWrapWidth;
    // The drag along the lane in world units, positive upwards. On the slanted axes x alone
    // decides and y follows from the 30 degree slope; on the lane rising to the left, upwards
    // means leftwards, so the sign is turned.
    const float t = axis == LaneAxisVertical      ? (y - TI::PYSlideBegin) * metrics_.PY2WY()
                    : axis == LaneAxisRisingRight ? (x - TI::PXSlideBegin) * metrics_.PX2WX()
                                                  : (TI::PXSlideBegin - x) * metrics_.PX2WX();
    const bool up = t > 0;
    // Copies run from the lower wrap point for a positive drag, from the upper one otherwise.
    const float ox = up ? TI::WWrapBX : TI::WWrapTX, oy = up ? TI::WWrapBY : TI::WWrapTY;
    Vec3 pa, pb;
    if (axis == LaneAxisVertical) {
        // With a lane length of 4 (H = 8) and a drag of 1, e = 5 and f = 1: measured from the
        // lower wrap point 4 below the start, A stands 1 above the start and B one lane length
        // below A. Tiles leaving at one end thus come in at the other, and fmod repeats this for
        // longer drags.
        const float e = std::fmod(up ? t + H / 2 : t - H / 2, H);
        const float f = std::fmod(up ? t + H : t - H, H);
        pa = {ox, oy + e, 1};
        pb = {ox, oy + f, 1};
        TI::WXSlideOff = 0;
        // In both directions this is A's distance above the lower wrap point. In the same example
        // a drag of -1 gives e = -5 and so 8 - 5 = 3.
        TI::WYSlideOff = up ? e : H - std::abs(e);
    } else {
        const float e = std::fmod(up ? t + W / 2 : t - W / 2, W);
        const float f = std::fmod(up ? t + W : t - W, W);
        const float sx = axis == LaneAxisRisingRight ? 1.0f : -1.0f;
        pa = {ox + sx * e, oy + e * tan30, 1};
        pb = {ox + sx * f, oy + f * tan30, 1};
        TI::WXSlideOff = up ? e : W - std::abs(e);
        TI::WYSlideOff = up ? e * tan30 : H - std::abs(e * tan30);
    }
    lane_.slideGrpA->SetWorldPosition(pa);
    lane_.slideGrpB->SetWorldPosition(pb);
}

// The cases are tried in order of priority: tutorial overlay, tool overlay, drag of a fixed tile,
// slide, and last the plain tap. A drag that stayed within the threshold leaves Moved false and
// counts as a tap.
void GameLogic::TouchEnd() {
    JSHexData& cell = TouchedCell();
    const bool marked = cell.HOGO && renderer_.Parts(*cell.HOGO).maskTool->Active();
    if (ports_.Tutorial->IsOverlayShown()) {
        if (!marked) {
            HideHighlight();
            TI::Clear();
            return;
        }
        ports_.Tutorial->OnEndTap();
        return Tap();
    }
    if (ToolOverlayShown()) {
        // A tap on an unmarked cell keeps the tool chosen; nothing slides under the overlay.
        if (marked && ToolAction::Type != EnumToolType::None)
            ApplyTool(cell, TI::TapRow * Board().Header(LH::IdxLDLvlCols) + TI::TapCol);
        HideHighlight();
        TI::Clear();
        return;
    }
    if (TI::Moved && !TI::Movable) {
        HideHighlight();
        TI::Clear();
        // Not null here: for a fixed tile Moved is set in TouchMove after that pointer has been
        // checked. It is a member of this class, so clearing TouchInfo does not lose it.
        fixedSlideSPos_ = fixedSlideGOInner_->LocalPosition();
        fixedSlideEPos_ = {};
        fixedSlidePlayTime_ = 0;
        action_ = SlideNearFixed;
        return;
    }
    if (TI::Moved) {
        // TouchInfo is not cleared here: WrapLevelData and CleanupSliding still need the axis, the
        // wrap points and the highlight list when the snap is over.
        StartSnap();
        HideHighlight();
        action_ = SlideNear;
        playTime_ = 0;
        return;
    }
    Tap();
}

void GameLogic::Tap() {
    HideHighlight();
    // Must come before CleanupSliding, which clears the tapped row and column.
    merges_.MergeSides(TI::TapRow, TI::TapCol);
    CleanupSliding();
}

GameLogic::SnapStep GameLogic::SnapAmount(int axis, float WXSlideOff, float WYSlideOff, float stepX,
                                          float stepY) {
    SnapStep snap;
    if (!IsLaneAxis(axis)) return snap;
    const float r = std::fmod(WYSlideOff, stepY);
    // Goes to the nearer grid line: with a step of 1, an offset of 2.3 moves back by 0.3 and 2.7
    // moves on by 0.3; exactly half goes on.
    snap.dy = r < stepY / 2 ? -r : stepY - r;
    // A vertical lane stays in its column, so its stepX may be 0, and fmod by 0 would give NaN; dx
    // is worked out for the slanted lanes alone.
    if (axis == LaneAxisRisingRight || axis == LaneAxisRisingLeft) {
        const float q = std::fmod(WXSlideOff, stepX);
        if (axis == LaneAxisRisingRight)
            snap.dx = q < stepX / 2 ? -q : stepX - q;
        else
            snap.dx = q < stepX / 2 ? q : -(stepX - q);
    }
    // A slanted lane climbs at 30 degrees, whose sine is one half, so the way along it is twice
    // the change in height.
    snap.distance = axis == LaneAxisVertical ? std::abs(snap.dy) : 2 * std::abs(snap.dy);
    return snap;
}

void GameLogic::StartSnap() {
    const SnapStep snap =
        SnapAmount(TI::SlideSide, TI::WXSlideOff, TI::WYSlideOff,
                   std::abs(metrics_.WTileXOff() * static_cast<float>(TI::UpColOff)),
                   std::abs(metrics_.WTileYOff() * static_cast<float>(TI::UpRowOff)));
    // Snapping over half a tile height takes MaxSlideDuration, a quarter takes half of that, and
    // very short ways are held to MinSlideDuration.
    duration_ = std::max(MinSlideDuration,
                         snap.distance * MaxSlideDuration / (metrics_.WTileHeight() * 0.5f));
    slideSrcPosA_ = lane_.slideGrpA->WorldPosition();
    slideSrcPosB_ = lane_.slideGrpB->WorldPosition();
    // Both groups move by the same amount, which keeps them one lane length apart.
    slideTarPosA_ = {slideSrcPosA_.x + snap.dx, slideSrcPosA_.y + snap.dy, slideSrcPosA_.z};
    slideTarPosB_ = {slideSrcPosB_.x + snap.dx, slideSrcPosB_.y + snap.dy, slideSrcPosB_.z};
}

void GameLogic::AdvanceSnap(float dt) {
    playTime_ += dt;
    const float u = std::clamp(playTime_ / duration_, 0.0f, 1.0f);
    const float c = curve.Evaluate(u);
    lane_.slideGrpA->SetWorldPosition(Lerp(slideSrcPosA_, slideTarPosA_, c));
    lane_.slideGrpB->SetWorldPosition(Lerp(slideSrcPosB_, slideTarPosB_, c));
    if (u < 1) return;
    action_.clear();
    playTime_ = 0;
    // WrapLevelData reads where the groups came to rest and works with the axis and wrap points;
    // CleanupSliding resets these, so it must come second.
    WrapLevelData();
    CleanupSliding();
}

void GameLogic::WrapLevelData() {
    const int axis = TI::SlideSide;
    const int n = slideLane_.Count;
    int f = 1;
    if (IsLaneAxis(axis) && n > 0) {
        const float g = axis == LaneAxisVertical
                            ? std::abs(metrics_.WTileYOff() * static_cast<float>(TI::UpRowOff))
                            : std::abs(metrics_.WTileXOff() * static_cast<float>(TI::UpColOff));
        const auto steps = [&](const Node& grp) {
            const Vec3 p = grp.WorldPosition();
            const float along = axis == LaneAxisVertical      ? p.y - TI::WWrapBY
                                : axis == LaneAxisRisingRight ? p.x - TI::WWrapBX
                                                              : TI::WWrapBX - p.x;
            // Whole cells above the lower wrap point; the 0.1 absorbs rounding, so that 2.98
            // counts as 3.
            return static_cast<int>(std::floor(along / g + 0.1f));
        };
        const int h = steps(*lane_.slideGrpA);
        const int m = steps(*lane_.slideGrpB);
        // The group standing 1 to n cells above the lower wrap point gives the shift, and n means
        // no shift. In a lane of 4 moved up by 1, A is at 5 and B at 1, so f = 2 and the shift is
        // 1. Moved down by 1, A is at 3, so f = 4 and the shift is 3, the same as -1 in a ring of
        // 4.
        if (h >= 1 && h <= n)
            f = h + 1 > n ? 1 : h + 1;
        else if (m >= 1 && m <= n)
            f = m + 1 > n ? 1 : m + 1;
    }
    JSLvlData& b = Board();
    if (n > 0) {
        SlideLane(b, slideLane_, f - 1);
        for (int j = 0; j < n; ++j) {
            const JSHexData& cell = b.LvlDtl[static_cast<std::size_t>(slideLane_.Cell(j))];
            // The real tiles are redrawn from the shifted bytes while still hidden; CleanupSliding
            // then shows them in place of the copies.
            renderer_.SetHexInner(*cell.HIGO, cell, true);
        }
    }
    // Reached after every slide, even one that came back to its starting position.
    state_.SaveState(b, true);
}

void GameLogic::AdvanceSpringBack(float dt) {
    fixedSlidePlayTime_ += dt;
    const float u = std::clamp(fixedSlidePlayTime_ / fixedSlideCurrDuration_, 0.0f, 1.0f);
    if (fixedSlideGOInner_)
        fixedSlideGOInner_->SetLocalPosition(
            Lerp(fixedSlideSPos_, fixedSlideEPos_, fixedSlideCurve.Evaluate(u)));
    if (u < 1) return;
    action_.clear();
    fixedSlidePlayTime_ = 0;
    fixedSlideGOInner_ = nullptr;
}

// Leaves the list filled, since CleanupSliding walks it afterwards to switch off the proxy masks.
void GameLogic::HideHighlight() {
    for (Node* h : TI::SlideLaneList) h->SetActive(false);
}

void GameLogic::CleanupSliding() {
    for (Node* h : TI::SlideLaneList) renderer_.Parts(*h->Parent()).maskProxy->SetActive(false);
    // A plain tap has walked no lane and has no copies to take down, which the -999 marks show.
    if (TI::FlatIdxS != -999 && TI::FlatIdxE != -999) {
        JSLvlData& b = Board();
        for (int j = 0; j < slideLane_.Count; ++j)
            b.LvlDtl[static_cast<std::size_t>(slideLane_.Cell(j))].HIGO->SetActive(true);
        renderer_.ReleaseInnerProxy();
        lane_.slideGrpA->SetActive(false);
        lane_.slideGrpB->SetActive(false);
        lane_.slideLane->SetActive(false);
    }
    slideLane_ = {};
    // Comes after the steps above, which still read the highlight list and the lane ends from
    // TouchInfo.
    TI::Clear();
    ports_.Hud->EnableButtons(true);
    hudButtonsTaken_ = false;
}

// ---- Tools ----

bool GameLogic::IsToolAnimation() const {
    return action_ == AnimToolReveal || action_ == AnimToolRotate || action_ == AnimToolPaint;
}

// Returns true when the touch was used to close the sub-panel; Update then ends the frame, so the
// same touch does not also tap the board.
bool GameLogic::CollapseExpandedTool(const Touch& t) {
    if (t.phase != TouchPhase::Began || TI::FingerID != -999) return false;
    if (ToolAction::State != EnumToolState::Expanded) return false;
    // Buttons (the sub-panel's own among them) keep the panel: their press decides.
    if (ButtonHelper::IsPointerOverButton(engine_.scene, t.position)) return false;
    for (const Hit& h : engine_.scene.HitTest(t.position))
        if (Scene::PressableButtonOf(h.node)) return false;
    ports_.Hud->CollapseTool();
    ports_.Overlay->ShowToolOverlayHalf(false);
    return true;
}

void GameLogic::OtherFingerEnded() {
    // A touch the board did not take (off the board, or on no cell) cancels a waiting tool.
    if (ToolAction::State == EnumToolState::Shown) {
        ToolAction::Clear();
        HideToolScreen();
    }
    if (ToolAction::State == EnumToolState::Expanded) {
        ports_.Hud->CollapseTool();
        ports_.Overlay->ShowToolOverlayHalf(false);
    }
}

void GameLogic::HideToolScreen() {
    if (tools_.panelTool) tools_.panelTool->Hide();
}

// Records the chosen tool and marks the cells it can work on. The mark is more than a picture:
// TouchEnd applies a tool to a cell only while its maskTool is active.
void GameLogic::UpdateToolMask(EnumToolType TType, bool IsCW, int PaintClrIdx) {
    ToolAction::Set(TType, IsCW, PaintClrIdx);
    for (JSHexData& cell : Board().LvlDtl) {
        if (!IsBoardCell(cell) || !cell.HOGO) continue;
        renderer_.Parts(*cell.HOGO).maskTool->SetActive(IsToolTarget(cell, TType, PaintClrIdx));
    }
}

// Marks one cell, or the whole board with ShowAll, without changing the chosen tool. An index that
// matches no cell switches the marks off.
void GameLogic::UpdateToolMask(int FlatIdx, bool ShowAll) {
    JSLvlData& b = Board();
    for (std::size_t i = 0; i < b.LvlDtl.size(); ++i) {
        JSHexData& cell = b.LvlDtl[i];
        if (!IsBoardCell(cell) || !cell.HOGO) continue;
        renderer_.Parts(*cell.HOGO).maskTool->SetActive(ShowAll || static_cast<int>(i) == FlatIdx);
    }
}

void GameLogic::HideToolMarks() {
    for (JSHexData& cell : Board().LvlDtl)
        if (cell.HOGO) renderer_.Parts(*cell.HOGO).maskTool->SetActive(false);
}

void GameLogic::ApplyTool(JSHexData& cell, int flatIdx) {
    if (!tools_.coins || !tools_.panelTool) return;
    if (Node* star = tools_.particleToolStar) {
        const Vec3 at = cell.HOGO->WorldPosition();
        // Keeps the star's own depth and moves it in x and y alone.
        star->SetWorldPosition({at.x, at.y, star->WorldPosition().z});
        if (star->particles) star->particles->Play();
    }
    CoinsHelper& coins = *tools_.coins;
    switch (ToolAction::Type) {
        case EnumToolType::Reveal:
            // The use is counted and paid for before the tool's own checks, so a tool that returns
            // early has still been charged.
            state_.IncrementToolsUsage(true, false, false);
            coins.DeductCoinsReveal();
            ProcessToolReveal(Board(), cell);
            break;
        case EnumToolType::Rotate:
            state_.IncrementToolsUsage(false, true, false);
            coins.DeductCoinsRotate();
            ProcessToolRotate(Board(), cell, flatIdx, ToolAction::IsCW);
            break;
        case EnumToolType::Paint:
            state_.IncrementToolsUsage(false, false, true);
            coins.DeductCoinsPaint();
            ProcessToolPaint(Board(), cell, flatIdx, ToolAction::PaintClrIdx);
            break;
        case EnumToolType::None:
            break;
    }
    // The choice is cleared at once; the animation goes on by itself through action_.
    ToolAction::Clear();
}

void GameLogic::ProcessToolReveal(JSLvlData& /*LvlData*/, JSHexData& ToolHexData) {
    // The cell may have lost its mark meanwhile; the use has been paid for all the same.
    if (!ToolHexData.HOGO || !renderer_.Parts(*ToolHexData.HOGO).maskTool->Active() ||
        !ToolHexData.HIGO)
        return;
    coverSRReveal_.Begin(ToolHexData.HIGO->Require("Inner/Cover"));
    ports_.Sound->PlaySound(EnumSoundEnum::Tool);
    playTimeTool_ = 0;
    action_ = AnimToolReveal;
}

// Writes the changed cell back when the caller worked on a copy; for a cell of the board itself
// there is nothing to copy.
void GameLogic::CommitToolRecord(JSLvlData& LvlData, JSHexData& ToolHexData, int FlatIdx) {
    JSHexData& slot = LvlData.LvlDtl[static_cast<std::size_t>(FlatIdx)];
    if (&slot != &ToolHexData) slot = ToolHexData;
    // A tool use is no move: the level does not count as being played for it.
    if (&LvlData == &state_.CurrLevelData())
        state_.SaveState();
    else
        state_.SaveState(LvlData, false);
}

void GameLogic::ProcessToolRotate(JSLvlData& LvlData, JSHexData& ToolHexData, int FlatIdx,
                                  bool IsCW) {
    if (FlatIdx < 0 || static_cast<std::size_t>(FlatIdx) >= LvlData.LvlDtl.size() ||
        !ToolHexData.HOGO || !ToolHexData.HIGO)
        return;
    // Both the undo snapshot and the copy must be taken before RotateTile changes the bytes, or
    // undo would restore the turned tile and the animation would start from its end.
    state_.PushUndo(LvlData);
    toolProxyHIGO_ = &renderer_.GetInnerProxy(ToolHexData);  // the old arrangement
    toolRotateQuatS_ = 0;
    // Views look down the z axis, so a clockwise turn is a negative angle about it.
    toolRotateQuatE_ = IsCW ? -ToolTurnDegrees : ToolTurnDegrees;
    RotateTile(ToolHexData, IsCW);
    // The new arrangement is saved before the animation begins, so cutting the animation short
    // does not lose the move.
    CommitToolRecord(LvlData, ToolHexData, FlatIdx);
    StartToolAnimation(LvlData.LvlDtl[static_cast<std::size_t>(FlatIdx)], AnimToolRotate);
}

void GameLogic::ProcessToolPaint(JSLvlData& LvlData, JSHexData& ToolHexData, int FlatIdx,
                                 int PaintClrIdx) {
    const std::uint8_t clrBit = PaintColorBit(PaintClrIdx);
    if (FlatIdx < 0 || static_cast<std::size_t>(FlatIdx) >= LvlData.LvlDtl.size() ||
        !ToolHexData.HOGO || !ToolHexData.HIGO || clrBit == 0)
        return;
    state_.PushUndo(LvlData);
    toolProxyHIGO_ = &renderer_.GetInnerProxy(ToolHexData);
    const auto colorOf = [this](int code) {
        return tools_.colors ? tools_.colors->GetSliceColor(code) : Color{};
    };
    toolPaintSrcList_.clear();
    // The start colours are read from the bytes and so must be collected before PaintTile. Node
    // names count from 1 and slice bytes start at index 2: Slice3 takes its colour from byte 4.
    for (int k = 1; k <= 6; ++k)
        toolPaintSrcList_.push_back(
            {colorOf(ToolHexData.Inner(LH::IdxHISlice1Clr + static_cast<std::size_t>(k - 1))),
             &toolProxyHIGO_->Require("Inner/Slice" + std::to_string(k))});
    toolPaintColorE_ = colorOf(clrBit);
    PaintTile(ToolHexData, PaintClrIdx);
    CommitToolRecord(LvlData, ToolHexData, FlatIdx);
    state_.UpdateToolBtnState();
    StartToolAnimation(LvlData.LvlDtl[static_cast<std::size_t>(FlatIdx)], AnimToolPaint);
}

// Gives the real tile its new look but keeps it hidden, while the copy with the old look turns or
// changes colour in its place. EndToolCopy swaps the two.
void GameLogic::StartToolAnimation(JSHexData& ToolHexData, std::string_view action) {
    toolOuter_ = ToolHexData.HOGO;
    toolTile_ = ToolHexData.HIGO;
    renderer_.SetHexInner(*toolTile_, ToolHexData, true);
    renderer_.Parts(*toolOuter_).maskProxy->SetActive(true);
    toolTile_->SetActive(false);
    ports_.Sound->PlaySound(EnumSoundEnum::Tool);
    playTimeTool_ = 0;
    action_ = action;
}

// Moves the one running tool animation on by dt. Clamping u to 1 gives a last frame at the end of
// the curve, however late it comes, before the copy is taken down.
void GameLogic::AdvanceTool(float dt) {
    playTimeTool_ += dt;
    if (action_ == AnimToolReveal) {
        const float u = std::clamp(playTimeTool_ / durationReveal_, 0.0f, 1.0f);
        coverSRReveal_.Set(tools_.toolRevealCurve.Evaluate(u));
        if (u < 1) return;
        playTimeTool_ = 0;
        action_.clear();
        coverSRReveal_.End();
        HideToolScreen();
    } else if (action_ == AnimToolRotate) {
        const float u = std::clamp(playTimeTool_ / durationRotate_, 0.0f, 1.0f);
        if (toolProxyHIGO_)
            toolProxyHIGO_->SetLocalTurn(NlerpTurnDegrees(toolRotateQuatS_, toolRotateQuatE_,
                                                          tools_.toolRotateCurve.Evaluate(u)));
        if (u < 1) return;
        playTimeTool_ = 0;
        action_.clear();
        CompleteToolRotate();
    } else if (action_ == AnimToolPaint) {
        const float u = std::clamp(playTimeTool_ / durationPaint_, 0.0f, 1.0f);
        const float e = tools_.toolPaintCurve.Evaluate(u);
        // The slices start from their own colours and meet in the same target colour.
        for (const PaintSrcInfo& p : toolPaintSrcList_)
            p.SliceSR->SetColor(Lerp(p.ColorS, toolPaintColorE_, e));
        if (u < 1) return;
        playTimeTool_ = 0;
        action_.clear();
        CompleteToolPaint();
    }
}

// Shared by normal completion and by DropToolAnimation. Each pointer is checked because a reveal
// takes no copy, and the turn is undone before the copy goes back to the renderer.
void GameLogic::EndToolCopy() {
    if (toolOuter_) renderer_.Parts(*toolOuter_).maskProxy->SetActive(false);
    if (toolProxyHIGO_) toolProxyHIGO_->SetLocalTurn(0);
    if (toolTile_) toolTile_->SetActive(true);
    if (toolProxyHIGO_) renderer_.ReleaseInnerProxy();
    toolProxyHIGO_ = nullptr;
    toolOuter_ = toolTile_ = nullptr;
}

void GameLogic::CompleteToolRotate() {
    EndToolCopy();
    HideToolScreen();
}

void GameLogic::CompleteToolPaint() {
    EndToolCopy();
    toolPaintSrcList_.clear();
    HideToolScreen();
}

// Ends a tool animation at once. For rotate and paint the record was saved before the animation
// began, so what is dropped is the picture alone.
void GameLogic::DropToolAnimation() {
    if (!IsToolAnimation()) return;
    if (coverSRReveal_.Active()) {
        coverSRReveal_.Set(1);
        coverSRReveal_.End();
    }
    // The pooled objects outlive the board: they must not carry the animation's looks along.
    EndToolCopy();
    toolPaintSrcList_.clear();
    playTimeTool_ = 0;
    action_.clear();
    HideToolScreen();
}

}  // namespace qv
