#pragma once
// Board shapes: which cells of a level's grid are on the board. Shapes come in a few kinds
// (holes, a ring, a diamond, a hexagon, staggered edges, two islands joined by one lane, a plain
// rectangle), each sized to the cells a level needs, and are drawn for all levels in level order
// so that no footprint serves many levels, nor two levels in a row.

#include <cstdint>
#include <string>
#include <vector>

namespace qv::levelgen {

struct BoardShape {
    std::string Kind;
    int Rows = 0, Cols = 0;
    std::vector<std::uint8_t> Cells;  ///< row-major, 1 on the board; all of one parity

    bool On(int row, int col) const;
    int Count() const;
    /// Two shapes share a footprint when the same cells of the same grid are on the board.
    bool SameFootprint(const BoardShape& other) const {
        return Rows == other.Rows && Cols == other.Cols && Cells == other.Cells;
    }
};

/// The footprint as text, "RxC:" and a 1 or 0 for each cell: equal for shapes that share it.
std::string FootprintKey(const BoardShape& s);

/// What shaping a level asks for: at least `MinCells` board cells, and `Plain` for the first
/// levels, which keep to the gentle kinds (no ring, no islands).
struct ShapeNeed {
    int MinCells = 5;
    bool Plain = false;
};

/// Shapes for levels 1 to needs.size(), in order: no footprint used more than `maxUses` times
/// and never by two levels in a row. Deterministic for the same needs and seed.
std::vector<BoardShape> DrawShapes(const std::vector<ShapeNeed>& needs, int maxUses,
                                   std::uint64_t seed);

}  // namespace qv::levelgen
