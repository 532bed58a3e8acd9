#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EngineDriver.h"
#include "StateTestSupport.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "rewards/GiftRules.h"
#include "rewards/PanelDailyGift.h"
#include "scene/ArtKit.h"
#include "scene/GiftArt.h"

namespace qv {
namespace {

using test::LH;

DateTime At(int y, int mo, int d, int h, int mi) {
    return DateTime::FromCivil({y, mo, d, h, mi, 0}, DateTime::KindLocal);
}

/// Keeps every record the game state writes, as a file would have held it after each write.
class SavesStore final : public GameStateStore {
  public:
    bool Exists() const override { return false; }
    void Save(const GameStateData& Data) override { saves.push_back(Data); }
    GameStateData Load() override { return saves.back(); }
    void KeepUnreadable() override {}
    std::vector<GameStateData> saves;
};

/// The gift panel on its own scene with the real game state; the HUD's gift animation is a
/// stand-in that credits and saves as the HUD does.
struct GiftRig final : test::EngineDriver, SoundPlayer {
    explicit GiftRig(std::uint64_t seed = 1, DateTime now = At(2026, 3, 6, 12, 0))
        : EngineDriver(seed), device(clock, now) {
        Node& hud = engine.scene.AddCanvas("HUDRoot");
        coin = &hud.AddChild("CoinIconStandIn");
        coin->rect = RectTransform{{0, 1}, {0, 1}, {0.5f, 0.5f}, {230, -115}, {64, 64}};
        art = BuildGiftArt(engine.scene);
        state.Initialize();
        panel = std::make_unique<PanelDailyGift>(engine.scene, engine.loop, state, device, random,
                                                 art, *coin);
        panel->Initialize(GiftPanelPorts{
            .Sound = this,
            .BoardTouch = [this](bool on) { calls.push_back(on ? "touch on" : "touch off"); },
            .GiftItems =
                [this](int r, int o, int p, int c) {
                    calls.push_back("items " + std::to_string(r) + " " + std::to_string(o) + " " +
                                    std::to_string(p) + " " + std::to_string(c));
                    state.Data().Coins += c;
                    state.SaveState();
                },
            .OpenersDone = [this] { calls.push_back("openers"); }});
        engine.onButton = [this](Node& b) {
            if (b.tag == "BTNCLOSEDAILYGIFT") {
                panel->Hide();
            } else {
                panel->OnClick(b.tag);
            }
        };
        engine.loop.Start();
    }

    void PlaySound(EnumSoundEnum s) override {
        calls.push_back("sound " + std::to_string(static_cast<int>(s)));
    }

    /// Makes `lvl` the level at the frontier, its level gift last claimed at `prevLevelClaim`
    /// and the daily gift last claimed at `prevDaily`.
    void Frontier(int lvl, int prevLevelClaim, DateTime prevDaily) {
        GameStateData& d = state.Data();
        d.CurrLevel = d.OpenLevel = lvl;
        d.PrevLGClaimLevelNo = prevLevelClaim;
        d.PrevDGClaimDateTime = prevDaily;
    }
    Node& Box(const char* name) const {
        return art.panel->Require(std::string("ContentRoot/Box/") + name);
    }
    /// Which look of the box shows, 0 for none; -1 when the lid shows another.
    int Look(const char* name) const {
        int body = 0, lid = 0;
        for (int i = 1; i <= 4; ++i) {
            if (Box(name).Require("ContentRoot/BoxRoot/Box" + std::to_string(i)).Active()) body = i;
            if (Box(name).Require("ContentRoot/CoverRoot/Cover" + std::to_string(i)).Active())
                lid = i;
        }
        return body == lid ? body : -1;
    }
    std::string CoinLabel() const { return Box("GiftCoin").Require("Background/Text").label->text; }
    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call;
        return n;
    }

