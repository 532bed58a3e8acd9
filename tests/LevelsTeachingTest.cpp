// Each teaching level does what the level table of docs/levels.md says it teaches, checked on
// the shipped board and its certificate played through the game's rules.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <string>
#include <vector>

#include "Certificates.h"
#include "engine/Resources.h"
#include "levels/LevelHelper.h"
#include "rules/BoardSides.h"
#include "rules/LaneRules.h"
#include "rules/MergeRules.h"
#include "rules/Move.h"

namespace qv {
namespace {

using LH = LevelHelper;

// A level as shipped, with each certificate move and the board just before it.
struct Played {
    JSLvlData Start;
    std::vector<Move> Moves;
    std::vector<JSLvlData> Before;  ///< the board each move is made on
};

// Replays the certificate from the shipped board and pairs Moves[i] with Before[i], so that a
// predicate can put any move to the rules later. An illegal move is reported with EXPECT because
// ASSERT needs a void function, and the replay then goes on with the next move.
Played Play(int level) {
    const DirectoryResources resources(QV_ASSET_DIR);
    Played p;
    p.Start = LevelHelper(resources).GetLevel(level);
    JSLvlData board = p.Start;
    for (const nlohmann::json& entry : test::Certificate(level).at("moves")) {
        const Move m = ReadMove(entry);
        p.Moves.push_back(m);
        // The copy must be taken before ApplyMove changes the board in place, or Before[i] would
        // already show the result of move i.
        p.Before.push_back(board);
        EXPECT_TRUE(ApplyMove(board, m)) << "level " << level << ": " << MoveText(m);
    }
    return p;
}

int Cols(const JSLvlData& b) {
    return b.Header(LH::IdxLDLvlCols);
}

// Cells lie row by row, counted from 0: on a board 5 columns wide, (3, 2) is index 3 * 5 + 2 = 17.
// The caller must pass a cell inside the grid.
const JSHexData& At(const JSLvlData& b, int row, int col) {
    return b.LvlDtl[static_cast<std::size_t>(row * Cols(b) + col)];
}

// Slides add 0 here, as they do not count against a level's merge allowance.
int Merges(const Played& p) {
    int n = 0;
    for (const Move& m : p.Moves) n += m.Kind == MoveKind::Tap;
    return n;
}

std::uint8_t Clrs(const JSHexData& hex) {
    return hex.Inner(LH::IdxHISliceClrs);
}

// Empty cells are skipped first, so one cannot satisfy a predicate such as "not movable".
bool AnyTile(const JSLvlData& b, const std::function<bool(const JSHexData&)>& pred) {
    for (const JSHexData& hex : b.LvlDtl)
        if (HasSlices(hex) && pred(hex)) return true;
    return false;
}

// The certificate's taps, each with what the rules decide on the board it is made on.
template <class Pred>
bool AnyTap(const Played& p, Pred pred) {
    for (std::size_t i = 0; i < p.Moves.size(); ++i) {
        const Move& m = p.Moves[i];
        if (m.Kind != MoveKind::Tap) continue;
        // The decision is asked of the board at that move, since earlier moves may have changed
        // the target and its givers.
        const JSLvlData& b = p.Before[i];
        if (pred(At(b, m.Row, m.Col), DecideMerge(b, m.Row, m.Col))) return true;
    }
    return false;
}

// Joins the target's places with those of its givers. A target holding places 1 to 3 (0b000111)
// with givers of 0b001000 and 0b110000 reaches 0b111111, the full tile.
bool Completes(const JSHexData& target, const MergeDecision& d) {
    std::uint8_t given = 0;
    for (const std::uint8_t mask : d.MaskList()) given |= mask;
    return (target.Inner(LH::IdxHISliceMask) | given) == FullSliceMask;
}

bool HasWildSlice(const JSHexData& hex) {
    for (std::size_t s = LH::IdxHISlice1Clr; s <= LH::IdxHISlice6Clr; ++s)
        if (hex.Inner(s) == WhiteClr) return true;
    return false;
}

// A lane of two or more tiles that ends next to a fixed tile: the fixed tile stops it.
bool LaneStopsAtFixedTile(const JSLvlData& b) {
    const int rows = b.Header(LH::IdxLDLvlRows), cols = Cols(b);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const JSHexData& hex = At(b, r, c);
            if (!IsBoardCell(hex) || IsMovable(hex)) continue;
            for (int side = 1; side <= HexSides; ++side) {
                const int n = SideNeighbourIndex(rows, cols, r, c, side);
                // A negative index means there is no neighbour, so it must be ruled out before n
                // is split into a row and a column.
                if (n < 0 || !IsLaneCell(b, n / cols, n % cols)) continue;
                // Opposite sides lie on one line, so 4, 5 and 3 become 1, 2 and 6 and WalkLane
                // gets a single number for each of the three axes.
                const int axis = side == 4 ? 1 : side == 5 ? 2 : side == 3 ? 6 : side;
                const Lane lane = WalkLane(b, n / cols, n % cols, axis);
                // The neighbour must be an end of the lane, which shows that the lane does not run
                // on past the fixed tile. A lane of one tile does not count, as it would show
                // nothing being stopped.
                if (lane.Count >= 2 && (lane.FlatIdxS == n || lane.FlatIdxE == n)) return true;
            }
        }
    return false;
}

// Shown gets the replayed level and says whether the idea appears; Idea is used just for the
// failure message.
struct Lesson {
    int Level;
    const char* Idea;
    std::function<bool(const Played&)> Shown;
};

TEST(LevelsTeachingTest, EveryTeachingLevelShowsItsIdeaOnItsBoard) {
    const std::vector<Lesson> lessons{
        {1, "a tap that merges, one target and one giver",
         [](const Played& p) {
             return p.Moves.size() == 1 && AnyTap(p, [](const JSHexData&, const MergeDecision& d) {
                        return d.GiverCnt == 1;
                    });
         }},
        {2, "a tile completed from several givers",
         [](const Played& p) {
             return AnyTap(p, [](const JSHexData& t, const MergeDecision& d) {
                 return d.GiverCnt >= 2 && Completes(t, d);
             });
         }},
        {3, "a slide that lines up a merge",
         [](const Played& p) {
             // Written as i + 1 < size() because size() - 1 would wrap to a huge number for an
             // empty list.
             for (std::size_t i = 0; i + 1 < p.Moves.size(); ++i)
                 if (p.Moves[i].Kind == MoveKind::Slide && p.Moves[i + 1].Kind == MoveKind::Tap)
                     return true;
             return false;
         }},
        {4, "two colours",
         [](const Played& p) {
             std::uint8_t all = 0;
             for (const JSHexData& hex : p.Start.LvlDtl)
                 if (HasSlices(hex)) all |= Clrs(hex);
             // The mask 7 drops the wildcard bit 8, so white slices do not count as a colour: 1 |
             // 2 | 8 = 11 becomes 3, which has two bits set.
             return std::popcount(static_cast<unsigned>(all & 7)) == 2;
         }},
        {5, "a tile of two colours, which gives but cannot be tapped",
         [](const Played& p) {
             const int cols = Cols(p.Start);
             for (int i = 0; i < static_cast<int>(p.Start.LvlDtl.size()); ++i) {
                 const JSHexData& hex = p.Start.LvlDtl[static_cast<std::size_t>(i)];
                 // More than one colour bit makes the tile mixed, and asking DecideMerge at its
                 // own cell confirms that a tap there is turned down.
                 if (HasSlices(hex) && std::popcount(static_cast<unsigned>(Clrs(hex))) > 1 &&
                     !DecideMerge(p.Start, i / cols, i % cols).Merges())
                     return true;
             }
             return false;
         }},
        {6, "a covered tile", [](const Played& p) { return AnyTile(p.Start, IsCovered); }},
        {7, "a fixed tile, and a lane stopping at it",
         [](const Played& p) {
             return AnyTile(p.Start, [](const JSHexData& h) { return !IsMovable(h); }) &&
                    LaneStopsAtFixedTile(p.Start);
         }},
        {8, "wildcard slices on a tile of another colour",
         [](const Played& p) {
             return AnyTile(p.Start, [](const JSHexData& h) {
                 // An all-white tile has exactly WhiteClr as its colours and is left out, so the
                 // wild slice must share its tile with another colour.
                 return HasWildSlice(h) && Clrs(h) != WhiteClr;
             });
         }},
        {10, "a breather: fewer merges than the level before",
         [](const Played& p) { return Merges(p) < Merges(Play(9)); }},
        {11, "a white tile that takes every colour",
         [](const Played& p) {
             return AnyTap(p, [](const JSHexData& t, const MergeDecision& d) {
                 return Clrs(t) == WhiteClr && d.Merges();
             });
         }},
        {15, "a breather: fewer merges than the level before",
         [](const Played& p) { return Merges(p) < Merges(Play(14)); }},
        {26, "the reveal tool: three covered tiles, two reveals with the level",
         [](const Played& p) {
             int covered = 0;
             for (const JSHexData& hex : p.Start.LvlDtl)
                 covered += HasSlices(hex) && IsCovered(hex);
             return covered >= 3 && p.Start.Header(LH::IdxLDLvlRevealCnt) == 2;
         }},
        {36, "the rotate tool: two rotates with the level",
         [](const Played& p) { return p.Start.Header(LH::IdxLDLvlRotateCnt) == 2; }},
        {46, "the paint tool: two paints with the level, and one merge to spare",
         [](const Played& p) {
             // The spare merge is the allowance in the header less the taps the certificate uses,
             // and it must be exactly one.
             return p.Start.Header(LH::IdxLDLvlPaintCnt) == 2 &&
                    p.Start.Header(LH::IdxLDLvlMerges) - Merges(p) == 1;
         }},
    };
    for (const Lesson& lesson : lessons)
        EXPECT_TRUE(lesson.Shown(Play(lesson.Level)))
            << "level " << lesson.Level << ": " << lesson.Idea;
}

}  // namespace
}  // namespace qv
