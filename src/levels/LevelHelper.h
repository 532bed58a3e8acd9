#pragma once
// Level numbers, packs and the reading of level records from pack text assets.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/Resources.h"
#include "levels/LevelData.h"

namespace qv {

/// A pack asset that is missing or does not hold the level asked for; the message names the path.
class LevelDataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class LevelHelper {
  public:
    // Level header LvlHdr.
    static constexpr std::size_t IdxLDLvlNo = 0;
    static constexpr std::size_t IdxLDLvlRows = 1;
    static constexpr std::size_t IdxLDLvlCols = 2;
    static constexpr std::size_t IdxLDLvlVer = 3;
    static constexpr std::size_t IdxLDLvlMerges = 4;
    static constexpr std::size_t IdxLDLvlRevealCnt = 5;
    static constexpr std::size_t IdxLDLvlRotateCnt = 6;
    static constexpr std::size_t IdxLDLvlPaintCnt = 7;
    static constexpr std::size_t MinHeaderLength = 5;

    // Outer bytes HOD.
    static constexpr std::size_t IdxHORow = 0;
    static constexpr std::size_t IdxHOCol = 1;
    static constexpr std::size_t IdxHOEdgeMask = 2;
    static constexpr std::size_t IdxHOFill = 3;
    static constexpr std::size_t OuterLength = 4;

    // Inner bytes HID.
    static constexpr std::size_t IdxHISliceClrs = 0;
    static constexpr std::size_t IdxHISliceMask = 1;
    static constexpr std::size_t IdxHISlice1Clr = 2;
    static constexpr std::size_t IdxHISlice2Clr = 3;
    static constexpr std::size_t IdxHISlice3Clr = 4;
    static constexpr std::size_t IdxHISlice4Clr = 5;
    static constexpr std::size_t IdxHISlice5Clr = 6;
    static constexpr std::size_t IdxHISlice6Clr = 7;
    static constexpr std::size_t IdxHIProperties = 8;
    static constexpr std::size_t InnerLength = 9;

    // Property bits of HID[IdxHIProperties].
    static constexpr std::uint8_t BitHIPropMovable = 1;
    static constexpr std::uint8_t BitHIPropCover = 2;

    static constexpr int DefaultMaxLvl = 500;
    /// The largest board the game draws. The largest shipped level is 7 rows by 6 columns; these
    /// leave room for six times its cells, while a board from a file can never cost more than
    /// the memory bar allows (each drawn cell takes about 90 kB of scene and drawing).
    static constexpr std::size_t MaxBoardRows = 16;
    static constexpr std::size_t MaxBoardCols = 16;
    /// The largest grid a shipped level may use (11 half-rows, 7 columns: a tile stays near a
    /// fingertip wide on a phone). An undo snapshot is a copy of a board the game played from its
    /// packs, so a larger one in a file is damage; this keeps 500 snapshots to a few megabytes.
    static constexpr std::size_t LargestShippedRows = 11;
    static constexpr std::size_t LargestShippedCols = 7;

    /// `resources` must outlive the helper; `maxLvl` is fixed for the run.
    explicit LevelHelper(const ResourceStore& resources, int maxLvl = DefaultMaxLvl)
        : resources_(resources), maxLvl_(maxLvl) {}

    int MaxLvl() const { return maxLvl_; }

    /// The record of level `LvlNo`, read and parsed anew on every call (levels above MaxLvl wrap).
    /// Throws LevelDataError naming the resource path when the pack is missing or malformed.
    JSLvlData GetLevel(int LvlNo) const;

    /// Throws LevelDataError naming the first pack that levels 1 to MaxLvl need and that is not
    /// there, with the message GetLevel gives for it.
    void CheckPacks() const;

    /// Pack number and place within the pack (both from 1); no wrap above MaxLvl.
    static void SetPackNLevelNo(int LevelNo, int& PackNo, int& PackLvlNo);
    static int GetLevelsCnt(int PackNo);
    static int GetCoinsCnt(int PackNo);
    static int GetPackStart(int PackNo);

    /// "Levels/levelsp" + pack + "s1".
    static std::string PackPath(int PackNo);

    /// Parses a pack text in the single-quote dialect (double quotes read the same).
    /// Throws LevelDataError with `path` in its message.
    static JSPackData ParsePack(std::string_view text, std::string_view path);

    /// What makes a board undrawable (short header, more rows or columns than MaxBoardRows and
    /// MaxBoardCols, cell count not Rows × Cols, no board cell at all, short cell arrays, a board
    /// cell's slice mask above 63, a slice of a colour other than 1, 2, 4 or 8), or nothing when
    /// the board is sound. Cells off the board (fill byte not 1) are never drawn, so their inner
    /// bytes are not judged.
    static std::optional<std::string> BoardFault(const JSLvlData& level);
    /// BoardFault, and more rows or columns than the largest shipped level.
    static std::optional<std::string> SnapshotFault(const JSLvlData& snapshot);

    /// Writes a pack in the single-quote dialect, one level per line.
    static std::string WritePack(const JSPackData& pack);

  private:
    const ResourceStore& resources_;
    int maxLvl_;
};

}  // namespace qv