    MemoryResources resources = test::FixturePacks();
    LevelHelper levels{resources, LH::DefaultMaxLvl};
    SavesStore store;
    test::RecordingAnalytics analytics;
    MemoryLog log;
    GameState state{levels, store, analytics, log};
    RecordingDevice device;
    Node* coin = nullptr;
    GiftArtRefs art;
    std::unique_ptr<PanelDailyGift> panel;
    std::vector<std::string> calls;
};

TEST(GiftPanelTest, TheFourDailyBoxesWearTheFourLooksInTurnFromTheThemesNext) {
    struct Case {
        int theme;
        int tl, tr, br, bl;
    };
    for (const Case c : {Case{0, 1, 2, 3, 4}, Case{1, 2, 3, 4, 1}, Case{3, 4, 1, 2, 3}}) {
        GiftRig rig;
        rig.state.Data().ThemeIdx = c.theme;
        rig.panel->Show(true, false, 0);
        EXPECT_EQ(rig.Look("GiftBoxTL"), c.tl) << c.theme;
        EXPECT_EQ(rig.Look("GiftBoxTR"), c.tr) << c.theme;
        EXPECT_EQ(rig.Look("GiftBoxBR"), c.br) << c.theme;
        EXPECT_EQ(rig.Look("GiftBoxBL"), c.bl) << c.theme;
        EXPECT_EQ(rig.Look("GiftBox"), c.tl) << c.theme;
    }
}

TEST(GiftPanelTest, Level52OpensTheSingleBoxWith1300CoinsOnceAndOnlyOnce) {
    GiftRig rig;
    rig.Frontier(52, 49, rig.device.LocalNow());
    const int coins = rig.state.Data().Coins;
    ASSERT_TRUE(rig.panel->ShowIfDue());
    EXPECT_EQ(rig.art.panel->Require("ContentRoot/Box/TextCaption").label->text, "LEVEL GIFT");
    EXPECT_TRUE(rig.Box("GiftBox").Active());
    for (const char* daily : {"GiftBoxTL", "GiftBoxTR", "GiftBoxBR", "GiftBoxBL"})
        EXPECT_FALSE(rig.Box(daily).Active()) << daily;
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"touch off"}));

    rig.Run(0.6f);
    rig.Tap("GIFTBOX");
    rig.Run(2.2f);
    EXPECT_EQ(rig.CoinLabel(), "1300");
    rig.Tap("BTNDAILYGIFTCLAIM");
    rig.Run(1.0f);
    EXPECT_FALSE(rig.panel->IsShowing());
    EXPECT_EQ(rig.state.Data().Coins, coins + 1300);
    EXPECT_EQ(rig.state.Data().PrevLGClaimLevelNo, 52);
    EXPECT_EQ(rig.store.saves.back().PrevLGClaimLevelNo, 52);
    EXPECT_EQ(rig.calls.back(), "openers");
    EXPECT_EQ(rig.Count("touch on"), 1);
    EXPECT_FALSE(rig.panel->ShowIfDue());  // the level again: nothing
}

