/*
 * Plays the out-of-merges and out-of-coins offers through taps and passing time against the game
 * state, checking what they charge, grant, save and show. OfferRig builds both panels, a router
 * that takes advert answers to the panel concerned, and an advert service that either rewards at
 * once or has nothing to show. Taps go from the engine's button callback to a panel's OnClick, and
 * effects return through ports and callbacks that the rig logs. Tests set the coins before opening
 * an offer and then run time forward, since advert grants and error strips play out over time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineDriver.h"
#include "StateTestSupport.h"
#include "engine/Engine.h"
#include "engine/anim/TimelinePlayer.h"
#include "rewards/PanelOutOfCoins.h"
#include "rewards/PanelOutOfMerges.h"
#include "rules/MergeSequenceStats.h"
#include "scene/OfferArt.h"

namespace qv {
namespace {

/// An advert service whose adverts are always watched to the end; it answers through the
/// offers' router as the advert controller does.
struct WatchedAds final : RewardAds {
    // Must be set before the first ShowReward call, which uses it unchecked. The rig does so once
    // the router exists.
    AdRewardOffers* offers = nullptr;
    std::vector<EnumRewardType> asked;
    bool ShowReward(EnumRewardType r) override {
        asked.push_back(r);
        // The reward is announced before ShowReward returns, so a panel has to cope with its
        // answer arriving inside its own request.
        offers->RewardAnim(r);
        return true;
    }
};

/// Both offers on their own scene with the real game state; the HUD's gift animation is a
/// stand-in that credits and saves as the HUD does.
struct OfferRig final : test::EngineDriver, SoundPlayer {
    explicit OfferRig(bool watched = false) {
        // The art builders take these two nodes of the HUD as arguments, so they must be in the
        // scene before either panel is built.
        Node& hud = engine.scene.AddCanvas("HUDRoot");
        Node& merges = hud.AddChild("MergesStandIn");
        merges.rect = RectTransform{{1, 1}, {1, 1}, {0.5f, 0.5f}, {-250, -115}, {150, 110}};
        Node& coin = hud.AddChild("CoinStandIn");
        coin.rect = RectTransform{{0, 1}, {0, 1}, {0.5f, 0.5f}, {230, -115}, {64, 64}};
        rig.state.Initialize();
        oom = std::make_unique<PanelOutOfMerges>(engine.scene,
                                                 BuildOutOfMergesArt(engine.scene, merges),
                                                 rig.state, stats, [this] { ++replays; });
        ooc = std::make_unique<PanelOutOfCoins>(
            engine.scene, BuildOutOfCoinsArt(engine.scene, coin), [this](int coins) {
                // The amount is logged as well as credited, so a test can tell a grant that came
                // through this callback from coins the panel might add itself.
                giftCoins.push_back(coins);
                rig.Data().Coins += coins;
                rig.state.SaveState();
            });
        // The order matters: the router needs both panels, and both advert services need the
        // router.
        router = std::make_unique<RewardOfferRouter>(oom.get(), ooc.get());
        noAds = std::make_unique<NoRewardAds>(*router);
        ads.offers = router.get();
        // One set of ports serves both panels, so touch holds the board switches of both offers in
        // the order they happened. The cast gives the two branches of the conditional a common
        // pointer type.
        const OfferPorts ports{.Sound = this,
                               .BoardTouch = [this](bool on) { touch.push_back(on); },
                               .Ads = watched ? static_cast<RewardAds*>(&ads) : noAds.get()};
        for (RewardOfferPanel* p : {static_cast<RewardOfferPanel*>(oom.get()),
                                    static_cast<RewardOfferPanel*>(ooc.get())}) {
            engine.loop.Add(*p);
            p->Connect(ports);
        }
        // The tag prefix picks the panel, so taps on the two offers stay apart even when both are
        // open.
        engine.onButton = [this](Node& b) {
            if (b.tag.starts_with("BTNOOM")) oom->OnClick(b.tag);
            if (b.tag.starts_with("BTNOOC")) ooc->OnClick(b.tag);
        };
        engine.loop.Start();
    }
    void PlaySound(EnumSoundEnum s) override { sounds.push_back(s); }
    /// The merge-buying button's state as the player sees it: takes touches and unshaded.
    bool BuyOn(int merges) const {
        const Node& b =
            oom->Panel().Require("ContentRoot/Box/VGroup/Move" + std::to_string(merges) + "/Btn");
        const bool shaded = b.Require("Skin/SkinShadeOff").Active();
        // The check sits in the helper so that each reading of a button also proves that its shade
        // agrees with whether it takes touches.
        EXPECT_EQ(b.button->interactable, !shaded);
        return b.button->interactable;
    }
    int Count(EnumSoundEnum s) const {
        int n = 0;
        for (EnumSoundEnum x : sounds) n += x == s;
        return n;
    }
    /// An empty allowance and `coins` coins, the offer open.
    void OutOfMerges(int coins) {
        rig.Data().Coins = coins;
        // The arguments are changes, not totals: taking off the present merges brings the count to
        // zero, and the 0 leaves the coins set above alone.
        rig.state.SetMergesCoins(-rig.Data().Merges, 0, false);
        oom->Show();
        // Gives the offer half a second to open before a test taps it.
        Run(0.5f);
    }

    test::StateRig rig;
    // Built from rig.state, so it has to stay declared after rig; members are initialized in
    // declaration order.
    MergeSequenceStats stats{rig.state};
    std::unique_ptr<PanelOutOfMerges> oom;
    std::unique_ptr<PanelOutOfCoins> ooc;
    std::unique_ptr<RewardOfferRouter> router;
    std::unique_ptr<NoRewardAds> noAds;
    WatchedAds ads;
    std::vector<EnumSoundEnum> sounds;
    std::vector<bool> touch;
    std::vector<int> giftCoins;
    int replays = 0;
};

TEST(OfferPanelTest, TheMergeButtonsTakeTouchesExactlyWhenTheirPriceIsThere) {
    struct Case {
        int coins;
        bool one, two;
    };
    // The prices are 150 for one merge and 275 for two. The cases stand on both sides of each, as
    // 149 and 150 or 274 and 275, so an off-by-one comparison shows up.
    for (const Case c : {Case{0, false, false}, Case{149, false, false}, Case{150, true, false},
                         Case{274, true, false}, Case{275, true, true}, Case{5000, true, true}}) {
        OfferRig rig;
        rig.OutOfMerges(c.coins);
        EXPECT_EQ(rig.BuyOn(1), c.one) << c.coins;
        EXPECT_EQ(rig.BuyOn(2), c.two) << c.coins;
    }
}

TEST(OfferPanelTest, BuyingMergesTakesThePriceGivesTheMergesAndCostsTheLevelItsReward) {
    struct Case {
        int coins;
        const char* tag;
        int merges;
    };
    // The purse holds exactly the price, so a purchase leaves 0 coins and both buttons must shut
    // again while the offer stays open.
    for (const Case c : {Case{150, "BTNOOMMERGE1", 1}, Case{275, "BTNOOMMERGE2", 2}}) {
        OfferRig rig;
        rig.OutOfMerges(c.coins);
        // Makes sure the flag is clear beforehand, so that finding it set later is the purchase's
        // doing.
        ASSERT_FALSE(rig.rig.Data().NoReward);
        rig.Tap(c.tag);
        EXPECT_EQ(rig.rig.Data().Coins, 0) << c.tag;
        EXPECT_EQ(rig.rig.Data().Merges, c.merges) << c.tag;
        // The merge count is kept in the game data and in the board's header, and a purchase has
        // to update both.
        EXPECT_EQ(rig.rig.Board().Header(LevelHelper::IdxLDLvlMerges), c.merges) << c.tag;
        // Reads the stored copy, which shows that the purchase was saved and not just applied in
        // memory.
        EXPECT_EQ(rig.rig.store.held->Coins, 0) << c.tag;
        EXPECT_TRUE(rig.rig.Data().NoReward) << c.tag;
        EXPECT_TRUE(rig.stats.ExtraMerges()) << c.tag;
        EXPECT_FALSE(rig.BuyOn(1)) << c.tag;
        EXPECT_FALSE(rig.BuyOn(2)) << c.tag;
        EXPECT_TRUE(rig.oom->IsShowing()) << c.tag;  // the player closes it or buys more
    }
}

TEST(OfferPanelTest, AnUnaffordableChoiceNeverTakesCoins) {
    OfferRig rig;
    rig.OutOfMerges(149);
    rig.Tap("BTNOOMMERGE1");
    // Calls the purchase directly, past the disabled button, so the panel must check the price
    // itself: 149 coins don't cover 275.
    rig.oom->UpdateMerges(2, 275);
    EXPECT_EQ(rig.rig.Data().Coins, 149);
    EXPECT_EQ(rig.rig.Data().Merges, 0);
    EXPECT_FALSE(rig.rig.Data().NoReward);
}

TEST(OfferPanelTest, AWatchedAdvertGivesFourMergesAfterThePauseAndTheFlight) {
    OfferRig rig(true);
    rig.OutOfMerges(100);
    // Drops the sounds of the opening, so the counts below belong to the advert's reward.
    rig.sounds.clear();
    rig.Tap("BTNOOMMERGEAD");
    EXPECT_EQ(rig.ads.asked, std::vector<EnumRewardType>{EnumRewardType::Merge4});
    EXPECT_TRUE(rig.oom->FlyingIcon().Active());
    // The runs add up to 0.25, 0.65 and 0.8 seconds after the tap: the pause, the flight, and the
    // landing with its grant.
    rig.Run(0.25f);  // still the pause: the icon waits on the strip
    EXPECT_EQ(rig.Count(EnumSoundEnum::GiftClaim), 0);
    EXPECT_FLOAT_EQ(rig.oom->FlyingIcon().LocalScale().x, 1);
    rig.Run(0.4f);  // in flight, shrinking
    EXPECT_EQ(rig.Count(EnumSoundEnum::GiftClaim), 1);
    EXPECT_LT(rig.oom->FlyingIcon().LocalScale().x, 1);
    // The merges are credited on landing, so the count must still be zero in mid-flight.
    EXPECT_EQ(rig.rig.Data().Merges, 0);
    rig.Run(0.15f);
    EXPECT_EQ(rig.rig.Data().Merges, 4);
    EXPECT_EQ(rig.rig.Data().Coins, 100);
    EXPECT_TRUE(rig.rig.Data().NoReward);
    EXPECT_FALSE(rig.oom->FlyingIcon().Active());
    // The icon shrank in flight, so its scale has to be restored or the next reward would start
    // out small.
    EXPECT_FLOAT_EQ(rig.oom->FlyingIcon().LocalScale().x, 1);
    EXPECT_EQ(rig.oom->Action(), "");
    EXPECT_FALSE(rig.oom->IsProcessing());
    EXPECT_EQ(rig.Count(EnumSoundEnum::GiftClaim), 1);
    EXPECT_TRUE(rig.oom->IsShowing());
    rig.Run(1.0f);
    EXPECT_EQ(rig.rig.Data().Merges, 4);  // granted once
}

TEST(OfferPanelTest, AWatchedAdvertOnTheCoinOfferGives500CoinsThroughTheHud) {
    OfferRig rig(true);
    rig.rig.Data().Coins = 30;
    rig.ooc->Show();
    rig.Run(0.5f);
    rig.Tap("BTNOOCCOINAD");
    // Nothing has been paid after 0.7 seconds, and the coins arrive within the next tenth. The two
    // runs bracket the moment of the grant.
    rig.Run(0.7f);
    EXPECT_TRUE(rig.giftCoins.empty());
    rig.Run(0.1f);
    // One entry of 500 means the callback ran once. It adds to the 30 coins held, giving 530 both
    // in memory and in the saved copy.
    EXPECT_EQ(rig.giftCoins, std::vector<int>{500});
    EXPECT_EQ(rig.rig.Data().Coins, 530);
    EXPECT_EQ(rig.rig.store.held->Coins, 530);
    EXPECT_TRUE(rig.ooc->IsShowing());
}

TEST(OfferPanelTest, WithoutAnAdvertTheStripSaysSoAndNothingIsGranted) {
    // Built without the flag, the rig uses NoRewardAds, which answers a request with an error
    // through the router.
    OfferRig rig;
    rig.OutOfMerges(0);
    rig.Tap("BTNOOMMERGEAD");
    EXPECT_EQ(rig.oom->ErrorLabel().label->text, "Can't show Ads. Try again");
    rig.Run(1.0f);
    // The strip's fade is held by the label's parent, so opacity is read there. It is up after one
    // second and gone after three.
    EXPECT_GT(rig.oom->ErrorLabel().Parent()->opacity->alpha, 0.9f);  // the error is up
    rig.Run(2.0f);
    EXPECT_LT(rig.oom->ErrorLabel().Parent()->opacity->alpha, 0.01f);  // and has gone again
    EXPECT_EQ(rig.rig.Data().Merges, 0);
    EXPECT_FALSE(rig.oom->FlyingIcon().Active());
    EXPECT_TRUE(rig.oom->IsShowing());

    rig.ooc->Show();
    rig.Run(0.5f);
    rig.Tap("BTNOOCCOINAD");
    EXPECT_EQ(rig.ooc->ErrorLabel().label->text, "Can't show Ads. Try again");
    EXPECT_TRUE(rig.giftCoins.empty());
}

TEST(OfferPanelTest, TheAdvertsAnswerGoesToTheOfferOfItsKindOnly) {
    OfferRig rig;
    rig.OutOfMerges(0);
    // Both offers are open at once, so an answer sent to the wrong one would leave a visible
    // trace.
    rig.ooc->Show();
    rig.Run(0.5f);
    rig.router->ShowAdError(EnumRewardType::Coin500, "No Network");
    EXPECT_EQ(rig.ooc->ErrorLabel().label->text, "No Network");
    EXPECT_EQ(rig.oom->ErrorLabel().label->text, "");
    rig.router->ShowAdError(EnumRewardType::None, "No Network");  // no offer of that kind
    // Goes straight to the router without a tap, so the reward must work even when the panel did
    // not ask for it. The second that follows covers pause and flight.
    rig.router->RewardAnim(EnumRewardType::Merge4);
    rig.Run(1.0f);
    EXPECT_EQ(rig.rig.Data().Merges, 4);
    EXPECT_TRUE(rig.giftCoins.empty());
}

TEST(OfferPanelTest, TheOffersStopTheBoardWhileUpAndReplayEndsWithTheBoardBack) {
    OfferRig rig;
    rig.OutOfMerges(0);
    EXPECT_EQ(rig.sounds.front(), EnumSoundEnum::Negative);
    EXPECT_EQ(rig.touch, std::vector<bool>{false});
    rig.Tap("BTNOOMREPLAY");
    EXPECT_EQ(rig.replays, 1);
    // The board is switched back on during the tap itself, before the half second in which the
    // offer closes.
    EXPECT_EQ(rig.touch, (std::vector<bool>{false, true}));
    rig.Run(0.5f);
    EXPECT_FALSE(rig.oom->IsShowing());

    rig.ooc->Show();
    rig.Run(0.5f);
    rig.Tap("BTNOOCCLOSE");
    // Hides an offer that its close button is already hiding. The touch log must gain one true
    // from this, not two, or the on and off switches would no longer pair up.
    rig.ooc->Hide();
    rig.Run(0.5f);
    EXPECT_FALSE(rig.ooc->IsShowing());
    EXPECT_EQ(rig.touch, (std::vector<bool>{false, true, false, true}));
}

}  // namespace
}  // namespace qv
