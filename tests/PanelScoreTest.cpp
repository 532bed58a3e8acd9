/*
 * Drives the score screen frame by frame against a real game state and board renderer, and checks
 * what it shows and which outside calls it makes. A test sets up a level with PlayLevel(), wins it
 * with Win(), lets the screen past its overlays with FinishShow() and then steps the engine until
 * the button is in. Recorder, button handler and frame step write to one shared log, so outside
 * calls, finished timelines and animation changes can be compared as one ordered list. Leaving
 * works the same way, with FinishHide() in place of FinishShow().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BoardSceneRig.h"
#include "StateTestSupport.h"
#include "engine/Engine.h"
#include "engine/anim/TimelinePlayer.h"
#include "render/GameRenderer.h"
#include "scene/ArtKit.h"
#include "scene/GameScene.h"
#include "scene/ScoreArt.h"
#include "scene/ThemeZero.h"
#include "screens/PanelScore.h"

namespace qv {
namespace {

using test::LH;

// Unlisted sounds become "other" rather than being dropped, so an unexpected sound still breaks an
// exact comparison of the log.
const char* SoundName(EnumSoundEnum s) {
    switch (s) {
        case EnumSoundEnum::Score:
            return "Score";
        case EnumSoundEnum::GiftOpen:
            return "GiftOpen";
        case EnumSoundEnum::NextLevel:
            return "NextLevel";
        default:
            return "other";
    }
}

/// Every call the screen makes on the controllers around it, in order. The overlays hold the
/// screen's second half until the test says their fade has run out.
struct ScoreCalls final : ScreenOverlay,
                          ScoreHud,
                          SoundPlayer,
                          ScoreAdverts,
                          ScoreThemes,
                          ScoreCloud,
                          BoardPlay {
    std::vector<std::string> log;
    TwoHalfScreen* pendingShow = nullptr;
    TwoHalfScreen* pendingHide = nullptr;
    bool interstitial = false;  ///< an interstitial is ready to show
    bool themeSwitch = false;   ///< the next level changes theme
    bool sync = false;
    std::vector<int> cloudLevels;  ///< CurrLevel of each record handed to the cloud

    void ShowGameOverlayHUD(std::string_view name, bool animate, TwoHalfScreen& s) override {
        log.push_back("overlayIn " + std::string(name) + " " + std::to_string(animate));
        pendingShow = &s;
    }
    void HideGameOverlayHUD(std::string_view name, TwoHalfScreen& s) override {
        log.push_back("overlayOut " + std::string(name));
        pendingHide = &s;
    }
    void HideOthers() override { log.push_back("hideOthers"); }
    void ShowOthers() override { log.push_back("showOthers"); }
    void AnimCreditedCoins(int d) override { log.push_back("creditedCoins " + std::to_string(d)); }
    void PlaySound(EnumSoundEnum s) override {
        log.push_back(std::string("sound ") + SoundName(s));
    }
    bool ShowInter() override {
        log.push_back("inter");
        return interstitial;
    }
    void ShowBanner() override { log.push_back("banner"); }
    void RefreshAds() override { log.push_back("refreshAds"); }
    bool SwitchLevelTheme(int theme, bool render) override {
        log.push_back("switchTheme " + std::to_string(theme) + " " + std::to_string(render));
        return themeSwitch;
    }
    void UpdateTheme() override { log.push_back("updateTheme"); }
    bool SyncON() const override { return sync; }
    void SaveState(const GameStateData& d) override { cloudLevels.push_back(d.CurrLevel); }
    void EnablePlay(bool e) override { log.push_back("enablePlay " + std::to_string(e)); }

    // Call it only after a show was requested, since the pointer is used unchecked. It is cleared
    // before ShowEx() runs, so a request made from inside that call would stay pending instead of
    // being wiped.
    void FinishShow() { std::exchange(pendingShow, nullptr)->ShowEx(); }
    void FinishHide() { std::exchange(pendingHide, nullptr)->HideEx(); }
    // Empties the log as it hands it over, so each comparison covers just the calls since the last
    // Take().
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

/// The game scene with the score screen, the real game state and board builder, and the
/// screen wired to recording ports (or to the default ones when `withPorts` is false).
struct ScoreRig : test::BoardView {
    static constexpr float Dt = 1.0f / 60.0f;

    /// `tweak` changes the scene's timelines or curves before the screen takes them.
    explicit ScoreRig(Engine& e, bool withPorts = true,
                      const std::function<void(ScoreRefs&)>& tweak = {})
        : BoardView(e.scene), engine(e) {
        // Where the HUD's coin counter keeps its icon: top left.
        coinIcon = &engine.scene.Require("HUDRoot").AddChild("CoinIconStandIn");
        coinIcon->rect = RectTransform{{0, 1}, {0, 1}, {0.5f, 0.5f}, {110, -115}, {64, 64}};
        Shape(*coinIcon, ShapeKind::Circle, {}, Color::Hex(0xFFC93C));
        art = BuildScoreArt(engine.scene);
        if (tweak) tweak(art);
        ScorePorts ports;
        // One recorder fills all seven ports; the same pointer converts to a different base class
        // each time. Without this the ports keep their default values.
        if (withPorts) ports = {&calls, &calls, &calls, &calls, &calls, &calls, &calls};
        // The screen is built first because the game state takes a pointer to it; it gets the
        // state and the renderer later through Attach().
        panel = std::make_unique<PanelScore>(engine.scene, art, ports);
        state = std::make_unique<GameState>(levels, store, analytics, stateLog,
                                            StatePorts{&hud, &buttons, &levelSelect, panel.get()});
        state->Initialize();
        renderer = std::make_unique<GameRenderer>(engine.scene, engine.loop, *state, metrics,
                                                  slices, analytics, refs);
        renderer->Initialize();
        panel->Attach(*state, *renderer);
        panel->SetButtonCoinIcon(coinIcon);
        engine.loop.Add(*panel);
        // Listening before the screen does, the log shows each stop before what it starts.
        art.panelScore->Player().OnStopped([this](TimelinePlayer&, const std::string& name) {
            calls.log.push_back("stopped " + name);
        });
        engine.onButton = [this](Node& b) {
            calls.log.push_back("press " + b.tag);
            if (b.tag == PanelScore::BtnTag) panel->OnPlayNextLevel();
        };
        engine.loop.Start();
    }

    /// Makes `lvl` the live level on screen with `open` the open level and `score` the total.
    void PlayLevel(int lvl, int open, int score) {
        // Equal `lvl` and `open` make a first solve, a lower `lvl` a replay: (25, 25, 1200)
        // against (3, 10, 800).
        GameStateData& d = state->Data();
        d.CurrLevel = lvl;
        d.OpenLevel = open;
        d.Score = score;
        state->LoadLevel(true);
        renderer->DisposeLevel();
        renderer->RenderLevel(false);
        Step();
    }
    /// The last tile goes with `points` for the level: the game state moves on and opens the
    /// score screen.
    void Win(int points) {
        // The points go to the field that matches the kind of solve: with level 25 live and open
        // they land in OpenLevelScore, with level 3 live and 10 open in CurrLevelScore. The choice
        // must be made before SettleMerge(), which moves CurrLevel on.
        GameStateData& d = state->Data();
        (d.OpenLevel == d.CurrLevel ? d.OpenLevelScore : d.CurrLevelScore) = points;
        for (JSHexData& cell : state->CurrLevelData().LvlDtl) test::EmptyTile(cell);
        state->SettleMerge();
    }

    /// One frame; a change of the screen's animation goes into the log with what it saw.
    void Step() {
        engine.Step(Dt);
        // Compared once after the whole frame, so calls made during the frame come before the
        // entry: "sound Score" precedes "action SCOREANIM". An empty action is logged as a dash.
        if (panel->Action() != lastAction) {
            lastAction = panel->Action();
            calls.log.push_back("action " + (lastAction.empty() ? std::string("-") : lastAction));
            // A solve with a gift leaves six records: count starts and ends, bar starts and ends,
            // coin flight starts and ends. Tests index them in that order.
            seen.push_back({lastAction, BarMask().LocalRect().w, TextScore()});
        }
        // The frame in which the count ends has already left this action, so its text is not
        // collected; the final total is read through TextScore().
        if (panel->Action() == PanelScore::ActionScore) counted.push_back(TextScore());
    }
    // Checks before each step, so a condition that already holds costs no frame, and once more
    // after the last one. The default limit of 10 s is about 600 frames; the result is false if it
    // runs out, hence the ASSERT_TRUE around the calls.
    template <class Done>
    bool RunUntil(Done done, float limitSeconds = 10) {
        for (float t = 0; t < limitSeconds; t += Dt) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // True once the button's own timeline is the current one and has reached its end. Current() is
    // tested first because it can be null.
    bool ButtonIn() {
        const TimelinePlayer& p = Panel().Player();
        return p.Current() && p.Current()->name == "PanelScoreBtnShow" && p.Time() >= p.Duration();
    }
    // The centre is read once, so press and release hit the same point even if the node moves in
    // between. Each half gets its own frame.
    void Tap(Node& n) {
        const Vec2 c = engine.scene.ScreenRect(n).Center();
        engine.input.Down(0, c);
        Step();
        engine.input.Up(0, c);
        Step();
    }

    Node& Panel() { return *art.panelScore; }
    Node& At(const char* path) { return Panel().Require(path); }
    Node& BarMask() { return At("PanelRoot/ProgressRoot/ProgressBarRoot/BarMask"); }
    Node& Button() { return At("PanelRoot/BtnPlayNextLevel"); }
    Node& CoinGroup() { return At("PanelRoot/ProgressRoot/GiftBoxRoot/CoinGroup"); }
    std::string Text(const char* path) { return At(path).label->text; }
    std::string TextScore() { return Text("PanelRoot/ScoreGroup/TextRoot/TextScore"); }
    float Alpha(const char* path) { return At(path).opacity->alpha; }
    int ActiveOuters() {
        int n = 0;
        for (Node* o : renderer->Pool(GameRenderer::PoolOuter).Objects()) n += o->Active();
        return n;
    }

    Engine& engine;
    Node* coinIcon = nullptr;
    ScoreRefs art;
    // Has to stay above `levels`, which is constructed from it; members are built in declaration
    // order.
    MemoryResources resources = test::FixturePacks();
    LevelHelper levels{resources, LH::DefaultMaxLvl};
    test::MemoryStore store;
    test::RecordingAnalytics analytics;
    MemoryLog stateLog;
    test::RecordingHud hud;
    test::RecordingButtons buttons;
    test::RecordingLevelSelect levelSelect;
    ThemeZeroSlices slices;
    ScoreCalls calls;
    // Declared after the recorders, store and levels handed to these three, so those are still
    // alive when the three are destroyed, renderer first and panel last. Keep that order when
    // adding members.
    std::unique_ptr<PanelScore> panel;
    std::unique_ptr<GameState> state;
    std::unique_ptr<GameRenderer> renderer;

    struct Seen {
        std::string action;
        float barWidth;
        std::string textScore;
    };
    std::string lastAction;
    std::vector<Seen> seen;            ///< at each change of the animation
    std::vector<std::string> counted;  ///< the score text in each frame of the count
};

class PanelScoreTest : public ::testing::Test {
  protected:
    PanelScoreTest() { engine.scene.SetScreenSize(1080, 1920); }

    ManualClock clock;
    Random random;
    MemoryLog log;
    Engine engine{clock, random, log};
    ScoreRig rig{engine};
};

TEST_F(PanelScoreTest, Level25FirstSolveCreditsThePackGiftAsItOpensThenRunsTheWholeChain) {
    rig.PlayLevel(25, 25, 1200);
    const int coins = rig.state->Data().Coins;
    const int ratingCntr = rig.state->Data().RatingDownCntr;
    rig.Win(150);
    // The gift is the player's from the screen's opening: a process end before its coins
    // land loses none of them.
    EXPECT_EQ(rig.state->Data().Coins, coins + 50);
    EXPECT_EQ(rig.store.held->Coins, coins + 50);
    // Until the overlays are in, the screen only waits.
    EXPECT_EQ(rig.calls.Take(), (std::vector<std::string>{"hideOthers", "overlayIn PanelScore 1"}));
    EXPECT_FALSE(rig.Panel().Active());
    EXPECT_EQ(rig.state->Data().CurrLevel, 26);

    rig.calls.FinishShow();
    EXPECT_TRUE(rig.Panel().Active());
    EXPECT_EQ(rig.state->Data().RatingDownCntr, ratingCntr - 1);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.ButtonIn(); }));
    // The end of one part starts the next: show, count, bar, gift, coin flight, button. The coin
    // flight must still be the logged action when the button's sound and the credit arrive.
    EXPECT_EQ(rig.calls.Take(),
              (std::vector<std::string>{
                  "updateTheme", "stopped PanelScoreShow", "stopped PanelScoreShowEx",
                  "sound Score", "action SCOREANIM", "action -", "stopped PanelScoreBarShow",
                  "action BARANIM", "sound GiftOpen", "action -", "stopped PanelScoreOpenGiftInit",
                  "action MOVECOIN", "sound NextLevel", "creditedCoins 50", "action -"}));

    // The count starts on the old total, climbs and ends exactly on the new one.
    ASSERT_EQ(rig.seen.size(), 6u);
    EXPECT_EQ(rig.seen[0].textScore, "1200");
    ASSERT_GT(rig.counted.size(), 10u);
    // Compared as numbers because text order would put "999" after "1000"; equal neighbours are
    // allowed since two frames can show the same integer.
    EXPECT_TRUE(std::is_sorted(
        rig.counted.begin(), rig.counted.end(),
        [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); }));
    EXPECT_GE(std::stoi(rig.counted.front()), 1200);
    EXPECT_LT(std::stoi(rig.counted[rig.counted.size() / 2]), 1350);
    EXPECT_EQ(rig.TextScore(), "1350");
    // The bar goes from nine tenths to the full width.
    const float full = rig.panel->BarWidth();
    EXPECT_GT(full, 0);
    // Level 25 is the tenth of the ten levels 16 to 25: nine come before it, so the bar starts at
    // 9/10. Record 2 is the bar's start and record 3 its end.
    EXPECT_NEAR(rig.seen[2].barWidth, full * 0.9f, 1e-3f);
    EXPECT_NEAR(rig.seen[3].barWidth, full, 1e-3f);
    EXPECT_FLOAT_EQ(rig.BarMask().LocalRect().h, rig.panel->BarHeight());

    EXPECT_EQ(rig.Text("PanelRoot/ProgressRoot/TextLevels"), "LEVELS 16 - 25");
    EXPECT_EQ(rig.Text("PanelRoot/BtnPlayNextLevel/TextPlayLevel"), "LEVEL 26");
    EXPECT_EQ(rig.Text("PanelRoot/ProgressRoot/GiftBoxRoot/CoinGroup/CoinsText/TextCoins"), "50");
    // The coins were carried to the HUD's coin icon, which counts them up; none twice.
    EXPECT_EQ(rig.state->Data().Coins, coins + 50);
    const Vec2 icon = engine.scene.ScreenRect(*rig.coinIcon).Center();
    rig.CoinGroup().SetActive(true);  // the button's timeline puts the landed coins away
    const Vec2 landed = engine.scene.ScreenRect(rig.CoinGroup()).Center();
    EXPECT_NEAR(landed.x, icon.x, 0.5f);
    EXPECT_NEAR(landed.y, icon.y, 0.5f);
    EXPECT_FLOAT_EQ(rig.CoinGroup().LocalScale().x, 0.25f);
    EXPECT_FALSE(rig.panel->IsProcessing());
}

// One first solve and the bar it must give. The bar starts at the share of the pack that lies
// before the level and ends one level further: level 3 in 1 to 5 goes from 2/5 to 3/5, level 46 in
// 46 to 60 from 0 to 1/15.
struct PackCase {
    int level;
    float barFrom, barTo;  ///< fractions of the full bar
    const char* range;
    const char* next;
    int giftCoins;  ///< 0: not the last of its pack
};

class PanelScorePackTest : public PanelScoreTest, public ::testing::WithParamInterface<PackCase> {};

TEST_P(PanelScorePackTest, FirstSolveFillsTheLevelsShareOfItsPackBar) {
    const PackCase& c = GetParam();
    rig.PlayLevel(c.level, c.level, 300);
    const int coins = rig.state->Data().Coins;
    rig.Win(40);
    EXPECT_EQ(rig.state->Data().Coins, coins + c.giftCoins);
    rig.calls.FinishShow();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.ButtonIn(); }));
    const float full = rig.panel->BarWidth();
    ASSERT_GE(rig.seen.size(), 4u);
    EXPECT_EQ(rig.seen[2].action, PanelScore::ActionBar);
    EXPECT_NEAR(rig.seen[2].barWidth, full * c.barFrom, 1e-3f);
    EXPECT_NEAR(rig.seen[3].barWidth, full * c.barTo, 1e-3f);
    EXPECT_EQ(rig.Text("PanelRoot/ProgressRoot/TextLevels"), c.range);
    EXPECT_EQ(rig.Text("PanelRoot/BtnPlayNextLevel/TextPlayLevel"), c.next);
    EXPECT_EQ(rig.TextScore(), "340");
    const std::vector<std::string> log = rig.calls.Take();
    const auto has = [&](const std::string& s) {
        return std::find(log.begin(), log.end(), s) != log.end();
    };
    EXPECT_EQ(rig.panel->OpenGift(), c.giftCoins > 0);
    EXPECT_EQ(has("sound GiftOpen"), c.giftCoins > 0);
    EXPECT_EQ(has("action MOVECOIN"), c.giftCoins > 0);
    EXPECT_EQ(has("creditedCoins " + std::to_string(c.giftCoins)), c.giftCoins > 0);
    // Without a gift the line above only rules out "creditedCoins 0"; counting by prefix rules out
    // any amount, and with a gift it rules out a second credit.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& s) { return s.starts_with("creditedCoins"); }),
              c.giftCoins > 0 ? 1 : 0);
    EXPECT_TRUE(has("sound NextLevel"));
    EXPECT_FALSE(rig.CoinGroup().Active());
    EXPECT_FLOAT_EQ(rig.Button().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(rig.Button().opacity->alpha, 1.0f);
}

// Covers levels inside, at the start and at the end of a pack. The gifts of 25, 50 and 100 coins
// belong to packs of 5, 10 and 15 levels.
INSTANTIATE_TEST_SUITE_P(
    PanelScorePacks, PanelScorePackTest,
    ::testing::Values(PackCase{3, 2 / 5.f, 3 / 5.f, "LEVELS 1 - 5", "LEVEL 4", 0},
                      PackCase{46, 0, 1 / 15.f, "LEVELS 46 - 60", "LEVEL 47", 0},
                      PackCase{15, 4 / 5.f, 1, "LEVELS 11 - 15", "LEVEL 16", 25},
                      PackCase{25, 9 / 10.f, 1, "LEVELS 16 - 25", "LEVEL 26", 50},
                      PackCase{60, 14 / 15.f, 1, "LEVELS 46 - 60", "LEVEL 61", 100}));

TEST_F(PanelScoreTest, AReplayShowsTheTotalAndTheButtonAtOnceWithNoCountBarOrGift) {
    rig.PlayLevel(3, 10, 800);
    const int ratingCntr = rig.state->Data().RatingDownCntr;
    rig.Win(60);
    EXPECT_TRUE(rig.state->Data().IsReplay);
    // The drawn tiles are still up here, which gives the zero after FinishShow() its meaning.
    EXPECT_GT(rig.ActiveOuters(), 0);
    rig.calls.FinishShow();
    // Everything is there in the frame the overlays come in.
    EXPECT_EQ(rig.TextScore(), "800");
    EXPECT_FLOAT_EQ(rig.Alpha("PanelRoot/ScoreGroup/TextRoot"), 1);
    EXPECT_TRUE(rig.At("PanelRoot/ScoreGroup/HexRootAnim/HexRoot/HexFull").Active());
    EXPECT_FALSE(rig.At("PanelRoot/ScoreGroup/HexRootAnim/HexRoot/HexSlice").Active());
    EXPECT_FALSE(rig.At("PanelRoot/ScoreGroup/HexRootAnim/HexRoot/HexFace").Active());
    // The button offers the level after the replayed one, not the open level 10.
    EXPECT_EQ(rig.Text("PanelRoot/BtnPlayNextLevel/TextPlayLevel"), "LEVEL 4");
    EXPECT_EQ(rig.ActiveOuters(), 0);
    EXPECT_EQ(rig.state->Data().RatingDownCntr, ratingCntr);

    const TimelinePlayer& idle = rig.At("PanelRoot/ScoreGroup/HexRootAnim").Player();
    // Waits for the hexagon's idle animation, then runs 120 more frames, two seconds, so that a
    // late count, bar or gift would show up in the log.
    ASSERT_TRUE(rig.RunUntil([&] { return idle.IsPlaying(); }));
    for (int i = 0; i < 120; ++i) rig.Step();
    EXPECT_EQ(rig.calls.Take(),
              (std::vector<std::string>{"hideOthers", "overlayIn PanelScore 1", "updateTheme",
                                        "stopped PanelScoreShowReplay"}));
    EXPECT_TRUE(rig.seen.empty());
    EXPECT_EQ(rig.TextScore(), "800");
    EXPECT_FLOAT_EQ(rig.Alpha("PanelRoot/ProgressRoot"), 0);
    EXPECT_FLOAT_EQ(rig.Button().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(rig.Button().opacity->alpha, 1.0f);
    EXPECT_FALSE(rig.panel->IsProcessing());
}

TEST_F(PanelScoreTest, AReplayOfAPacksLastLevelCreditsNoGift) {
    // Level 15 closes the pack 11 to 15 and brings 25 coins on a first solve; with level 20 open
    // it is a replay. The 240 frames below, four seconds, leave time for a late credit.
    rig.PlayLevel(15, 20, 300);
    const int coins = rig.state->Data().Coins;
    rig.Win(40);
    rig.calls.FinishShow();
    for (int i = 0; i < 240; ++i) rig.Step();
    EXPECT_EQ(rig.state->Data().Coins, coins);
}

TEST_F(PanelScoreTest, EachThemeShowsItsOwnGiftBoxAndAnUnknownThemeNone) {
    // Theme index and the expected box, counted from 0, while the node names count from 1: theme 2
    // shows Box3. With -1 no `i` matches, so all four must be off.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, -1}, {-1, -1}};
    int level = 1;
    for (const auto& [theme, shown] : cases) {
        rig.PlayLevel(level, level, 0);
        // Set after PlayLevel() and before Win(), during which the screen picks its box; the
        // overlays are never finished in this test.
        rig.state->Data().ThemeIdx = theme;
        rig.Win(5);
        ++level;
        for (int i = 0; i < 4; ++i) {
            const std::string n = std::to_string(i + 1);
            const std::string box = "PanelRoot/ProgressRoot/GiftBoxRoot/Box/Box" + n;
            const std::string cover = "PanelRoot/ProgressRoot/GiftBoxRoot/BoxCover/BoxCover" + n;
            EXPECT_EQ(rig.At(box.c_str()).Active(), i == shown) << theme << " " << box;
            EXPECT_EQ(rig.At(cover.c_str()).Active(), i == shown) << theme << " " << cover;
        }
        rig.calls.pendingShow = nullptr;
    }
}

// One way out of the screen. The name becomes the test's suffix, so it may hold only letters,
// digits and underscores.
struct LeaveCase {
    const char* name;
    bool interstitial;
    bool themeSwitch;
};

class PanelScoreLeaveTest : public PanelScoreTest,
                            public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PanelScoreLeaveTest, TheNextLevelButtonHidesTheScreenAndTheNextBoardIsBuilt) {
    const LeaveCase& c = GetParam();
    rig.calls.interstitial = c.interstitial;
    rig.calls.themeSwitch = c.themeSwitch;
    rig.PlayLevel(25, 25, 1200);
    rig.Win(150);
    rig.calls.FinishShow();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.ButtonIn(); }));
    rig.calls.Take();

    rig.Tap(rig.Button());
    rig.Tap(rig.Button());  // a second press while the screen leaves does nothing
    // One press entry for two taps: the second never reaches the button handler. The advert is
    // asked for before the banner and the refresh, whether or not one is ready.
    std::vector<std::string> pressed{"press BTNPLAYNEXTLEVELSCORE", "inter", "banner",
                                     "refreshAds"};
    EXPECT_EQ(rig.calls.Take(), pressed);
    if (c.interstitial) {
        // The screen stays up behind the advert until it closes.
        for (int i = 0; i < 60; ++i) rig.Step();
        EXPECT_TRUE(rig.calls.Take().empty());
        EXPECT_TRUE(rig.Panel().Active());
        // Plays the part of the advert's close: with an interstitial shown, the screen does not
        // hide by itself.
        rig.panel->Hide();
    }
    ASSERT_TRUE(rig.RunUntil([&] { return rig.calls.pendingHide != nullptr; }));
    EXPECT_EQ(rig.calls.Take(),
              (std::vector<std::string>{"stopped PanelScoreHide", "overlayOut PanelScore"}));
    EXPECT_FALSE(rig.Panel().Active());
    EXPECT_EQ(rig.ActiveOuters(), 0);

    rig.calls.FinishHide();
    rig.Step();
    int filled = 0;
    for (const JSHexData& h : rig.state->CurrLevelData().LvlDtl) {
        if (h.Outer(LH::IdxHOFill) != 1) continue;
        ++filled;
        // A filled cell has its node at this point only if the screen built the board itself.
        EXPECT_EQ(h.HOGO != nullptr, !c.themeSwitch);
    }
    EXPECT_GT(filled, 0);
    if (c.themeSwitch) {
        // The theme transition builds the board and brings the HUD back at its own end.
        EXPECT_EQ(rig.calls.Take(), (std::vector<std::string>{"switchTheme 0 0"}));
        EXPECT_EQ(rig.ActiveOuters(), 0);
    } else {
        // The theme switch is asked for in either case; only its false answer makes the screen
        // build the board, bring back the HUD and enable play.
        EXPECT_EQ(rig.calls.Take(),
                  (std::vector<std::string>{"switchTheme 0 0", "showOthers", "enablePlay 1"}));
        EXPECT_EQ(rig.ActiveOuters(), filled);
        EXPECT_EQ(rig.state->CurrLevelData().LvlHdr[LH::IdxLDLvlNo], 26);
    }
    EXPECT_FALSE(rig.At("PanelRoot/ScoreGroup/HexRootAnim").Player().IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(PanelScoreLeaving, PanelScoreLeaveTest,
                         ::testing::Values(LeaveCase{"Plain", false, false},
                                           LeaveCase{"AfterInterstitial", true, false},
                                           LeaveCase{"ThroughThemeSwitch", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelScoreTest, ShowingHandsTheRecordToTheCloudOnlyWithSyncOn) {
    // Level 7 is solved in both rounds. The cloud gets level 8, so the record is handed over after
    // the state has moved on, and FinishShow() is not needed for it.
    for (bool sync : {false, true}) {
        rig.calls.sync = sync;
        rig.calls.cloudLevels.clear();
        rig.PlayLevel(7, 7, 0);
        rig.Win(10);
        EXPECT_EQ(rig.calls.cloudLevels, sync ? std::vector<int>{8} : std::vector<int>{}) << sync;
        rig.calls.pendingShow = nullptr;
    }
}

TEST_F(PanelScoreTest, OnlyAFirstSolveWithRatingAttemptsLeftCountsTheRatingDown) {
    struct Case {
        int level, open, attempts;
        bool counts;
    };
    // Level 5 is a first solve with an attempt left; the other two rows each take away one
    // condition: level 6 has no attempts, level 2 is a replay with level 9 open.
    const Case cases[] = {{5, 5, 1, true}, {6, 6, 0, false}, {2, 9, 1, false}};
    for (const Case& c : cases) {
        rig.PlayLevel(c.level, c.open, 0);
        rig.state->Data().RatingAttempts = c.attempts;
        const int before = rig.state->Data().RatingDownCntr;
        rig.Win(10);
        rig.calls.FinishShow();
        EXPECT_EQ(rig.state->Data().RatingDownCntr, before - (c.counts ? 1 : 0)) << c.level;
    }
}

TEST(PanelScoreCountTest, TheCountShowsTheNearestIntegerWithHalvesToEven) {
    ManualClock clock;
    Random random;
    MemoryLog log;
    Engine engine{clock, random, log};
    engine.scene.SetScreenSize(1080, 1920);
    // A curve that stays halfway puts every count on a half or a whole number.
    ScoreRig rig(engine, true, [](ScoreRefs& r) {
        r.scoreCurve = Curve({{0, 0.5f, 0, 0}, {1, 0.5f, 0, 0}});
    });
    struct Case {
        int total, points;
        const char* shown;
    };
    // The count shows the total plus half the points: 1 + 1 gives 1.5 and shows 2, while 2 + 1
    // gives 2.5 and also shows 2, where rounding halves up would show 3. The final text comes from
    // the curve, not from the new total: 10 + 3 ends on 12, not 13.
    const Case cases[] = {{1, 1, "2"}, {2, 1, "2"}, {7, 1, "8"}, {2, 2, "3"}, {10, 3, "12"}};
    for (const Case& c : cases) {
        rig.PlayLevel(4, 4, c.total);
        rig.Win(c.points);
        rig.calls.FinishShow();
        // Texts left from the round before would let the wait below end before this count has
        // begun, as the action can be empty at that point too.
        rig.counted.clear();
        ASSERT_TRUE(
            rig.RunUntil([&] { return !rig.counted.empty() && rig.panel->Action().empty(); }));
        EXPECT_EQ(rig.TextScore(), c.shown) << c.total << " + " << c.points;
    }
}

TEST(PanelScoreDefaultPortsTest, WithoutOverlaysTheSecondHalvesFollowAtOnce) {
    ManualClock clock;
    Random random;
    MemoryLog log;
    Engine engine{clock, random, log};
    engine.scene.SetScreenSize(1080, 1920);
    // No recorder is connected, so pendingShow and pendingHide stay null and FinishShow() and
    // FinishHide() must not be called. The log still gets the rig's own entries.
    ScoreRig rig(engine, false);
    rig.PlayLevel(3, 3, 100);
    rig.Win(20);
    EXPECT_TRUE(rig.Panel().Active());  // shown in the same call
    ASSERT_TRUE(rig.RunUntil([&] { return rig.ButtonIn(); }));
    EXPECT_EQ(rig.TextScore(), "120");
    rig.Tap(rig.Button());
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.Panel().Active(); }));
    EXPECT_GT(rig.ActiveOuters(), 0);  // the next board is there
    EXPECT_EQ(rig.state->CurrLevelData().LvlHdr[LH::IdxLDLvlNo], 4);
}

}  // namespace
}  // namespace qv