TEST(GiftPanelTest, TheOpenedBoxShowsWhatTheClaimAddsAndTheDayIsRecorded) {
    std::set<int> seen;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        GiftRig rig(seed);
        rig.Frontier(20, 0, At(2026, 3, 5, 10, 0));
        const int coins = rig.state.Data().Coins;
        ASSERT_TRUE(rig.panel->ShowIfDue());
        EXPECT_EQ(rig.art.panel->Require("ContentRoot/Box/TextCaption").label->text, "DAILY GIFT");
        rig.Run(0.6f);
        rig.Tap("GIFTBOX3");
        // The tapped box moves, opens and offers the claim; the other three fade away.
        GiftBoxHelper& box = *rig.panel->BoxOf("GIFTBOX3");
        EXPECT_EQ(box.Action(), GiftBoxHelper::PositionBox);
        rig.Run(0.55f);
        EXPECT_EQ(box.Action(), GiftBoxHelper::OpenBox);
        EXPECT_TRUE(rig.Box("BtnClaim").opacity->interactable);
        EXPECT_FLOAT_EQ(rig.Box("GiftBoxTL").opacity->alpha, 0);
        rig.Run(1.7f);
        EXPECT_FALSE(box.IsAnimating());
        EXPECT_FALSE(box.IsProcessing());
        EXPECT_FLOAT_EQ(rig.Box("BtnClaim").opacity->alpha, 1);

        const int shown = std::stoi(rig.CoinLabel());
        EXPECT_TRUE(shown >= 25 && shown <= 225 && shown % 25 == 0) << shown;
        seen.insert(shown);
        rig.Tap("BTNDAILYGIFTCLAIM");
        const DateTime claimed = rig.device.LocalNow();
        rig.Run(1.0f);
        EXPECT_EQ(rig.state.Data().Coins, coins + shown);
        // Recorded when the coins land, the claim's flight after the tap.
        const std::int64_t late = rig.state.Data().PrevDGClaimDateTime.Ticks - claimed.Ticks;
        EXPECT_TRUE(late >= 0 && late <= DateTime::TicksPerSecond / 2) << late;
        EXPECT_EQ(rig.state.Data().PrevLGClaimLevelNo, 0);
        EXPECT_FALSE(rig.panel->ShowIfDue());
    }
    EXPECT_GT(seen.size(), 2u);  // the draw varies with the seed
}

TEST(GiftPanelTest, OneSeedGivesTheSameGift) {
    GiftRig a(7), b(7);
    for (GiftRig* rig : {&a, &b}) {
        rig->Frontier(20, 0, At(2026, 3, 5, 10, 0));
        rig->panel->ShowIfDue();
        rig->Run(0.6f);
        rig->Tap("GIFTBOX1");
    }
    EXPECT_EQ(a.CoinLabel(), b.CoinLabel());
}

TEST(GiftPanelTest, Level100WithTheDaysGiftDueOpensFourBoxesOnTopOfTheLevelsCoins) {
    GiftRig rig;
    rig.Frontier(100, 88, At(2026, 3, 5, 10, 0));
    ASSERT_TRUE(rig.panel->ShowIfDue());
    EXPECT_EQ(rig.art.panel->Require("ContentRoot/Box/TextCaption").label->text, "DAILY GIFT");
    EXPECT_FALSE(rig.Box("GiftBox").Active());
    EXPECT_TRUE(rig.Box("GiftBoxBL").Active());
    rig.Run(0.6f);
    rig.Tap("GIFTBOX4");
    const int shown = std::stoi(rig.CoinLabel());
    EXPECT_TRUE(shown > 1750 && shown <= 1750 + 225 && (shown - 1750) % 25 == 0) << shown;
    rig.Run(2.2f);
    rig.Tap("BTNDAILYGIFTCLAIM");
    rig.Run(1.0f);
    EXPECT_EQ(rig.state.Data().PrevLGClaimLevelNo, 100);
    EXPECT_GT(rig.state.Data().PrevDGClaimDateTime, At(2026, 3, 6, 0, 0));
}

