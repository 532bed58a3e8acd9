// The bulb's caption names the first move's tile the way a player counts it: by its place among
// the tiles of its column, where a hole in the column is no place.
#include <gtest/gtest.h>

#include "TutorialScript.h"
#include "levels/LevelHelper.h"

namespace qv::levelgen {
namespace {

using LH = LevelHelper;

TEST(TutorialScriptTest, TheBulbCountsOnlyBoardCellsAboveItsTile) {
    // One column of three cells, the top one a hole: the tapped tile at row 4 is the second.
    GeneratedLevel g;
    g.Plan.Level = BulbLevels[0];
    g.Level.LvlHdr = {static_cast<std::uint8_t>(g.Plan.Level), 5, 1, 1, 3, 0, 0, 0};
    for (int r = 0; r < 5; ++r) {
        JSHexData hex;
        const bool board = r == 2 || r == 4;
        hex.HOD = {static_cast<std::uint8_t>(r + 1), 1, 0, static_cast<std::uint8_t>(board)};
        if (board) hex.HID.assign(LH::InnerLength, 0);
        g.Level.LvlDtl.push_back(hex);
    }
    g.Solution.Moves = {{MoveKind::Tap, 4, 0}};
    const std::string script = WriteTutorialScript({g});
    EXPECT_NE(script.find("the second tile from the top in column 1."), std::string::npos)
        << script;
}

}  // namespace
}  // namespace qv::levelgen
