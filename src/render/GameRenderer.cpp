/*
 * Builds a level in two stages that share one hidden root node. RenderLevel resets the root, fills
 * it with pooled cells and tiles, stores the node pointers in the level records and queues the
 * fitting. At the end of the frame FitBoardToArea measures two corner cells, scales and places the
 * root, and shows it. The position lookups later read the pointers back from the records.
 * DisposeLevel has to run before the next build, because the pools hand objects out in order and
 * start over only after a release.
 */
#include "render/GameRenderer.h"

#include <algorithm>
#include <limits>
#include <string>

#include "levels/BoardFit.h"
#include "levels/LevelHelper.h"
#include "rewards/GiftRules.h"

namespace qv {

namespace {

using LH = LevelHelper;

constexpr const char* SlicePaths[6] = {"Inner/Slice1", "Inner/Slice2", "Inner/Slice3",
                                       "Inner/Slice4", "Inner/Slice5", "Inner/Slice6"};
constexpr const char* SocketPaths[6] = {"Inner/Base/Face/Socket1", "Inner/Base/Face/Socket2",
                                        "Inner/Base/Face/Socket3", "Inner/Base/Face/Socket4",
                                        "Inner/Base/Face/Socket5", "Inner/Base/Face/Socket6"};
constexpr float SliceBorderAlpha = 0.75f;
constexpr float InnerScale = 0.65f;
constexpr int ConsentFirstLevel = 10;

// Centre and half extents of a cell's hexagon sprite as it stands in the world.
CellBounds Bounds(const Scene& scene, const Node& cell) {
    const Node& outer = cell.Require(BoardArt::PartOuter);
    // The limits start inside out, so the first corner replaces all four of them.
    float x0 = std::numeric_limits<float>::max(), x1 = -x0, y0 = x0, y1 = -x0;
    for (const Vec3& p : scene.WorldCorners(outer)) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // The centre is the cell's own position and not the middle of the corners; only the half
    // extents come from the sprite.
    const Vec3 c = cell.WorldPosition();
    return {c.x, c.y, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f};
}

}  // namespace

GameRenderer::GameRenderer(Scene& scene, FrameLoop& loop, GameState& state, GameMetrics& metrics,
                           const SliceColorSource& colors, Analytics& analytics, BoardRefs refs,
                           BoardPorts ports)
    : scene_(scene),
      loop_(loop),
      state_(state),
      metrics_(metrics),
      colors_(colors),
      analytics_(analytics),
      refs_(std::move(refs)),
      ports_(ports) {}

GameRenderer::~GameRenderer() {
    // The delayed call captures this, so it must not outlive the renderer. The queued fitting is
    // guarded by buildId_ instead.
    loop_.Cancel(ShowDailyGiftCall);
}

void GameRenderer::Initialize() {
    // The tile size is whatever the art of the cell's hexagon is.
    const std::unique_ptr<Node> probe = refs_.cellTemplate();
    // The probe cell only lends its measurements and is destroyed on return. The sprite's local
    // scale counts towards the size, and its absolute value keeps a mirrored sprite's size
    // positive.
    const Node& outer = probe->Require(BoardArt::PartOuter);
    const Rect r = outer.LocalRect();
    const TileSteps steps = TileStepsFromOuter(r.w * std::abs(outer.LocalScale().x),
                                               r.h * std::abs(outer.LocalScale().y));
    metrics_.InitTileMetrics(steps.width, steps.height, steps.edge, steps.xOff, steps.yOff,
                             InnerScale);

    objectPool_[std::string(PoolOuter)].Init(
        [this] {
            std::unique_ptr<Node> cell = refs_.cellTemplate();
            // Keyed by address, which stays the same when ownership passes to the scene tree.
            // Reference cells bypass this factory, so Parts() throws for them.
            cellParts_[cell.get()] = FindCellParts(*cell);
            return cell;
        },
        *refs_.hexRoot, 50, 15);
    objectPool_[std::string(PoolInner)].Init(refs_.tileTemplate, *refs_.hexRoot, 50, 15);
    objectPool_[std::string(PoolInnerProxy)].Init(refs_.proxyTemplate, *refs_.hexRoot, 25, 15);
}

ObjectPool& GameRenderer::Pool(std::string_view name) {
    const auto it = objectPool_.find(name);
    if (it == objectPool_.end())
        throw std::out_of_range("GameRenderer has no pool \"" + std::string(name) + "\"");
    return it->second;
}

void GameRenderer::RenderLevel(bool IsUndo) {
    const bool pastEnd = state_.IsCurrLvlPastEnd();
    ports_.Play->SetIsCurrLvlPastEnd(pastEnd);
    if (refs_.textMergesMat)
        refs_.textMergesMat->SetMainColor(
            refs_.textMergesMat->MainColor().WithAlpha(pastEnd ? 0.0f : 1.0f));

    isUndo_ = IsUndo;
    metrics_.SetRootScale(1);
    loop_.Cancel(ShowDailyGiftCall);  // one chain for the newest build
    ports_.Tutorial->BoardBuilt();
    loop_.After(
        1.0, [this] { ShowDailyGift(); }, std::string(ShowDailyGiftCall));

    Node& root = *refs_.hexRoot;
    // Hidden until FitBoardToArea has run, so the board is not seen at its unfitted size. Scale
    // and position are reset because the last fitting left its own values on the root.
    root.SetActive(false);
    root.SetLocalScale({1, 1, 1});
    root.SetLocalPosition({});

    JSLvlData& board = state_.CurrLevelData();
    lvlRows_ = board.Header(LH::IdxLDLvlRows);
    lvlCols_ = board.Header(LH::IdxLDLvlCols);
    DestroyReferenceCells();  // left by a build whose fitting has not run yet

    ObjectPool& outers = Pool(PoolOuter);
    ObjectPool& inners = Pool(PoolInner);
    const float xOff = metrics_.BaseTileWXOff(), yOff = metrics_.BaseTileWYOff();
    for (int r = 0; r < lvlRows_; ++r) {
        for (int c = 0; c < lvlCols_; ++c) {
            const Vec3 p = CellLocalPosition(r, c, lvlRows_, lvlCols_, xOff, yOff);
            // The corner references are made before the check for a filled cell, so the fit
            // depends on the size of the grid and not on which corners are filled. On a board of
            // one cell both references stand in the same place.
            if (r == 0 && c == 0) {
                tileTLRef_ = &root.AddChild(refs_.cellTemplate());
                tileTLRef_->SetLocalPosition(p);
            }
            if (r == lvlRows_ - 1 && c == lvlCols_ - 1) {
                tileBRRef_ = &root.AddChild(refs_.cellTemplate());
                tileBRRef_->SetLocalPosition(p);
            }
            // The list runs row by row: with 5 columns, zero-based row 2, column 3 is entry 13. A
            // list shorter than the grid leaves the remaining cells undrawn.
            const std::size_t idx = static_cast<std::size_t>(GetFlatIdx(r, c));
            if (idx >= board.LvlDtl.size()) continue;
            JSHexData& cell = board.LvlDtl[idx];
            if (!IsBoardCell(cell)) continue;
            // The pool takes p as a world position while the reference cells take it as a local
            // one, so this relies on the root reset above.
            Node& outer = outers.Get(p);
            if (outer.Parent() != &root) outer.SetParent(root, true);
            Parts(outer).outer->SetAlpha(1);
            // A pooled cell may still wear the target ring of the board it served before.
            Parts(outer).maskTool->SetActive(false);
            Node& inner = inners.Get(p);
            inner.SetParent(outer, true);
            // The record only borrows these nodes. After a release the pool hands the same ones
            // out again for other cells.
            cell.HOGO = &outer;
            cell.HIGO = &inner;
            SetHexInner(inner, cell, true);
        }
    }

    state_.UpdateToolBtnState();

    // The callback must check the weak pointer before it touches this, since the renderer may be
    // gone by then. Two builds in one frame queue numbers 1 and 2; the counter then reads 2, so
    // the first callback does nothing.
    const std::weak_ptr<int> alive = buildId_;
    const int build = ++*buildId_;
    loop_.AtEndOfFrame([this, alive, build] {
        const std::shared_ptr<int> id = alive.lock();
        if (id && *id == build) FitBoardToArea();
    });
}

void GameRenderer::FitBoardToArea() {
    ports_.Play->InitMinMovePixels();
    ports_.Overlay->SyncCoinGroupShade();

    // The game area lies between the top bar's bottom edge and the bottom bar's top edge.
    const Vec3 topBarBL = scene_.WorldCorners(*refs_.imgTopRef)[0];
    // The bars' corners are used as screen pixels with y growing upwards, so the balloon's height
    // is added to the bottom edge and the caption's is taken from the screen height, both before
    // the conversion to world units.
    const Vec3 bottomBarTL = scene_.WorldCorners(*refs_.imgBottomRef)[1];
    const float areaTop = metrics_.Screen2World(topBarBL.x, topBarBL.y).y;
    // A level that brings a tool's balloon keeps the room it takes over the bar.
    const int level = state_.Data().CurrLevel;
    const float balloon = ports_.Tools->BalloonRoomPx(level);
    const float areaBottom = metrics_.Screen2World(bottomBarTL.x, bottomBarTL.y + balloon).y;
    // A level whose hints bring a caption keeps the band the box takes under the top bar.
    const float caption = ports_.Tutorial->CaptionRoomPx(level);
    const float captionBottom =
        metrics_.Screen2World(topBarBL.x, static_cast<float>(scene_.ScreenHeight()) - caption).y;
    // Only the part of the caption that reaches below the top bar costs room. With the area's top
    // at 4.0, a caption ending at 3.5 takes 0.5, and one ending at 4.2 takes nothing.
    const float topRoom = caption > 0 ? std::max(0.0f, areaTop - captionBottom) : 0;

    Node& root = *refs_.hexRoot;
    if (!tileTLRef_ || !tileBRRef_) {  // a board without cells has nothing to fit
        root.SetActive(true);
        return;
    }
    // The callback really moves and scales the root before measuring, so the corner bounds come
    // from the scene itself. The root keeps the placement of the last call, as nothing afterwards
    // sets it again.
    const BoardFitResult fit = FitBoard(
        metrics_.World(), areaTop, areaBottom,
        [&](Vec3 rootPos, float scale, CellBounds& topLeft, CellBounds& bottomRight) {
            root.SetLocalPosition(rootPos);
            root.SetLocalScale({scale, scale, scale});
            topLeft = Bounds(scene_, *tileTLRef_);
            bottomRight = Bounds(scene_, *tileBRRef_);
        },
        topRoom);
    ApplyBoardFit(fit, lvlRows_, lvlCols_, metrics_);
    DestroyReferenceCells();

    ports_.Overlay->SyncCoinGroupShade();
    root.SetActive(true);
    if (!state_.IsCurrLvlPastEnd()) ports_.Overlay->HideGameOverlay(true, isUndo_);

    // Copied because the flag is cleared before the analytics check below, which reports no level
    // start for an undo.
    const bool wasUndo = isUndo_;
    isUndo_ = false;
    ports_.Play->ResetStats(false);
    ports_.Merges->ClearMergeInfo();
    if (ports_.Readiness->FBReady() && !wasUndo) analytics_.LogLevelStart(state_.Data().CurrLevel);
}

void GameRenderer::DestroyReferenceCells() {
    // Clearing the pointers makes a second call do nothing, so RenderLevel can call this whether
    // or not a fitting has run.
    for (Node** ref : {&tileTLRef_, &tileBRRef_}) {
        if (*ref && (*ref)->Parent()) (*ref)->Parent()->DestroyChild(**ref);
        *ref = nullptr;
    }
}

void GameRenderer::DisposeLevel() {
    ports_.Play->EnablePlay(false);
    ports_.Play->ClearTouchInfo();
    // Tiles were hung under cells by RenderLevel, so they and the copies go back under the pool's
    // parent. The cells already belong to the root and stay there.
    for (auto& [name, pool] : objectPool_)
        pool.ReleaseAll(name == PoolInner || name == PoolInnerProxy);
}

void GameRenderer::ReloadLevel(bool IsUndo) {
    DisposeLevel();
    // An undo continues the same attempt, so it logs no end here, just as the fitting logs no
    // start for it.
    if (!IsUndo) analytics_.LogLevelEnd(state_.Data().CurrLevel, false);
    RenderLevel(IsUndo);
}

// Bit k of the mask stands for slice k + 1. A mask of 5 (binary 000101) shows slices 1 and 3 and
// sockets 2, 4, 5 and 6. A mask of 0 also switches off the base, and the sockets with it, as they
// are its descendants.
void GameRenderer::SetHexInner(Node& GOInner, const JSHexData& HexData, bool SetProps) const {
    const std::uint8_t mask = HexData.Inner(LH::IdxHISliceMask);
    GOInner.Require("Inner/Base").SetActive(mask != 0);
    const bool covered = IsCovered(HexData);
    const bool movable = IsMovable(HexData);
    GOInner.Require("Inner/Cover").SetActive(SetProps && covered);
    GOInner.Require("Inner/Fixed").SetActive(SetProps && !movable);

    Node& border = GOInner.Require("Inner/SliceBorder");
    border.SetActive(false);
    bool borderSet = false;
    for (int k = 0; k < 6; ++k) {
        const bool present = (mask >> k) & 1;
        const int code = HexData.Inner(LH::IdxHISlice1Clr + k);
        const Color c = colors_.GetSliceColor(code);
        Node& slice = GOInner.Require(SlicePaths[k]);
        slice.SetActive(present);
        // A socket shows only where no slice covers it.
        GOInner.Require(SocketPaths[k]).SetActive(!present);
        if (present) DressSlice(slice, code, c);
        // The lowest-numbered slice present gives the border its colour. The border itself stays
        // hidden here and is only prepared.
        if (present && !borderSet) {
            border.SetColor(c.WithAlpha(SliceBorderAlpha));
            borderSet = true;
        }
    }
}

Node& GameRenderer::GetInnerProxy(const JSHexData& HexData) {
    // A cell without a drawn hexagon gets its copy at the root's position. The record is not
    // changed, so its HIGO still names the original tile.
    const Vec3 at = HexData.HOGO ? HexData.HOGO->WorldPosition() : refs_.hexRoot->WorldPosition();
    Node& proxy = Pool(PoolInnerProxy).Get(at);
    SetHexInner(proxy, HexData, true);
    return proxy;
}

void GameRenderer::ReleaseInnerProxy() {
    // Returns all copies together, so a caller must not release while another still uses one.
    Pool(PoolInnerProxy).ReleaseAll(true);
}

const JSHexData* GameRenderer::CellAt(int Row, int Col) const {
    // Both coordinates need checking, because a column out of range would still give a valid index
    // in the next row: with 5 columns, (1, 6) would become entry 5, which is (2, 1).
    if (Row < 1 || Col < 1 || Row > lvlRows_ || Col > lvlCols_) return nullptr;
    const auto& cells = state_.CurrLevelData().LvlDtl;
    const std::size_t idx = static_cast<std::size_t>(GetFlatIdx(Row - 1, Col - 1));
    return idx < cells.size() ? &cells[idx] : nullptr;
}

std::uint8_t GameRenderer::GetSliceMask(int Row, int Col) const {
    const JSHexData* cell = CellAt(Row, Col);
    return cell ? cell->Inner(LH::IdxHISliceMask) : 0;
}

Vec3 GameRenderer::GetTileWPos(int Row, int Col) const {
    const JSHexData* cell = CellAt(Row, Col);
    return cell && cell->HOGO ? cell->HOGO->WorldPosition() : DefaultVect3;
}

Vec3 GameRenderer::GetTilePPos(int Row, int Col) const {
    const Vec3 w = GetTileWPos(Row, Col);
    // The marker for a missing cell skips the conversion, so callers can compare pixel and world
    // results with the same value.
    return w == DefaultVect3 ? w : metrics_.World2Screen(w.x, w.y);
}

int GameRenderer::GetLevelGiftCoins(int LvlNo) {
    return LevelGiftCoins(LvlNo);
}

bool GameRenderer::ShowGDPRConsent() {
    const GameStateData& d = state_.Data();
    if (d.AdsConsent != EnumAdsConsent::Unknown || d.CurrLevel < ConsentFirstLevel) return false;
    ports_.Consent->Show();
    return true;
}

bool GameRenderer::ShowRating() {
    const GameStateData& d = state_.Data();
    // Due while attempts remain and the countdown has run out: 2 attempts with a counter of 1 must
    // wait, with 0 the prompt opens.
    if (d.RatingAttempts <= 0 || d.RatingDownCntr > 0) return false;
    state_.RatingAttemptsUpdate(false);
    ports_.Rating->Show();
    return true;
}

// Each check returns true when it has opened its prompt, and that ends the chain, so at most one
// prompt opens per run and the hints come only when none did. Past the last level just the gift is
// skipped.
void GameRenderer::ShowDailyGift() {
    if (ShowGDPRConsent()) return;
    if (!state_.IsCurrLvlPastEnd() && ports_.Gift->ShowIfDue()) return;
    if (ShowRating()) return;
    ShowLevelHelpers();
}

void GameRenderer::ShowLevelHelpers() {
    const int lvl = state_.Data().CurrLevel;
    ports_.Tutorial->ShowHelpers(lvl);
    ports_.Tools->HighlightToolButton();
    ports_.Tools->BalloonToolShow(true, lvl);
}

}  // namespace qv
