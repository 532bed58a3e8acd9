/*
 * Drives a real HUDButtons over a real game state, scene and engine loop, with small recording
 * fakes for sound, level select and the board overlay. A typical test changes the game state's
 * record through Data(), calls a HUD method, lets frames pass with Step or Run, and then reads
 * nodes, labels, timeline players and the saved record. Animations move only when a test steps the
 * engine, so the moment of each check is exact. The tool state in ToolAction is static and
 * outlives a test, which is why the fixture clears it first. The layout and scale tests build
 * their own engine because they need other screen sizes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StateTestSupport.h"
#include "engine/Engine.h"
#include "engine/anim/TimelinePlayer.h"
#include "levels/LevelHelper.h"
#include "rules/ToolAction.h"
#include "scene/BoardArt.h"
#include "scene/HudArt.h"
#include "scene/LevelsArt.h"
#include "shell/HUDButtons.h"

namespace qv {
namespace {

constexpr float Dt = 1.0f / 64.0f;  // exact in binary, so the clocks add up without drift

struct RecordingSound final : SoundPlayer {
    // Keeps the sounds in the order they were asked for, so a test can prove both that one was
    // played and that nothing else was.
    void PlaySound(EnumSoundEnum s) override { played.push_back(s); }
    std::vector<EnumSoundEnum> played;
};

struct RecordingLevelSelect final : HudLevelSelect {
    // One entry is added per call, so the length of the list tells how often the HUD measured and
    // the values tell what it found.
    void Initialize(float s) override { scales.push_back(s); }
    std::vector<float> scales;
};

struct CountingOverlay final : BoardOverlay {
    // Counts the requests to refit the shade behind the coin group, which should follow a change
    // of the coin label.
    void SyncCoinGroupShade() override { ++shades; }
    int shades = 0;
};

// The order matters: the screen size is set before the canvas exists, and the HUD art is built
// with the HUDRoot canvas already in the scene. The paths used in the tests start at that canvas.
HudRefs HudScene(Engine& engine, int w = 1080, int h = 1920) {
    engine.scene.SetScreenSize(w, h);
    engine.scene.AddCanvas("HUDRoot");
    return BuildHudArt(engine.scene);
}

/// The HUD built into a bare interface canvas over a real game state, on the engine loop.
class HUDButtonsTest : public ::testing::Test {
  protected:
    // ToolAction is cleared before anything else because its state would otherwise carry over from
    // the test before. The HUD joins the loop before it is initialized, and the closing Step uses
    // up the measuring frame, so each test starts with an idle HUD.
    HUDButtonsTest() {
        ToolAction::Clear();
        rig.state.Initialize();
        engine.loop.Add(hud);
        hud.Initialize();
        Step();  // the first frame measures level select and switches the update off
    }
    // Advances one frame of the given length. Passing a long frame, such as 0.25 s, puts an
    // animation exactly at a chosen point, where Run could only come close.
    void Step(float dt = Dt) { engine.Step(dt); }
    void Run(float seconds) {
        // The duration is rounded to whole frames of 1/64 s: 0.15 s is 9.6 frames and becomes 10,
        // or 0.156 s, while 0.3 s is 19.2 and becomes 19, or 0.297 s. Checks placed close to the
        // end of an animation have to allow for this.
        for (int i = 0; i < static_cast<int>(seconds / Dt + 0.5f); ++i) Step();
    }
    // Paths are relative to the HUD's root node.
    Node& Hud(const std::string& path) const {
        return engine.scene.Require("HUDRoot/HUDButtons/" + path);
    }
    /// The tools only animate while the play group is up.
    void ShowPlayGroup() {
        hud.ShowOthers();
        // Half a second lets the group's show timeline finish before a test touches the tools.
        Run(0.5f);
    }
    std::string Text(const std::string& path) const { return Hud(path).label->text; }
    GameStateData& Data() { return rig.Data(); }

    static constexpr const char* Tools = "HUDOthers/ToolRoot/";
    static constexpr const char* Coins = "HUDBtnsSK/CoinBar/CoinGroup/TextCoins";

    // Declaration order is construction order, and it is needed here: the engine takes the clock,
    // random source and log, the scene art needs the engine, and the HUD needs the engine, the
    // state, the node references and the addresses of the three fakes. Destruction runs backwards,
    // so the HUD goes before the things it refers to.
    ManualClock clock;
    Random random;
    MemoryLog log;
    Engine engine{clock, random, log};
    HudRefs refs = HudScene(engine);
    test::StateRig rig;
    RecordingSound sound;
    RecordingLevelSelect levelSelect;
    CountingOverlay overlay;
    HUDButtons hud{engine, rig.state, refs, HudPorts{&overlay, &levelSelect, &sound}};
};

// ---- the scene ------------------------------------------------------------------------------

TEST_F(HUDButtonsTest, EveryButtonTheGameDispatchesOnIsInTheHud) {
    std::vector<std::string> tags;
    // The walk visits inactive nodes too, since buttons in closed sub-panels and hidden groups
    // must exist as well. Counting exactly one of each tag also catches a duplicate, which would
    // make a press ambiguous.
    std::vector<const Node*> open{&engine.scene.Require("HUDRoot/HUDButtons")};
    while (!open.empty()) {
        const Node* n = open.back();
        open.pop_back();
        if (n->button) tags.push_back(n->tag);
        for (const auto& c : n->Children()) open.push_back(c.get());
    }
    for (const char* tag : {"BTNTOOLREVEAL", "BTNTOOLROTATE", "BTNTOOLROTATECW", "BTNTOOLROTATECCW",
                            "BTNTOOLPAINT", "BTNTOOLPAINT1", "BTNTOOLPAINT2", "BTNTOOLPAINT3",
                            "BTNUNDO", "BTNREFRESH", "BTNLEVELS", "BTNSETTINGS", "BTNBACK"})
        EXPECT_EQ(std::count(tags.begin(), tags.end(), tag), 1) << tag;
    // The overlays' blocker of the play group is there for them to fill.
    EXPECT_NE(engine.scene.Find("HUDRoot/HUDButtons/HUDOthers/ToolOverlayHUD"), nullptr);
}

TEST(HUDButtonsLayout, EveryButtonLiesOnScreenAtPhoneAndTabletSizes) {
    // The sizes cover 9:16 at two resolutions, a 3:4 tablet and a tall narrow phone, so both the
    // width and the height get to be the tight side.
    const struct { int w, h; } sizes[] = {{1080, 1920}, {1536, 2048}, {1080, 2340}, {720, 1280}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        ManualClock clock;
        Random random;
        MemoryLog log;
        Engine engine{clock, random, log};
        HudRefs refs = HudScene(engine, size.w, size.h);
        test::StateRig rig;
        rig.state.Initialize();
        // No ports are passed, so this also shows that the HUD can be initialized, shown and
        // stepped without a sound player, overlay or level select.
        HUDButtons hud{engine, rig.state, refs};
        engine.loop.Add(hud);
        hud.Initialize();
        hud.ShowSK();
        hud.ShowOthers();
        // 64 frames make one second, enough for the groups to slide to their resting places before
        // their rectangles are measured.
        for (int i = 0; i < 64; ++i) engine.Step(Dt);
        std::vector<const Node*> open{&engine.scene.Require("HUDRoot/HUDButtons")};
        int buttons = 0;
        while (!open.empty()) {
            const Node* n = open.back();
            open.pop_back();
            // Skipping an inactive node skips its whole subtree, so the buttons of the closed
            // rotate and paint panels and the hidden back button are neither measured nor counted.
            if (!n->ActiveInHierarchy()) continue;
            if (n->button) {
                ++buttons;
                const Rect r = engine.scene.ScreenRect(*n);
                EXPECT_GE(r.x, 0) << n->tag;
                EXPECT_LE(r.x + r.w, static_cast<float>(size.w)) << n->tag;
                EXPECT_GE(r.y, 0) << n->tag;
                EXPECT_LE(r.y + r.h, static_cast<float>(size.h)) << n->tag;
            }
            for (const auto& c : n->Children()) open.push_back(c.get());
        }
        // The count guards the loop above: if a group failed to show, its buttons would be skipped
        // and the edge checks would pass without testing them.
        EXPECT_EQ(buttons, 7) << "levels, settings, undo, restart and the three tools";
    }
}

TEST_F(HUDButtonsTest, GroupsComeInOnTheirTimelinesAndStayUp) {
    Data().Coins = 777;
    hud.ShowSK();
    EXPECT_EQ(Text(Coins), "777");
    hud.ShowOthers();
    hud.ShowBack();
    Run(1);
    for (const char* g : {"HUDBtnsSK", "HUDOthers", "HUDBack"}) {
        EXPECT_FLOAT_EQ(Hud(g).opacity->alpha, 1) << g;
        // A finished show keeps playing on its last frame, so IsPlaying does not mean that a group
        // is still moving.
        EXPECT_TRUE(Hud(g).player->IsPlaying()) << g << " holds its last frame";
    }
    EXPECT_TRUE(Hud("HUDOthers/ToolRoot").Active());
    EXPECT_EQ(Hud("HUDBtnsSK").rect->anchoredPosition, (Vec2{0, 0}));

    hud.HideOthers();
    hud.HideBack();
    Run(1);
    EXPECT_FLOAT_EQ(Hud("HUDOthers").opacity->alpha, 0);
    // Fading to alpha 0 alone would leave the buttons in place, so the hide must also deactivate
    // the nodes that hold them.
    EXPECT_FALSE(Hud("HUDOthers/ToolRoot").Active()) << "a hidden play group takes no presses";
    EXPECT_FALSE(Hud("HUDBack/BtnBack").Active());
}

TEST_F(HUDButtonsTest, NewLevelsCalloutComesOnlyPastTheLastLevel) {
    Node& callout = *refs.HUDNewLevels;
    hud.ShowOthers();
    Run(1);
    EXPECT_FALSE(callout.Active());
    hud.HideOthers();
    Run(1);

    // The callout needs the last level to be completed and the current level to lie beyond the
    // recorded last one, here 501 against 500.
    Data().IsLastLvlComplete = true;
    Data().PrevLastLvlNo = 500;
    Data().CurrLevel = 501;
    hud.ShowOthers();
    // The callout is active at once but fully clear, because the show clip fades it in from alpha
    // 0.
    EXPECT_TRUE(callout.Active());
    EXPECT_FLOAT_EQ(callout.opacity->alpha, 0);
    EXPECT_EQ(callout.player->Current()->name, "newLevelsShow");
    // After 35 frames, about 0.547 s, the one-time show clip has handed over to the looping idle
    // clip.
    Run(0.55f);
    EXPECT_EQ(callout.player->Current()->name, "newLevelsAnim");
    EXPECT_EQ(callout.player->Wrap(), WrapMode::Loop);

    hud.HideOthers();
    EXPECT_EQ(callout.player->Current()->name, "newLevelsHide");
    // The callout must stay active while its hide clip runs and be switched off only at the end.
    // The checks fall at 26 frames, 0.406 s, and at 36 frames, 0.563 s, one on each side of that
    // end.
    Run(0.4f);
    EXPECT_TRUE(callout.Active());
    Run(0.15f);
    EXPECT_FALSE(callout.Active());
}

TEST_F(HUDButtonsTest, LeavingTheBoardFreezesARunningCountUp) {
    Data().Coins = 100;
    hud.SyncCoins();
    hud.AnimGiftCoins(100);
    // Half of the one-second count from 100 to 200 puts the label at 150, which is the value it
    // must still show after the group is hidden.
    Step(0.5f);
    hud.HideOthers();
    Run(1);
    EXPECT_EQ(Text(Coins), "150");
    // The action name stays set although the update has stopped, so Action() alone does not tell
    // whether an animation is advancing; IsProcessing() does.
    EXPECT_EQ(hud.Action(), "ANIMCOINS");
    EXPECT_FALSE(hud.IsProcessing());
    EXPECT_EQ(Data().Coins, 200) << "the coins were credited when it started";
}

// ---- counters -------------------------------------------------------------------------------

TEST_F(HUDButtonsTest, ShowingThePlayGroupSyncsLevelAndMergesOnce) {
    Data().CurrLevel = 36;
    Data().Merges = 7;
    hud.ShowOthers();
    EXPECT_TRUE(hud.IsShowingOthers());
    EXPECT_EQ(Text("HUDOthers/NonToolRoot/Level/TextLevel"), "LEVEL 36");
    EXPECT_EQ(Text("HUDOthers/NonToolRoot/TextMerges"), "7");
    // Showing the play group leaves the coin label alone, so no refit of its shade is asked for.
    EXPECT_EQ(overlay.shades, 0);

    // Already showing: nothing is synced again and the show is not replayed.
    Data().CurrLevel = 37;
    Run(0.5f);
    // The player's time is noted after the show has run. A replay would start the clip again and
    // change this value, and a second sync would turn the label into LEVEL 37.
    const float shown = Hud("HUDOthers").player->Time();
    hud.ShowOthers();
    EXPECT_EQ(Text("HUDOthers/NonToolRoot/Level/TextLevel"), "LEVEL 36");
    EXPECT_FLOAT_EQ(Hud("HUDOthers").player->Time(), shown);
}

TEST_F(HUDButtonsTest, MergesCaptionIsSingularAtOneOrNone) {
    // The singular starts at one and also covers zero, so the caption changes between 2 and 1 and
    // not again between 1 and 0.
    const struct {
        int merges;
        const char* caption;
    } cases[] = {{12, "Merges Left"}, {2, "Merges Left"}, {1, "Merge Left"}, {0, "Merge Left"}};
    for (const auto& c : cases) {
        Data().Merges = c.merges;
        hud.SyncMerges();
        EXPECT_EQ(Text("HUDOthers/NonToolRoot/TextMerges"), std::to_string(c.merges));
        EXPECT_EQ(Text("HUDOthers/NonToolRoot/TextMergesStatic"), c.caption) << c.merges;
    }
}

TEST_F(HUDButtonsTest, GrantedMergesPulseTheCounter) {
    Data().Merges = 1;
    hud.SyncMerges();
    Data().Merges = 5;
    // The record already holds 5 when the pulse begins. The call refreshes the number and the
    // caption itself, here from singular to plural, and plays the clip once without looping.
    hud.AnimMerges(5);
    EXPECT_EQ(Text("HUDOthers/NonToolRoot/TextMerges"), "5");
    EXPECT_EQ(Text("HUDOthers/NonToolRoot/TextMergesStatic"), "Merges Left");
    const TimelinePlayer& p = *Hud("HUDOthers/NonToolRoot").player;
    ASSERT_NE(p.Current(), nullptr);
    EXPECT_EQ(p.Current()->name, "TextMergesUpdate");
    EXPECT_EQ(p.Wrap(), WrapMode::None);
}

TEST_F(HUDButtonsTest, CoinLabelFollowsTheRecordAndRefitsItsShade) {
    Data().Coins = 1234;
    hud.SyncCoins();
    EXPECT_EQ(Text(Coins), "1234");
    EXPECT_EQ(overlay.shades, 1);
}

TEST_F(HUDButtonsTest, ToolInStockShowsItsCountElseItsPrice) {
    // Only a stock above zero counts as in stock. Zero and a negative record both show the price,
    // so a bad count such as -2 never reaches the label.
    const struct {
        int stock;
        bool price;
        const char* count;
    } cases[] = {{0, true, nullptr}, {3, false, "3"}, {-2, true, nullptr}, {1, false, "1"}};
    const char* buttons[] = {"RevealRootGO/ToolRevealRoot/BtnToolReveal",
                             "RotateRootGO/ToolRotateRoot/BtnToolRotate",
                             "PaintRootGO/ToolPaintRoot/BtnToolPaint"};
    const char* prices[] = {"99", "199", "299"};
    for (const auto& c : cases) {
        Data().ToolRevealCnt = c.stock;
        Data().ToolRotateCnt = c.stock;
        Data().ToolPaintCnt = c.stock;
        hud.SyncToolCnt();
        // All three tools get the same stock but keep their own prices, so a mix-up between the
        // panels shows in the price text. That text stays filled in even while it is hidden.
        for (int i = 0; i < 3; ++i) {
            const Node& panel = Hud(std::string(Tools) + buttons[i] + "/CoinPanel");
            SCOPED_TRACE(std::string(buttons[i]) + " stock " + std::to_string(c.stock));
            EXPECT_EQ(panel.Require("Image").Active(), c.price);
            EXPECT_EQ(panel.Require("Text").Active(), c.price);
            EXPECT_EQ(panel.Require("Text").label->text, prices[i]);
            EXPECT_EQ(panel.Require("TextCnt").Active(), !c.price);
            // The count label is hidden when the price shows, so its text is left unchecked in
            // those rows.
            if (c.count) {
                EXPECT_EQ(panel.Require("TextCnt").label->text, c.count);
            }
        }
    }
}

// ---- coin count-up --------------------------------------------------------------------------

TEST_F(HUDButtonsTest, CountUpCreditsAndSavesAtOnceThenCountsWithHalvesToEven) {
    // The label is the start plus delta times the elapsed part of one second, rounded. For 6 from
    // 500 the quarters give 501.5, 503, 504.5 and 506, which print as 502, 503, 504 and 506.
    const struct {
        int delta;
        std::vector<const char*> labels;  // after 0.25, 0.5, 0.75 and 1 s
    } cases[] = {
        {2, {"500", "501", "502", "502"}},  // 500.5 and 501.5 go to the even neighbour
        {6, {"502", "503", "504", "506"}},  // 501.5 up, 504.5 down
        {-4, {"499", "498", "497", "496"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        Data().Coins = 500;
        hud.SyncCoins();
        // The save counter is read after the sync and before the animation, so the difference of
        // one belongs to AnimGiftCoins alone.
        const int saves = rig.store.saves;
        hud.AnimGiftCoins(c.delta);
        // The record and the saved copy hold the full total before the first frame of the count,
        // so quitting halfway loses no coins; the label is only catching up.
        EXPECT_EQ(Data().Coins, 500 + c.delta);
        EXPECT_EQ(rig.store.saves, saves + 1);
        EXPECT_EQ(rig.store.held->Coins, 500 + c.delta);
        EXPECT_EQ(hud.Action(), "ANIMCOINS");
        EXPECT_EQ(Hud("HUDBtnsSK/CoinBar/CoinGroup").player->Current()->name,
                  "HUDBtnsCoinGrpCollect");
        for (const char* label : c.labels) {
            // A quarter second is exact in binary. The halves are therefore true halves, and the
            // fourth step ends the count on time.
            Step(0.25f);
            EXPECT_EQ(Text(Coins), label);
        }
        // The last step both shows the final total and ends the action, with no idle frame in
        // between.
        EXPECT_EQ(hud.Action(), "");
        EXPECT_FALSE(hud.IsProcessing());
    }
}

TEST_F(HUDButtonsTest, ANewAnimationReplacesARunningCountUp) {
    Data().Coins = 100;
    hud.SyncCoins();
    hud.AnimGiftCoins(100);
    Step(0.5f);
    EXPECT_EQ(Text(Coins), "150");
    Data().Coins = 201;                // a tile's coin, credited at its tap
    hud.AnimGiftCoinsMergeCollect(1);  // starts from the 200 before it
    // Unlike AnimGiftCoins, the collect count leaves the record alone, because the coin was
    // credited before the call. It works out its start as 201 - 1 = 200, so adding the delta again
    // would pay the coin twice.
    EXPECT_EQ(Data().Coins, 201);
    Step(0.15f);
    EXPECT_EQ(Text(Coins), "200") << "200.5 rounds to even";
    Step(0.15f);
    EXPECT_EQ(Text(Coins), "201");
    EXPECT_EQ(hud.Action(), "") << "the collect count lasts 0.3 s";
}

// ---- coin flight ----------------------------------------------------------------------------

TEST_F(HUDButtonsTest, MergeCoinFliesToTheCounterWhichCountsTheCoinCreditedAtTheTap) {
    Data().Coins = 40;
    // The sync comes before the credit on purpose: the label stays at 40 while the record says 41,
    // and that gap is what the landing coin has to close.
    hud.SyncCoins();
    Data().Coins = 41;  // the game state credits the tile's coin at the tap
    const int saves = rig.store.saves;
    const Vec3 start{300, 900, 0};
    hud.AnimGiftCoinsMerge(start);
    Node& coin = Hud("CoinMergeGift");
    EXPECT_TRUE(coin.Active());
    // The coin starts at the point that was passed in, which shares its coordinates with the
    // screen rectangle used for the landing check below.
    EXPECT_NEAR(coin.WorldPosition().x, 300, 1e-3);
    EXPECT_NEAR(coin.WorldPosition().y, 900, 1e-3);
    EXPECT_EQ(sound.played, std::vector<EnumSoundEnum>{EnumSoundEnum::MergeCoinGift});
    EXPECT_EQ(hud.Action(), "ANIMCOINSMERGEMOVE");

    Run(0.5f);
    EXPECT_EQ(Text(Coins), "40") << "the counter waits for the coin";
    // The coin shrinks on its way. Its scale is set back to 1 at landing so that the next flight
    // starts at full size, since the same node is used again.
    EXPECT_LT(coin.LocalScale().x, 1.0f);
    // 32 frames and 10 more make 0.656 s, just past the landing.
    Run(0.15f);  // 0.65 s: it lands
    EXPECT_FALSE(coin.Active());
    EXPECT_EQ(coin.LocalScale(), (Vec3{1, 1, 1}));
    const Rect icon = engine.scene.ScreenRect(*refs.CoinIconHUD);
    // The target is the centre of the counter's icon, to within half a pixel.
    EXPECT_NEAR(coin.WorldPosition().x, icon.x + icon.w / 2, 0.5f);
    EXPECT_NEAR(coin.WorldPosition().y, icon.y + icon.h / 2, 0.5f);
    EXPECT_EQ(hud.Action(), "ANIMCOINSMERGECOLLECT");
    EXPECT_EQ(Data().Coins, 41) << "the flight credits nothing more";
    // The flight does not save either; the tap that credited the coin is outside this animation.
    EXPECT_EQ(rig.store.saves, saves);
    // 22 frames, 0.344 s, cover the 0.3 s collect count that starts at the landing.
    Run(0.35f);
    EXPECT_EQ(Text(Coins), "41");
    EXPECT_FALSE(hud.IsProcessing());
}

TEST_F(HUDButtonsTest, ReplayedLevelStartsNoCoinFlight) {
    // The current level lies below the open one, which marks a replay. The call must then return
    // without a sound, a visible coin or a change to the record, and leave no action behind.
    Data().OpenLevel = 10;
    Data().CurrLevel = 4;
    Data().Coins = 40;
    hud.AnimGiftCoinsMerge({300, 900, 0});
    Run(1.5f);
    EXPECT_FALSE(Hud("CoinMergeGift").Active());
    EXPECT_TRUE(sound.played.empty());
    EXPECT_EQ(Data().Coins, 40);
    EXPECT_EQ(hud.Action(), "");
}

TEST_F(HUDButtonsTest, FlightReplacedBeforeLandingCreditsNothing) {
    Data().Coins = 40;
    hud.AnimGiftCoinsMerge({300, 900, 0});
    // After 0.297 s the coin is still in the air. The HUD runs one action at a time, so the gift
    // replaces the flight and the landing step with its collect count never comes.
    Run(0.3f);
    // The arguments are the amounts of reveal, rotate and paint tools, then coins, and last
    // whether to animate.
    hud.AnimGiftItems(1, 0, 0, 0, true);
    Run(1.5f);
    EXPECT_EQ(Data().Coins, 40);
    EXPECT_EQ(Data().ToolRevealCnt, 1);
}

// ---- gift items -----------------------------------------------------------------------------

TEST_F(HUDButtonsTest, GiftedToolOutOfStockFadesItsPriceOutAndItsCountIn) {
    Data().ToolRevealCnt = 0;
    hud.SyncToolCnt();
    // The gift is added to the record and saved once before the first frame, as with the coin
    // count-up. Only the display is delayed.
    const int saves = rig.store.saves;
    hud.AnimGiftItems(2, 0, 0, 0, true);
    EXPECT_EQ(Data().ToolRevealCnt, 2) << "credited before the fade";
    EXPECT_EQ(rig.store.saves, saves + 1);
    EXPECT_EQ(rig.store.held->ToolRevealCnt, 2);

    Node& panel = Hud(std::string(Tools) + "RevealRootGO/ToolRevealRoot/BtnToolReveal/CoinPanel");
    Node& image = panel.Require("Image");
    Node& price = panel.Require("Text");
    Node& count = panel.Require("TextCnt");
    // The fade out and the fade in last 0.3 s each, so steps of 0.15 s land on the middle and the
    // end of both. The image fades through its opacity group, while the texts fade through the
    // alpha of their label colour.
    Step(0.15f);
    EXPECT_EQ(hud.Action(), "ANIMGIFTITEMSHIDE");
    EXPECT_NEAR(image.opacity->alpha, 0.5f, 1e-4);
    EXPECT_NEAR(price.label->color.a, 0.5f, 1e-4);
    EXPECT_FALSE(count.Active());

    // The swap happens where nothing can be seen: the price is switched off after reaching alpha
    // 0, and the count is switched on with its new text while its own alpha is still 0.
    Step(0.15f);  // 0.3 s: the price is gone, the count is in place but clear
    EXPECT_EQ(hud.Action(), "ANIMGIFTITEMSSHOW");
    EXPECT_FALSE(image.Active());
    EXPECT_FALSE(price.Active());
    EXPECT_FLOAT_EQ(image.opacity->alpha, 1) << "reset for the next time the price shows";
    EXPECT_TRUE(count.Active());
    EXPECT_EQ(count.label->text, "2");
    EXPECT_FLOAT_EQ(count.label->color.a, 0);

    Step(0.15f);
    EXPECT_NEAR(count.label->color.a, 0.5f, 1e-4);
    Step(0.15f);
    EXPECT_FLOAT_EQ(count.label->color.a, 1);
    EXPECT_EQ(hud.Action(), "");
    EXPECT_FALSE(hud.IsProcessing());
}

TEST_F(HUDButtonsTest, RewardedCoinsFadeOnlyTheCoinLabelFromOldToNewTotal) {
    Data().Coins = 120;
    Data().ToolRotateCnt = 3;
    hud.SyncCoins();
    hud.SyncToolCnt();
    // Only the coin amount is non-zero, so only the coin label may take part in the fade. The
    // record jumps to 620 at once, and the label keeps 120 until it has faded out.
    hud.AnimGiftItems(0, 0, 0, 500, true);
    EXPECT_EQ(Data().Coins, 620);
    Node& label = Hud(Coins);
    Node& rotateCount =
        Hud(std::string(Tools) + "RotateRootGO/ToolRotateRoot/BtnToolRotate/CoinPanel/TextCnt");
    Step(0.15f);
    EXPECT_EQ(label.label->text, "120");
    EXPECT_NEAR(label.label->color.a, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(rotateCount.label->color.a, 1) << "an unchanged stock does not fade";
    Step(0.15f);
    EXPECT_EQ(label.label->text, "620");
    Step(0.3f);
    EXPECT_FLOAT_EQ(label.label->color.a, 1);
    EXPECT_EQ(rotateCount.label->text, "3");
}

TEST_F(HUDButtonsTest, GiftWithoutAnimationShowsTheNewCountsAtOnce) {
    Data().ToolPaintCnt = 0;
    Data().ToolRotateCnt = 1;
    Data().Coins = 10;
    hud.SyncToolCnt();
    // Without animation the labels are right as soon as the call returns: rotate goes from 1 to 3,
    // paint from 0 to 1 and coins from 10 to 15. Paint also has to change from price to count,
    // since its stock was empty.
    hud.AnimGiftItems(0, 2, 1, 5, false);
    const std::string rotate = std::string(Tools) + "RotateRootGO/ToolRotateRoot/BtnToolRotate/";
    const std::string paint = std::string(Tools) + "PaintRootGO/ToolPaintRoot/BtnToolPaint/";
    EXPECT_EQ(Text(rotate + "CoinPanel/TextCnt"), "3");
    EXPECT_TRUE(Hud(paint + "CoinPanel/TextCnt").Active());
    EXPECT_EQ(Text(paint + "CoinPanel/TextCnt"), "1");
    EXPECT_FALSE(Hud(paint + "CoinPanel/Text").Active());
    EXPECT_EQ(Text(Coins), "15");
    EXPECT_EQ(Data().ToolRevealCnt, 0);
    EXPECT_EQ(hud.Action(), "");
}

// ---- sub-panels -----------------------------------------------------------------------------

TEST_F(HUDButtonsTest, RotateToggleExpandsThenCollapses) {
    ShowPlayGroup();
    // The toggle returns true when it opens the panel and false when it closes it.
    EXPECT_TRUE(hud.ToolRotateToggle());
    EXPECT_EQ(ToolAction::State, EnumToolState::Expanding);
    EXPECT_TRUE(hud.IsToolExpanded());
    Run(0.5f);
    EXPECT_EQ(ToolAction::State, EnumToolState::Expanded);
    EXPECT_TRUE(Hud(std::string(Tools) + "RotateRootGO/ToolRotateRoot/MainPanel").Active());

    EXPECT_FALSE(hud.ToolRotateToggle());
    // IsToolExpanded drops as soon as the collapse starts. The panel node goes inactive and the
    // tool state returns to None while the animation runs to its end, so the two are not
    // interchangeable.
    EXPECT_FALSE(hud.IsToolExpanded());
    Run(0.5f);
    EXPECT_EQ(ToolAction::State, EnumToolState::None);
    EXPECT_FALSE(Hud(std::string(Tools) + "RotateRootGO/ToolRotateRoot/MainPanel").Active());
}

TEST_F(HUDButtonsTest, SwitchingPanelsEndsExpandedAndALaterCollapseEndsTheTool) {
    ShowPlayGroup();
    // Both directions are tried through member function pointers, since rotate and paint each have
    // to close the other's panel.
    const struct {
        bool (HUDButtons::*first)();
        bool (HUDButtons::*second)();
        const char* closed;
        const char* open;
    } cases[] = {
        {&HUDButtons::ToolRotateToggle, &HUDButtons::ToolPaintToggle, "RotateRootGO/ToolRotateRoot",
         "PaintRootGO/ToolPaintRoot"},
        {&HUDButtons::ToolPaintToggle, &HUDButtons::ToolRotateToggle, "PaintRootGO/ToolPaintRoot",
         "RotateRootGO/ToolRotateRoot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open);
        (hud.*c.first)();
        Run(0.5f);
        // Opening the second panel while the first is open closes the first in the same move, and
        // the toggle still reports an opening.
        EXPECT_TRUE((hud.*c.second)());
        Run(0.5f);
        // Two animations run here, one closing and one opening. The end of the closing one must
        // not reset the state to None, or the open panel would be left without an expanded tool.
        EXPECT_EQ(ToolAction::State, EnumToolState::Expanded);
        EXPECT_FALSE(Hud(std::string(Tools) + c.closed + "/MainPanel").Active());
        EXPECT_TRUE(Hud(std::string(Tools) + c.open + "/MainPanel").Active());

        // A tap on the board collapses it; the tool state must not stay Expanded.
        hud.CollapseTool();
        EXPECT_FALSE(hud.IsToolExpanded());
        Run(0.5f);
        EXPECT_EQ(ToolAction::State, EnumToolState::None);
    }
}

TEST_F(HUDButtonsTest, CollapseToolClosesWhateverIsOpen) {
    ShowPlayGroup();
    // With nothing open the call must change nothing.
    hud.CollapseTool();
    Run(0.5f);
    EXPECT_EQ(ToolAction::State, EnumToolState::None);
    hud.ToolPaintToggle();
    Run(0.5f);
    // The state no longer says Expanded although the paint panel is still open. The collapse
    // therefore has to go by the open panel and not by the tool state, or the panel would stay on
    // screen.
    ToolAction::State = EnumToolState::Showing;  // a colour was chosen
    hud.CollapseTool();
    EXPECT_FALSE(hud.IsToolExpanded());
    Run(0.5f);
    EXPECT_FALSE(Hud(std::string(Tools) + "PaintRootGO/ToolPaintRoot/MainPanel").Active());
}

// ---- balloons -------------------------------------------------------------------------------

TEST_F(HUDButtonsTest, BalloonIntroducesAToolOnlyOnItsFirstPlay) {
    ShowPlayGroup();
    // Reveal, rotate and paint are introduced at levels 26, 36 and 46. The current level must also
    // be the open one: level 36 with 40 open is a replay and shows none, as do levels 30 and 1,
    // which introduce no tool.
    const struct {
        int curr, open, lvl;
        const char* balloon;  // null: none
    } cases[] = {
        {26, 26, 26, "BalloonReveal"}, {36, 36, 36, "BalloonRotate"}, {46, 46, 46, "BalloonPaint"},
        {36, 40, 36, nullptr},         {30, 30, 30, nullptr},         {1, 1, 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lvl);
        Data().CurrLevel = c.curr;
        Data().OpenLevel = c.open;
        hud.BalloonToolShow(true, c.lvl);
        Run(0.6f);
        // All three balloons are checked in each case, so a second one shown by mistake is
        // noticed.
        for (const char* b : {"BalloonReveal", "BalloonRotate", "BalloonPaint"}) {
            const bool shown = c.balloon && std::string(c.balloon) == b;
            const Node& n = Hud(std::string(Tools) + b);
            EXPECT_EQ(n.Active(), shown) << b;
            if (shown) {
                EXPECT_FLOAT_EQ(n.opacity->alpha, 1) << b;
            }
        }
        EXPECT_EQ(hud.BalloonShown(c.lvl), c.balloon != nullptr);

        // Any tool button hides it; the balloon stays active and fades out.
        hud.BalloonToolShow(false, 0);
        Run(0.6f);
        if (c.balloon) {
            const Node& n = Hud(std::string(Tools) + c.balloon);
            // The node stays active at alpha 0, so BalloonShown cannot rely on the active flag. It
            // must report false here all the same.
            EXPECT_TRUE(n.Active());
            EXPECT_FLOAT_EQ(n.opacity->alpha, 0);
            EXPECT_FALSE(hud.BalloonShown(c.lvl));
            Hud(std::string(Tools) + c.balloon).SetActive(false);  // next case starts clean
        }
    }
}

TEST_F(HUDButtonsTest, ShowingAShownBalloonDoesNotReplayIt) {
    ShowPlayGroup();
    Data().CurrLevel = Data().OpenLevel = 36;
    hud.BalloonToolShow(true, 36);
    // The clip is partway through after 0.297 s, so a restart would show as an earlier player
    // time.
    Run(0.3f);
    const TimelinePlayer& p = *Hud(std::string(Tools) + "BalloonRotate").player;
    const float t = p.Time();
    hud.BalloonToolShow(true, 36);
    EXPECT_FLOAT_EQ(p.Time(), t);
    // No frame passes between the hide and the check, so the balloon counts as hidden from the
    // call itself and not from the end of the fade.
    hud.HideOthers();
    EXPECT_FALSE(hud.BalloonShown(36)) << "leaving the board hides the balloon";
}

// ---- highlight pulses -----------------------------------------------------------------------

TEST_F(HUDButtonsTest, HandedOutToolsPulseFiveTimesAtGrowingIntervals) {
    // Bit 1 of the mask stands for rotate and bit 2 for paint, so a level handing out both gives
    // 3. A count of 2 sets the same bit as a count of 1.
    const struct {
        std::uint8_t rotate, paint;
        int mask;
    } cases[] = {{1, 1, 3}, {2, 0, 1}, {0, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        JSLvlData& board = rig.Board();
        // The header is made long enough to hold the two tool bytes before they are written by
        // index.
        board.LvlHdr.resize(8);
        board.LvlHdr[LevelHelper::IdxLDLvlRotateCnt] = c.rotate;
        board.LvlHdr[LevelHelper::IdxLDLvlPaintCnt] = c.paint;
        std::vector<double> rotatePulses, paintPulses;
        const double t0 = engine.loop.Time();
        // Builds a callback that notes the time of each clip start, relative to the start of this
        // case. The loop's clock keeps running from case to case, so absolute times would not
        // match the expected list.
        auto record = [&](std::vector<double>& out) {
            return [&, t0](TimelinePlayer&, const std::string&) {
                out.push_back(engine.loop.Time() - t0);
            };
        };
        const std::string rotate =
            std::string(Tools) + "RotateRootGO/ToolRotateRoot/BtnToolRotate/HighlightMask";
        const std::string paint =
            std::string(Tools) + "PaintRootGO/ToolPaintRoot/BtnToolPaint/HighlightMask";
        const int r = Hud(rotate).Player().OnPlayed(record(rotatePulses));
        const int p = Hud(paint).Player().OnPlayed(record(paintPulses));

        // The action keeps this name for as long as pulses are still to come.
        hud.HighlightToolButton();
        EXPECT_EQ(hud.ToolBtnNameMask(), c.mask);
        EXPECT_EQ(hud.Action(), "SOMEJUNK");
        Run(16);
        // The gaps grow by a second each time, 1, 2, 3, 4 and 5, which puts the pulses at 1, 3, 6,
        // 10 and 15 s. The times can be compared exactly because each frame is 1/64 s, and the 16
        // s run leaves a second in which a sixth pulse would be noticed.
        const std::vector<double> expected{1, 3, 6, 10, 15};
        EXPECT_EQ(rotatePulses, (c.mask & 1) ? expected : std::vector<double>{});
        EXPECT_EQ(paintPulses, (c.mask & 2) ? expected : std::vector<double>{});
        EXPECT_FALSE(hud.IsToolBtnHighlight());
        EXPECT_EQ(hud.Action(), "");
        EXPECT_FALSE(hud.IsProcessing());
        // The callbacks write to vectors that end with this pass of the loop, while the players
        // live on. Without unsubscribing, the pulses of the next case would write to destroyed
        // vectors.
        Hud(rotate).Player().Unsubscribe(r);
        Hud(paint).Player().Unsubscribe(p);
    }
}

TEST_F(HUDButtonsTest, LevelHandingOutNoToolsPulsesNothing) {
    rig.Board().LvlHdr.resize(5);  // the tool bytes lie beyond a short header
    // The length has to be checked before the bytes are read; a header of 5 counts as handing out
    // nothing.
    hud.HighlightToolButton();
    EXPECT_FALSE(hud.IsToolBtnHighlight());
    EXPECT_EQ(hud.Action(), "");
    EXPECT_FALSE(hud.IsProcessing());
}

TEST_F(HUDButtonsTest, PulsesStopWhenThePlayGroupComesBack) {
    rig.Board().LvlHdr.resize(8);
    rig.Board().LvlHdr[LevelHelper::IdxLDLvlPaintCnt] = 1;
    hud.HighlightToolButton();
    // Two seconds cover the pulse at 1 s but not the one at 3 s, so the sequence is stopped with
    // pulses still waiting.
    Run(2);
    EXPECT_EQ(hud.ToolBtnHighlightCnt(), 1);
    hud.ShowOthers();
    // The highlight flag drops in the call itself, while the action name and the update are
    // checked after a few more frames.
    EXPECT_FALSE(hud.IsToolBtnHighlight());
    Run(0.1f);
    EXPECT_EQ(hud.Action(), "");
    EXPECT_FALSE(hud.IsProcessing());
}

// ---- theme and board-driven buttons ---------------------------------------------------------

struct FixedTheme final : HudTheme {
    // Each role has its own colour channel, red for slices, green for the bar and blue for the
    // tile base, so a part painted from the wrong role cannot match. The red also differs by bit:
    // 0.1, 0.2 and 0.4 for 1, 2 and 4.
    Color GetSliceColor(int bit) const override { return {0.1f * bit, 0, 0, 1}; }
    Color ProgBarDark() const override { return {0, 0.5f, 0, 1}; }
    Color HexTileBaseClr() const override { return {0, 0, 0.5f, 1}; }
};

TEST_F(HUDButtonsTest, ThemeColoursTheSubPanels) {
    FixedTheme theme;
    // The ports are replaced as a whole, so the three fakes are passed again along with the theme.
    // SyncTheme comes after, because it reads the colours from the connected theme.
    hud.Connect(HudPorts{&overlay, &levelSelect, &sound, &theme});
    hud.SyncTheme();
    const std::string rotate =
        std::string(Tools) + "RotateRootGO/ToolRotateRoot/MainPanel/ChildPanel/";
    const std::string paint =
        std::string(Tools) + "PaintRootGO/ToolPaintRoot/MainPanel/ChildPanel/";
    // Some of the paths name a group without a sprite of its own; its first child then gives the
    // colour.
    auto colour = [&](const std::string& path) {
        const Node& n = Hud(path);
        const Sprite* s = n.sprite ? n.sprite.get() : n.Children().front()->sprite.get();
        return s->EffectiveColor();
    };
    EXPECT_EQ(colour(rotate + "BtnToolRotateCW/Icon/Arc/Ring"), theme.GetSliceColor(1));
    EXPECT_EQ(colour(rotate + "BtnToolRotateCCW/Icon/Head"), theme.GetSliceColor(1));
    EXPECT_EQ(colour(paint + "BtnPaint1/Icon/Tile"), theme.GetSliceColor(1));
    EXPECT_EQ(colour(paint + "BtnPaint2/Icon/Tile"), theme.GetSliceColor(2));
    // Slice colours are bits and not positions, so the third swatch uses 4, not 3.
    EXPECT_EQ(colour(paint + "BtnPaint3/Icon/Tile"), theme.GetSliceColor(4));
    EXPECT_EQ(colour(rotate + "BackgroundStrip"), theme.ProgBarDark());
    EXPECT_EQ(colour(paint + "BackgroundStrip"), theme.ProgBarDark());
    for (const char* b : {"BtnPaint1", "BtnPaint2", "BtnPaint3"})
        EXPECT_EQ(colour(paint + b + "/Skin"), theme.HexTileBaseClr()) << b;
    EXPECT_EQ(colour(rotate + "BtnToolRotateCCW/Skin"), theme.HexTileBaseClr());
}

// A paint swatch is told from the others the way a tile on the board is, with no colour vision:
// it wears the board's mark of its colour on every side, inked as the board inks it, in every
// theme.
TEST_F(HUDButtonsTest, PaintSwatchesWearTheBoardsMarks) {
    struct LightTheme final : HudTheme {
        // The slice colours are bright here, in contrast to the dark reds of the other theme, so
        // the ink is compared on both kinds of ground. The remaining two colours are not looked at
        // in this test.
        Color GetSliceColor(int bit) const override { return {0.9f, 0.3f * bit / 4, 0.5f, 1}; }
        Color ProgBarDark() const override { return {}; }
        Color HexTileBaseClr() const override { return {}; }
    };
    FixedTheme dark;
    LightTheme light;
    MaterialLibrary materials;
    // A board tile is built beside the HUD as the reference. The expected shape and ink come from
    // the board's own DressSlice and not from values copied into the test, so a change to the
    // board's marks has to reach the swatches too.
    std::unique_ptr<Node> board = MakeTile(materials);
    Node& slice = board->Require("Inner/Slice1");
    const std::string paint =
        std::string(Tools) + "PaintRootGO/ToolPaintRoot/MainPanel/ChildPanel/BtnPaint";
    for (const HudTheme* theme : std::initializer_list<const HudTheme*>{&dark, &light}) {
        hud.Connect(HudPorts{&overlay, &levelSelect, &sound, theme});
        hud.SyncTheme();
        for (int code : {1, 2, 4}) {
            SCOPED_TRACE(code);
            DressSlice(slice, code, theme->GetSliceColor(code));
            const Sprite& boardMark = *slice.Require(BoardArt::MarkName(code)).sprite;
            // Code 4 belongs to the button numbered 3; codes 1 and 2 match their button numbers.
            const Node& marks =
                Hud(paint + std::to_string(code == 4 ? 3 : code) + "/Icon/Tile/Marks");
            // One mark for each of the six sides. The count is asserted first, because the loop
            // below would pass on an empty list.
            ASSERT_EQ(marks.Children().size(), 6u);
            for (const auto& mark : marks.Children()) {
                EXPECT_EQ(mark->Name(), BoardArt::MarkName(code));
                EXPECT_EQ(mark->sprite->shape, boardMark.shape);
                EXPECT_EQ(mark->sprite->color, boardMark.color);
            }
        }
    }
}

// A price badge straddles its button's lower edge: a shade drawn after it would grey only the
// half of the price that lies on the button.
TEST_F(HUDButtonsTest, PriceBadgesDrawOverTheirButtonsShades) {
    const std::string tools = std::string(Tools);
    for (const std::string& path : {std::string("HUDOthers/PlayButtons/BtnUndo"),
                                    tools + "RevealRootGO/ToolRevealRoot/BtnToolReveal",
                                    tools + "RotateRootGO/ToolRotateRoot/BtnToolRotate",
                                    tools + "PaintRootGO/ToolPaintRoot/BtnToolPaint"}) {
        const Node& button = Hud(path);
        // Siblings are drawn in order, so a higher index means drawn later and on top.
        const int badge = button.Require("CoinPanel").SiblingIndex();
        for (const char* shade : {"Shade", "SkinShadeOff"})
            if (const Node* s = button.Find(shade)) {
                EXPECT_LT(s->SiblingIndex(), badge) << path;
            }
    }
}

TEST_F(HUDButtonsTest, BoardDrivenButtonsAndGroupsFollowTheGameState) {
    hud.ShowOthers();
    Run(0.5f);
    // The HUD takes two of the state's ports, so the state's own update reaches the real buttons
    // here.
    rig.state.Connect(StatePorts{&hud, &hud, &rig.levelSelect, &rig.scoreScreen});
    Data().CurrLevel = 40;  // reveal and rotate are offered, paint is not
    rig.state.UpdateToolBtnState();
    // Each tool is offered or withheld through the opacity group around it: a withheld tool is
    // clear and also takes no presses.
    auto group = [&](const char* g) { return Hud(std::string(Tools) + g).opacity.get(); };
    EXPECT_FLOAT_EQ(group("RevealRootGO")->alpha, 1);
    EXPECT_FLOAT_EQ(group("RotateRootGO")->alpha, 1);
    EXPECT_FLOAT_EQ(group("PaintRootGO")->alpha, 0);
    EXPECT_FALSE(group("PaintRootGO")->interactable);
    // Fixture boards hold no covered tile: reveal is switched off and shaded.
    Node& reveal = Hud(std::string(Tools) + "RevealRootGO/ToolRevealRoot/BtnToolReveal");
    // Being offered and being usable are separate: the reveal group is fully visible at this level
    // while its button is off.
    EXPECT_FALSE(reveal.button->interactable);
    EXPECT_TRUE(reveal.Require("SkinShadeOff").Active());
    Node& undo = Hud("HUDOthers/PlayButtons/BtnUndo");
    EXPECT_FALSE(undo.button->interactable) << "no snapshot yet";
    EXPECT_TRUE(undo.Active());

    // The switch is made on the root's opacity group, so single buttons keep their own
    // interactable flags and need no restoring afterwards.
    hud.EnableButtons(false);
    EXPECT_FALSE(Hud("").opacity->interactable);
    hud.EnableButtons(true);
    EXPECT_TRUE(Hud("").opacity->interactable);
}

// ---- level-select scale ---------------------------------------------------------------------

TEST_F(HUDButtonsTest, FirstFrameMeasuresLevelSelectOnce) {
    // The one measurement comes from the Step in the fixture's constructor.
    ASSERT_EQ(levelSelect.scales.size(), 1u);
    EXPECT_FLOAT_EQ(levelSelect.scales[0], 1) << "a pack group fits the design width";
    EXPECT_TRUE(hud.MetricsComputed());
    EXPECT_FALSE(hud.IsProcessing());
    // An animation switches the update on again. The measurement must not be repeated with it, so
    // the list still has one entry afterwards.
    hud.AnimGiftCoins(1);
    Run(1.5f);
    EXPECT_EQ(levelSelect.scales.size(), 1u);
}

TEST(HUDButtonsScale, PackGroupWiderThanNinetyPercentOfTheScreenIsScaledDown) {
    const struct {
        float widthPx;
        float scale;
    } cases[] = {{1000, 0.648f}, {600, 1}, {648, 1}};
    // The limit is 90 percent of 720 pixels, or 648. A group of 1000 pixels gets 648 / 1000 =
    // 0.648, one of exactly 648 still fits, and one of 600 stays at 1 because the scale never
    // enlarges.
    for (const auto& c : cases) {
        ManualClock clock;
        Random random;
        MemoryLog log;
        Engine engine{clock, random, log};
        HudRefs refs = HudScene(engine, 720, 1280);
        // Stretch the measuring group so that tab to fifth button spans `widthPx` pixels.
        Node& ref = engine.scene.Require("HUDRoot/HUDButtons/LevelGroupRef");
        // Pixels on screen per unit of the span at the present scale. Dividing the wanted width by
        // the span's present width gives the horizontal stretch: a group now 500 pixels wide would
        // need a factor of 2 to reach 1000. The height keeps its scale.
        const float perUnit = engine.scene.ScreenRect(ref).w / LevelsArt::SpanWidth;
        ref.SetLocalScale({c.widthPx / (LevelsArt::SpanWidth * perUnit), ref.LocalScale().y, 1});
        test::StateRig rig;
        rig.state.Initialize();
        RecordingLevelSelect levelSelect;
        HUDButtons hud{engine, rig.state, refs, HudPorts{.LevelSelect = &levelSelect}};
        engine.loop.Add(hud);
        hud.Initialize();
        // The measurement happens in this first frame, so the stretch above has to be in place
        // before it.
        engine.Step(Dt);
        ASSERT_EQ(levelSelect.scales.size(), 1u);
        EXPECT_NEAR(levelSelect.scales[0], c.scale, 1e-4) << c.widthPx;
    }
}

}  // namespace
}  // namespace qv
