#pragma once
// The board builder: turns the live board into pooled scene objects (a cell hexagon per filled
// cell and a tile inside it), fits the board into the game area at the end of the frame of each
// build, hands out tile copies for slides and tools, tears the board down, and one second after
// each build runs the chain of start-of-level prompts.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Vec.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Material.h"
#include "engine/scene/Scene.h"
#include "levels/BoardFit.h"
#include "levels/GameMetrics.h"
#include "render/BoardPorts.h"
#include "render/ObjectPool.h"
#include "scene/BoardArt.h"
#include "scene/SliceColorSource.h"
#include "services/Analytics.h"
#include "state/GameState.h"

namespace qv {

class GameRenderer {
  public:
    static constexpr float gapScaled = TileSteps::gapScaled;  ///< world units between hexagons
    static constexpr std::string_view PoolOuter = "HEXOUTER";
    static constexpr std::string_view PoolInner = "HEXINNER";
    static constexpr std::string_view PoolInnerProxy = "HEXINNERPROXY";
    /// Name of the delayed prompt chain in the frame loop.
    static constexpr std::string_view ShowDailyGiftCall = "GameRenderer.ShowDailyGift";

    /// Every reference must outlive the renderer. Nothing happens until Initialize().
    GameRenderer(Scene& scene, FrameLoop& loop, GameState& state, GameMetrics& metrics,
                 const SliceColorSource& colors, Analytics& analytics, BoardRefs refs,
                 BoardPorts ports = {});
    ~GameRenderer();
    GameRenderer(const GameRenderer&) = delete;
    GameRenderer& operator=(const GameRenderer&) = delete;

    /// Replaces the ports; the game controller connects the controllers made after the renderer.
    void Connect(BoardPorts ports) { ports_ = ports; }
    const BoardPorts& Ports() const { return ports_; }

    /// Tile metrics from the cell template's "Outer" sprite, and the three pools. The metrics'
    /// view (visible world and camera) must be set before.
    void Initialize();

    /// Builds the live board. Call DisposeLevel() first when another board is on screen.
    void RenderLevel(bool IsUndo);
    /// Stops board play and returns every pooled object.
    void DisposeLevel();
    /// Restart (reports the level as failed) or undo rebuild of the live board.
    void ReloadLevel(bool IsUndo);

    /// Draws a tile object from a cell record: base, slices, border colour, and with `SetProps`
    /// the cover and the fixed mark.
    void SetHexInner(Node& GOInner, const JSHexData& HexData, bool SetProps) const;
    /// A pooled copy of the cell's tile at the cell's drawn hexagon, drawn with its properties.
    Node& GetInnerProxy(const JSHexData& HexData);
    void ReleaseInnerProxy();
    /// The parts of a pooled cell object (a cell's `HOGO`), found once when the pool made it.
    const CellParts& Parts(const Node& cell) const { return cellParts_.at(&cell); }

    /// Grid size of the level on screen, set at the start of every build.
    static int Rows() { return lvlRows_; }
    static int Cols() { return lvlCols_; }
    /// Position in the cell list of zero-based (row, column); no range check.
    static int GetFlatIdx(int RZero, int CZero) { return RZero * lvlCols_ + CZero; }
    /// Slice mask of one-based (row, column) of the live board; 0 for an empty inner array.
    std::uint8_t GetSliceMask(int Row, int Col) const;
    /// World position of the cell's drawn hexagon, or DefaultVect3 when it has none.
    Vec3 GetTileWPos(int Row, int Col) const;
    /// Pixel position of the same, or DefaultVect3 unchanged.
    Vec3 GetTilePPos(int Row, int Col) const;

    /// The start-of-level prompt chain: consent, gift, rating, else the level's hints and tools.
    void ShowDailyGift();
    /// The end of a level's openers: its tutorial hints, the tool highlight and balloon.
    void ShowLevelHelpers();
    /// Coins of the level gift of `LvlNo`; 0 for a level without one.
    static int GetLevelGiftCoins(int LvlNo);
    /// Opens the consent prompt when it is still unanswered from level 10 on.
    bool ShowGDPRConsent();
    /// Opens the rating prompt when one is due.
    bool ShowRating();

    ObjectPool& Pool(std::string_view name);
    /// The build under way is an undo rebuild (until its fitting has run).
    bool IsUndo() const { return isUndo_; }
    /// The two reference cells exist between a build and its fitting.
    Node* TileTLRef() const { return tileTLRef_; }
    Node* TileBRRef() const { return tileBRRef_; }

  private:
    const JSHexData* CellAt(int Row, int Col) const;
    void FitBoardToArea();
    void DestroyReferenceCells();

    static inline int lvlRows_ = 0;
    static inline int lvlCols_ = 0;

    Scene& scene_;
    FrameLoop& loop_;
    GameState& state_;
    GameMetrics& metrics_;
    const SliceColorSource& colors_;
    Analytics& analytics_;
    BoardRefs refs_;
    BoardPorts ports_;
    std::map<std::string, ObjectPool, std::less<>> objectPool_;
    std::unordered_map<const Node*, CellParts> cellParts_;  ///< every pooled cell's parts
    Node* tileTLRef_ = nullptr;
    Node* tileBRRef_ = nullptr;
    bool isUndo_ = false;
    // A fitting queued for the end of the frame runs only for the newest build, and only while
    // the renderer lives.
    std::shared_ptr<int> buildId_ = std::make_shared<int>(0);
};

}  // namespace qv
