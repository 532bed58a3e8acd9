// The HUD's parts and the game's callouts keep clear of each other, of the bars and of the board
// at every supported shape: the coin counter beside the level's plate whatever the count, the
// tool balloons between the board and the tool row, the praise ribbon off the board's tiles.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ScreenMeasure.h"
#include "ScreensGame.h"
#include "shell/HUDButtons.h"
#include "shell/Manager.h"
#include "state/GameState.h"

namespace qv {
namespace {

using test::Overlap;
using test::ScreenOutline;
using test::ScreensGame;

std::string ShapeName(const test::ScreenShape& s) {
    return std::string(s.name) + " " + std::to_string(s.width) + "x" + std::to_string(s.height);
}

// The pill grows with the count; past the room before the plate its digits are drawn smaller.
TEST(ScreensKeepClearTest, TheCoinCounterStaysOffTheLevelPlateForAnyCount) {
    for (const test::ScreenShape& shape : test::SupportedShapes) {
        ScreensGame g(30, 30, 1200, shape.width, shape.height);
        g.PlayFromEntry();
        const Scene& s = g.GetScene();
        const std::string bar = "HUDRoot/HUDButtons/";
        const Node& pill = g.Find(bar + "HUDBtnsSK/CoinBar/CoinGroupShade");
        const Node& text = g.Find(bar + "HUDBtnsSK/CoinBar/CoinGroup/TextCoins");
        const Node& plate = g.Find(bar + "HUDOthers/NonToolRoot/TextShade");
        for (const int coins : {500, 12345, 99999, 1234567, INT_MAX}) {
            SCOPED_TRACE(ShapeName(shape) + ", " + std::to_string(coins) + " coins");
            g.Game().Refs().gameState->Data().Coins = coins;
            g.Game().Refs().hudBtns->SyncCoins();
            g.Seconds(0.1f);
            EXPECT_EQ(text.label->text, std::to_string(coins));
            EXPECT_FALSE(Overlap(ScreenOutline(s, pill), ScreenOutline(s, plate)));
            // The digits as drawn stay inside their pill.
            const Rect p = s.ScreenRect(pill), t = s.ScreenRect(text);
            EXPECT_GE(t.x, p.x);
            EXPECT_LE(t.x + t.w, p.x + p.w);
        }
    }
}

}  // namespace
}  // namespace qv