TEST(GiftPanelTest, AClaimAtAnyMomentOfTheOpeningClaimsExactlyOnce) {
    // Seconds after the tap on the box: while it moves, as the lid goes, as the coin rises,
    // as it grows, and once the claim button has come in.
    for (float after : {0.0f, 0.2f, 0.6f, 1.0f, 1.5f, 2.2f}) {
        GiftRig rig;
        rig.Frontier(20, 0, At(2026, 3, 5, 10, 0));
        const int coins = rig.state.Data().Coins;
        rig.panel->ShowIfDue();
        rig.Run(0.6f);
        rig.Tap("GIFTBOX2");
        rig.Run(after);
        const int shown = std::stoi(rig.CoinLabel());
        // The button is live from the opening on; before it, the claim goes straight in.
        rig.panel->OnClick("btnDailyGiftClaim");
        rig.panel->OnClick("BTNDAILYGIFTCLAIM");
        rig.Run(0.2f);
        rig.panel->OnClick("BTNDAILYGIFTCLAIM");
        rig.Run(1.0f);
        EXPECT_EQ(rig.state.Data().Coins, coins + shown) << after;
        EXPECT_EQ(rig.Count("items 0 0 0 " + std::to_string(shown)), 1) << after;
        EXPECT_EQ(rig.Count("sound " + std::to_string(static_cast<int>(EnumSoundEnum::GiftClaim))),
                  1)
            << after;
        EXPECT_EQ(rig.Count("touch on"), 1) << after;
        EXPECT_EQ(rig.Count("openers"), 1) << after;
        EXPECT_FALSE(rig.panel->IsShowing()) << after;
        // The coin has gone into the counter; the box's own work is over.
        EXPECT_FLOAT_EQ(rig.Box("GiftCoin").LocalScale().x, 0) << after;
        EXPECT_FALSE(rig.panel->BoxOf("GIFTBOX2")->IsProcessing()) << after;
    }
}

TEST(GiftPanelTest, NoWriteEverHoldsTheClaimWithoutTheCoinsItShowed) {
    GiftRig rig;
    rig.Frontier(20, 0, At(2026, 3, 5, 10, 0));
    const int coins = rig.state.Data().Coins;
    const DateTime before = rig.state.Data().PrevDGClaimDateTime;
    rig.panel->ShowIfDue();
    rig.Run(0.6f);
    rig.Tap("GIFTBOX1");
    rig.Run(2.2f);
    const int shown = std::stoi(rig.CoinLabel());
    const std::size_t firstWrite = rig.store.saves.size();
    rig.Tap("BTNDAILYGIFTCLAIM");
    rig.Run(1.0f);
    ASSERT_GT(rig.store.saves.size(), firstWrite);
    // A program stopped after any of these writes restarts with what that write holds.
    for (std::size_t i = firstWrite; i < rig.store.saves.size(); ++i) {
        const GameStateData& d = rig.store.saves[i];
        const bool claimed = d.PrevDGClaimDateTime != before;
        const bool credited = d.Coins == coins + shown;
        EXPECT_EQ(claimed, credited) << "write " << i;
    }
    EXPECT_EQ(rig.store.saves.back().Coins, coins + shown);
}

TEST(GiftPanelTest, TheCloseButtonRecordsTheClaimAndGivesNothing) {
    GiftRig rig;
    rig.Frontier(52, 49, At(2026, 3, 5, 10, 0));
    const int coins = rig.state.Data().Coins;
    rig.panel->ShowIfDue();
    rig.Run(0.6f);
    rig.Tap("BTNCLOSEDAILYGIFT");
    rig.panel->Hide();
    rig.Run(0.5f);
    EXPECT_FALSE(rig.panel->IsShowing());
    EXPECT_EQ(rig.state.Data().Coins, coins);
    EXPECT_EQ(rig.store.saves.back().PrevLGClaimLevelNo, 52);
    EXPECT_GT(rig.store.saves.back().PrevDGClaimDateTime, At(2026, 3, 6, 0, 0));
    EXPECT_EQ(rig.Count("touch on"), 1);
    EXPECT_EQ(rig.Count("openers"), 1);
    EXPECT_EQ(rig.Count("items 0 0 0 0"), 0);
    EXPECT_FALSE(rig.panel->ShowIfDue());
}

