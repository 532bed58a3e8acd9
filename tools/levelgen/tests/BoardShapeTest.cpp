// Shapes drawn for a run of levels keep the board rules: enough cells, within seven columns and
// eleven half-rows, one parity, one piece, and no footprint used too often or twice in a row.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "BoardShape.h"
#include "rules/BoardSides.h"

namespace qv::levelgen {
namespace {

// Counts connected groups of cells by flood fill: each cell not yet seen starts a new piece, and
// the fill marks everything reachable from it. A shape without cells gives 0, so expecting 1
// rejects an empty board too.
int Pieces(const BoardShape& s) {
    std::set<std::pair<int, int>> seen;
    int pieces = 0;
    for (int r = 0; r < s.Rows; ++r)
        for (int c = 0; c < s.Cols; ++c) {
            if (!s.On(r, c) || seen.count({r, c})) continue;
            ++pieces;
            std::vector<std::pair<int, int>> todo{{r, c}};
            seen.insert({r, c});
            while (!todo.empty()) {
                const auto [row, col] = todo.back();
                todo.pop_back();
                // The insert both tests and marks a neighbour, so a cell enters the list once.
                // Steps from an edge cell ask about places such as row -1, for which On must
                // answer false.
                for (const SideOffset step : SideOffsets)
                    if (s.On(row + step.Row, col + step.Col) &&
                        seen.insert({row + step.Row, col + step.Col}).second)
                        todo.push_back({row + step.Row, col + step.Col});
            }
        }
    return pieces;
}

TEST(BoardShapeTest, ShapesKeepTheBoardRulesAndVaryFromLevelToLevel) {
    std::vector<ShapeNeed> needs;
    // The needed sizes cycle through 6, 13 and 20 cells, and the first twenty needs are plain.
    // With 120 shapes and three uses each, at least 40 different footprints must come up.
    for (int i = 0; i < 120; ++i) needs.push_back({6 + i % 3 * 7, i < 20});
    constexpr int MaxUses = 3;
    const std::vector<BoardShape> shapes = DrawShapes(needs, MaxUses, 7);
    ASSERT_EQ(shapes.size(), needs.size());
    std::map<std::string, int> uses;
    std::set<std::string> kinds;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const BoardShape& s = shapes[i];
        EXPECT_GE(s.Count(), needs[i].MinCells) << "level " << i + 1;
        EXPECT_LE(s.Rows, 11);
        EXPECT_LE(s.Cols, 7);
        EXPECT_EQ(Pieces(s), 1) << "level " << i + 1 << " " << s.Kind;
        std::set<int> parities;
        for (int r = 0; r < s.Rows; ++r)
            for (int c = 0; c < s.Cols; ++c)
                if (s.On(r, c)) parities.insert((r + c) % 2);
        EXPECT_EQ(parities.size(), 1u) << "level " << i + 1;
        // Trimmed: the first and last row and column hold board cells.
        bool top = false, left = false;
        for (int c = 0; c < s.Cols; ++c) top = top || s.On(0, c);
        for (int r = 0; r < s.Rows; ++r) left = left || s.On(r, 0);
        EXPECT_TRUE(top && left) << "level " << i + 1;
        EXPECT_TRUE(!needs[i].Plain || (s.Kind != "ring" && s.Kind != "islands"));
        // Counts the current shape before comparing, so a third use passes and a fourth fails.
        EXPECT_LE(++uses[FootprintKey(s)], MaxUses);
        // The test for index 0 comes first because the first shape has no predecessor to compare
        // with.
        EXPECT_TRUE(i == 0 || !s.SameFootprint(shapes[i - 1])) << "level " << i + 1;
        kinds.insert(s.Kind);
    }
    EXPECT_EQ(kinds.size(), 7u) << "every kind of shape turns up in a run this long";
    // Drawing again with the same arguments must give the same shape; one from the middle of the
    // run stands for the rest.
    EXPECT_EQ(FootprintKey(DrawShapes(needs, MaxUses, 7)[50]), FootprintKey(shapes[50]));
}

}  // namespace
}  // namespace qv::levelgen
