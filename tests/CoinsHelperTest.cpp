// Prices, whether the player can pay, and stock used before coins.

#include <gtest/gtest.h>

#include "StateTestSupport.h"
#include "state/CoinsHelper.h"

namespace qv::test {
namespace {

class CoinsHelperTest : public testing::Test {
  protected:
    // The state is initialised before the helper is bound to it. Tests then set balances through
    // rig.Data() and look for the saved copy in rig.store.held.
    void SetUp() override {
        rig.state.Initialize();
        coins.Initialize(rig.state);
    }
    StateRig rig;
    CoinsHelper coins;
};

TEST_F(CoinsHelperTest, ABalanceEqualToThePriceIsEnough) {
    struct Row {
        const char* what;
        int price;
        bool (CoinsHelper::*can)() const;
    };
    // Tries each price at its edge: undo is allowed with 49 coins and refused with 48. A helper
    // that asked for more than the price would fail the first check.
    for (const Row& r :
         {Row{"undo", 49, &CoinsHelper::CanUndo}, Row{"bulb", 499, &CoinsHelper::CanBulb},
          Row{"reveal", 99, &CoinsHelper::CanReveal}, Row{"rotate", 199, &CoinsHelper::CanRotate},
          Row{"paint", 299, &CoinsHelper::CanPaint}}) {
        rig.Data().Coins = r.price;
        EXPECT_TRUE((coins.*r.can)()) << r.what;
        rig.Data().Coins = r.price - 1;
        EXPECT_FALSE((coins.*r.can)()) << r.what;
    }
}

TEST_F(CoinsHelperTest, PayingForUndoAndBulb) {
    rig.Data().Coins = 49;
    ASSERT_TRUE(coins.CanUndo());
    coins.DeductCoinsUndo();
    EXPECT_EQ(rig.Data().Coins, 0);

    rig.Data().Coins = 600;
    coins.DeductCoinsBulb();
    EXPECT_EQ(rig.Data().Coins, 101);
    // 600 less 499 leaves 101, and the stored record already shows it, so paying also saves.
    EXPECT_EQ(rig.store.held->Coins, 101);
}

// Each tool: one in stock with no coins is enough and costs nothing; without stock the price is
// taken; with both, the stock goes first.
TEST_F(CoinsHelperTest, StockIsUsedBeforeCoins) {
    // `stock` points at the tool's own counter. Undo and bulb have no row because their tests use
    // coins alone.
    struct Row {
        const char* what;
        int GameStateData::*stock;
        int price;
        bool (CoinsHelper::*can)() const;
        void (CoinsHelper::*deduct)();
    };
    for (const Row& r : {Row{"reveal", &GameStateData::ToolRevealCnt, 99, &CoinsHelper::CanReveal,
                             &CoinsHelper::DeductCoinsReveal},
                         Row{"rotate", &GameStateData::ToolRotateCnt, 199, &CoinsHelper::CanRotate,
                             &CoinsHelper::DeductCoinsRotate},
                         Row{"paint", &GameStateData::ToolPaintCnt, 299, &CoinsHelper::CanPaint,
                             &CoinsHelper::DeductCoinsPaint}}) {
        GameStateData& d = rig.Data();
        // For reveal at 99: 98 coins without stock are refused, and 0 coins with one in stock are
        // enough. With 1000 coins and one in stock, the first payment leaves 1000 and uses the
        // stock, and the second leaves 901.
        d.Coins = r.price - 1;
        d.*r.stock = 0;
        EXPECT_FALSE((coins.*r.can)()) << r.what;

        d.Coins = 0;
        d.*r.stock = 1;
        EXPECT_TRUE((coins.*r.can)()) << r.what;
        (coins.*r.deduct)();
        EXPECT_EQ(d.Coins, 0) << r.what;
        EXPECT_EQ(d.*r.stock, 0) << r.what;

        d.Coins = 1000;
        d.*r.stock = 1;
        (coins.*r.deduct)();
        EXPECT_EQ(d.Coins, 1000) << r.what;
        (coins.*r.deduct)();
        EXPECT_EQ(d.Coins, 1000 - r.price) << r.what;
        EXPECT_EQ(rig.store.held->Coins, 1000 - r.price) << r.what;
    }
}

TEST(CoinsHelperUninitialisedTest, NothingCanBePaidForBeforeInitialize) {
    // Never bound to a state, so there is no balance to read; the checks must answer no and not
    // touch the missing state.
    const CoinsHelper coins;
    EXPECT_FALSE(coins.CanUndo());
    EXPECT_FALSE(coins.CanReveal());
}

}  // namespace
}  // namespace qv::test