TEST(GiftPanelTest, AShowingClosedMidOpeningLeavesNothingMovingIntoTheNext) {
    GiftRig rig;
    rig.Frontier(20, 0, At(2026, 3, 5, 10, 0));
    rig.panel->ShowIfDue();
    rig.Run(0.6f);
    const Vec2 home = rig.Box("GiftBoxBL").rect->anchoredPosition;
    rig.Tap("GIFTBOX4");
    rig.Run(0.3f);
    rig.Tap("BTNCLOSEDAILYGIFT");
    rig.Run(0.4f);
    ASSERT_FALSE(rig.panel->IsShowing());
    rig.panel->Show(true, false, 0);
    rig.Run(1.5f);  // as long as the old opening would still have run
    EXPECT_TRUE(rig.Box("GiftBoxBL").rect->anchoredPosition == home);
    EXPECT_FLOAT_EQ(rig.Box("GiftBoxBL").opacity->alpha, 1);
    EXPECT_FLOAT_EQ(rig.Box("BtnClaim").opacity->alpha, 0);
    EXPECT_FALSE(rig.Box("GiftCoin").Active());
}

TEST(GiftPanelTest, ASecondShowingPutsTheBoxesBackWhereTheFirstFoundThem) {
    GiftRig rig;
    rig.Frontier(20, 0, At(2026, 3, 5, 10, 0));
    rig.panel->ShowIfDue();
    rig.Run(0.6f);
    const Vec2 home = rig.Box("GiftBoxTR").rect->anchoredPosition;
    rig.Tap("GIFTBOX2");
    rig.Run(2.2f);
    rig.Tap("BTNDAILYGIFTCLAIM");
    rig.Run(1.0f);
    ASSERT_FALSE(rig.Box("GiftBoxTR").rect->anchoredPosition == home);

    rig.panel->Show(true, false, 0);
    EXPECT_TRUE(rig.Box("GiftBoxTR").rect->anchoredPosition == home);
    EXPECT_FLOAT_EQ(rig.Box("GiftBoxTR").LocalScale().x, 1);
    EXPECT_FLOAT_EQ(rig.Box("GiftBoxTR").opacity->alpha, 1);
    EXPECT_FLOAT_EQ(rig.Box("GiftBoxTR").Require("ContentRoot/CoverRoot").LocalEuler().z, 0);
    EXPECT_FALSE(rig.Box("GiftCoin").Active());
    EXPECT_FALSE(rig.Box("BtnClaim").opacity->interactable);
    rig.Run(0.6f);
    rig.Tap("GIFTBOX2");
    EXPECT_EQ(rig.panel->SelectedBox(), rig.panel->BoxOf("GIFTBOX2"));
}

TEST(GiftPanelTest, AfterAResizeTheOpenedBoxAndItsCoinComeToTheCardsCentre) {
    // The window changes size while the panel is up, or between two showings.
    for (const bool whileShowing : {true, false}) {
        SCOPED_TRACE(whileShowing ? "while showing" : "between showings");
        GiftRig rig;
        rig.Frontier(20, 0, At(2026, 3, 5, 10, 0));
        ASSERT_TRUE(rig.panel->ShowIfDue());
        rig.Run(0.6f);
        if (!whileShowing) {
            rig.Tap("GIFTBOX1");
            rig.Run(2.2f);
            rig.Tap("BTNDAILYGIFTCLAIM");
            rig.Run(1.0f);
            ASSERT_FALSE(rig.panel->IsShowing());
        }
        rig.engine.scene.SetScreenSize(1536, 2048);
        if (!whileShowing) {
            rig.panel->Show(true, false, 0);
            rig.Run(0.6f);
        }
        rig.Tap("GIFTBOX2");
        rig.Run(2.2f);
        const Scene& scene = rig.engine.scene;
        const float card = scene.ScreenRect(rig.art.panel->Require("ContentRoot/Box")).Center().x;
        EXPECT_NEAR(card, 768, 1);
        EXPECT_NEAR(scene.ScreenRect(rig.Box("GiftCoin")).Center().x, card, 1);
        EXPECT_NEAR(scene.ScreenRect(rig.Box("GiftBoxTR")).Center().x, card, 1);
    }
}

}  // namespace
}  // namespace qv
