/*
 * Checks the controller of the game's covers and shades on a real scene, game state and board
 * renderer, with recording ports for the controllers around it. A test makes an overlay call, runs
 * 50 ms frames, then compares nodes, material colours and the ordered call log. Cover fades share
 * the timeline player on GameRoot, apart from the start-up cover, which has its own; the button
 * shades fade separately. The recurring question is when a fade's end steps run: after it, at once
 * without animation, or at once when another fade takes the player over. Separate tests compare
 * the committed theme pictures with their drawing code.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BoardSceneRig.h"
#include "StateTestSupport.h"
#include "engine/Engine.h"
#include "engine/render/SceneWalk.h"
#include "render/GameRenderer.h"
#include "scene/EffectsArt.h"
#include "scene/GameScene.h"
#include "scene/HudArt.h"
#include "scene/OverlayArt.h"
#include "scene/ThemePictures.h"
#include "scene/ThemeZero.h"
#include "shell/BGHelper.h"

namespace qv {
namespace {

/// A screen whose second halves write into the shared log; HideEx also notes whether the HUD
/// cover was already put away when it ran.
struct Screen final : OverlayScreen {
    Screen(std::vector<std::string>& log, std::string name, const Node* const& hudCover)
        : log_(log), name_(std::move(name)), hudCover_(hudCover) {}
    void ShowEx() override { log_.push_back(name_ + ".ShowEx"); }
    void HideEx() override {
        // The suffix appears only if the HUD cover is still active, so a plain "entry.HideEx" in
        // an expected list also proves that the cover was put away first.
        log_.push_back(name_ + ".HideEx" + (hudCover_ && hudCover_->Active() ? " (cover up)" : ""));
    }
    std::vector<std::string>& log_;
    std::string name_;
    // A reference to the owner's pointer, not a copy of it: the rig fills that pointer in only at
    // the end of its constructor, after the screens have been built.
    const Node* const& hudCover_;
};

/// Every call the overlays make on the controllers around them, in order.
struct Calls final : BoardPlay, TutorialHelpers, OverlayHud {
    // One log for all the ports, so the order of calls between different controllers can be
    // checked too. The screens below write into it through references.
    std::vector<std::string> log;
    const Node* hudCover = nullptr;
    Screen entry{log, "entry", hudCover};
    Screen levels{log, "levels", hudCover};
    Screen score{log, "score", hudCover};

    void EnablePlay(bool e) override { log.push_back("enablePlay " + std::to_string(e)); }
    void ResetStats(bool r) override { log.push_back("resetStats " + std::to_string(r)); }
    void ShowHelpers(int l) override { log.push_back("helpers " + std::to_string(l)); }
    void EnableButtons(bool e) override { log.push_back("buttons " + std::to_string(e)); }
    void ShowSK() override { log.push_back("showSK"); }
    void ShowOthers() override { log.push_back("showOthers"); }

    // Empties the log as it returns it, so the next check sees only calls made since this one.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
};

std::string Upper(std::string s) {
    // toupper is undefined for negative values, which a plain char may hold, hence the step
    // through unsigned char.
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

/// Rect node at `path` below `parent`, made when the HUD's scene content does not make it.
Node& Ensure(Node& parent, const std::string& path) {
    Node* n = &parent;
    std::size_t from = 0;
    // Walks one path part per round: "HUDButtons/HUDOthers" takes two rounds, the second finding
    // no further slash and leaving by the break. Parts that exist are reused, so paths with a
    // common beginning share their parents.
    while (from <= path.size()) {
        const std::size_t slash = path.find('/', from);
        const std::string part =
            path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        Node* next = n->Find(part);
        if (!next) {
            next = &n->AddChild(part);
            // Anchored to the parent's corners with no offset or size of its own, so a node made
            // here fills its parent.
            next->rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
        }
        n = next;
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    return *n;
}

/// The game's scene (board, effects, the HUD nodes the overlays use, the overlays), a real
/// game state and board builder, and the backgrounds controller wired to recording ports.
struct Rig : test::BoardSceneRig {
    /// `gameHud`: the game's own HUD art instead of bare nodes at the HUD's paths.
    explicit Rig(int w = 1080, int h = 1920, bool gameHud = false) : BoardSceneRig(w, h) {
        Scene& scene = engine.scene;
        BuildEffectsArt(scene);
        if (gameHud) BuildHudArt(scene);
        Node& hud = scene.Require("HUDRoot");
        Node& bar = Ensure(hud, "HUDButtons/HUDBtnsSK/CoinBar");
        // Ensure returns an existing node too, so without this test the assignment would overwrite
        // the rect that the HUD art gave the counter.
        if (!bar.Find("CoinGroup")) {
            Ensure(bar, "CoinGroup").rect =
                RectTransform{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {-140, 12}, {260, 84}};
        }
        Ensure(bar, "CoinGroupShade");
        Ensure(hud, "HUDButtons/HUDOthers/ToolOverlayHUD");
        bgRefs = BuildOverlayArt(scene, world);
        rig.state.Initialize();

        renderer = std::make_unique<GameRenderer>(scene, engine.loop, rig.state, metrics, slices,
                                                  rig.analytics, refs);
        // The first three ports are the same object, which puts their calls into the one ordered
        // log.
        BGPorts ports{&calls, &calls, &calls, &calls.entry, &calls.levels, &calls.score};
        bg = std::make_unique<BGHelper>(scene, world, rig.state, *renderer, bgRefs, ports);
        // The builder's own calls stay out of the log: it holds only what the overlays do.
        BoardPorts boardPorts;
        boardPorts.Overlay = bg.get();
        // The controller is built from the renderer, and the renderer needs the controller as its
        // overlay port, so the link back is made here, before the renderer is initialised.
        renderer->Connect(boardPorts);
        renderer->Initialize();
        engine.loop.Add(*bg);
        bg->Initialize();
        // Set last; from here on the screens can tell whether the cover is up.
        calls.hudCover = &At("GameRoot/GameOverlayHUD");
    }

    Node& At(std::string_view path) { return engine.scene.Require(path); }
    float Alpha(std::string_view path) { return At(path).sprite->color.a; }
    /// Runs frames of 50 ms; stops early once `until` holds (checked before each frame).
    int Frames(int n, const std::function<bool()>& until = {}) {
        for (int i = 0; i < n; ++i) {
            // The result counts the frames already run, so a condition that comes true during the
            // sixth frame returns 6. A return of n does not tell whether the condition held after
            // the last frame.
            if (until && until()) return i;
            engine.Step(0.05f);
        }
        return n;
    }
    /// Long enough for any overlay fade and what follows it.
    void Settle() { Frames(40); }
    void Build() {
        // Whatever the ports are told during the build is thrown away at the end, so a test starts
        // with the board standing and an empty log.
        renderer->RenderLevel(false);
        Settle();
        calls.Take();
    }
    int ParticleLayer() {
        return engine.scene.Require("Particles/HexCrisp").particles->sortingLayer;
    }
    int ForegroundLayer() { return engine.scene.layers.Id(OverlayArt::ParticleForeground); }

    // Destruction runs backwards from the last member, so the controller goes before the renderer,
    // and both go before the log, slices and state they were built with. New members have to
    // respect that order.
    BGRefs bgRefs;
    test::StateRig rig;
    ThemeZeroSlices slices;
    Calls calls;
    std::unique_ptr<GameRenderer> renderer;
    std::unique_ptr<BGHelper> bg;
};

constexpr const char* Covers[] = {"GameRoot/Background",     "GameRoot/GameOverlay",
                                  "GameRoot/GameOverlayHUD", "GameRoot/GameOverlayThemeSwitch",
                                  "GameRoot/ToolOverlay",    "GameRoot/HelperOverlay"};

TEST(BGHelperScale, EveryCoverFillsTheScreenWithItsProportionsKept) {
    struct Case {
        int w, h;
        float scale;
    };
    // The expected scale is the larger of two ratios, visible width / 6 and visible height /
    // 10.66667. At 1080x1920 both are 1.5; at 1080x2340 the height wins with 19.5 / 10.66667 =
    // 1.83 over 9 / 6 = 1.5; at 1536x2048 the width wins with 12 / 6 = 2 over 16 / 10.66667 = 1.5.
    const Case cases[] = {{1080, 1920, 1.5f}, {1080, 2340, 19.5f / 10.66667f}, {1536, 2048, 2.0f}};
    for (const Case& c : cases) {
        Rig r(c.w, c.h);
        for (const char* path : Covers) {
            SCOPED_TRACE(std::string(path) + " on " + std::to_string(c.w) + "x" +
                         std::to_string(c.h));
            Node& n = r.At(path);
            EXPECT_NEAR(n.LocalScale().x, c.scale, 1e-4f);
            EXPECT_EQ(n.LocalScale().x, n.LocalScale().y);
            const Rect drawn = r.engine.scene.ScreenRect(n);
            // Half a pixel of slack on each side absorbs float rounding where the cover ends
            // exactly at the edge of the screen.
            EXPECT_LE(drawn.x, 0.5f);
            EXPECT_LE(drawn.y, 0.5f);
            EXPECT_GE(drawn.x + drawn.w, static_cast<float>(c.w) - 0.5f);
            EXPECT_GE(drawn.y + drawn.h, static_cast<float>(c.h) - 0.5f);
            EXPECT_NEAR(drawn.w / drawn.h, 6.0f / 10.66667f, 1e-3f);
        }
    }
}

TEST(BGHelperScale, ARescaleFollowsTheNewVisibleWorld) {
    Rig r;
    // The order matters: SetUpView works out the visible world from the new screen size, and
    // ScaleOverlays reads that world. A scale left over from the 1080x1920 start would be 1.5
    // instead of 2.
    r.engine.scene.SetScreenSize(1536, 2048);
    SetUpView(r.engine.scene, r.letterBox, r.world, r.metrics);
    r.bg->ScaleOverlays();
    for (const char* path : Covers) EXPECT_FLOAT_EQ(r.At(path).LocalScale().x, 2.0f) << path;
}

TEST(BGHelperTimelines, EveryOverlayFadePlaysOnTheOnePlayerAndEndsWhereItShould) {
    struct Case {
        const char* what;
        std::function<void(Rig&)> start;
        const char* timeline;
        const char* path;  // the cover the fade drives
        float endAlpha;
    };
    const Case cases[] = {
        {"restart cover", [](Rig& r) { r.bg->ShowGameOverlay(true, false); }, "GameOverlayShow",
         "GameRoot/GameOverlay", 1},
        // The undo rebuilds the board under the cover, and the rebuilt board is uncovered.
        {"undo cover", [](Rig& r) { r.bg->ShowGameOverlayUndo(); }, "GameOverlayShow",
         "GameRoot/GameOverlay", 0},
        {"uncover", [](Rig& r) { r.bg->HideGameOverlay(true, false); }, "GameOverlayHide",
         "GameRoot/GameOverlay", 0},
        {"screen cover", [](Rig& r) { r.bg->ShowGameOverlayHUD("PanelScore", true); },
         "GameOverlayHUDShow", "GameRoot/GameOverlayHUD", 1},
        {"screen cover past the end",
         [](Rig& r) {
             // Puts the player one past the last level, 6 after 5, with that last level complete.
             // The level select then gets another timeline than the ordinary screen cover.
             GameStateData& d = r.rig.Data();
             d.IsLastLvlComplete = true;
             d.PrevLastLvlNo = 5;
             d.CurrLevel = 6;
             r.bg->ShowGameOverlayHUD("PanelLevels", true);
         },
         "GameOverlayHUDOnlyShow", "GameRoot/GameOverlayHUD", 1},
        {"screen uncover", [](Rig& r) { r.bg->HideGameOverlayHUD("PanelEntry"); },
         "GameOverlayHUDHideOnly", "GameRoot/GameOverlayHUD", 0},
        {"tool overlay in", [](Rig& r) { r.bg->ShowToolOverlayHalf(true); }, "ToolOverlayShow",
         "GameRoot/ToolOverlay", OverlayArt::ToolOverlayShown.a},
        {"tool overlay out",
         [](Rig& r) {
             // Let in fully first, so that the fade out starts from the shown alpha.
             r.bg->ShowToolOverlayHalf(true);
             r.Settle();
             r.bg->ShowToolOverlayHalf(false);
         },
         "ToolOverlayHide", "GameRoot/ToolOverlay", 0},
        {"helper overlay in", [](Rig& r) { r.bg->ShowHelperOverlay(true); }, "HelperOverlayShow",
         "GameRoot/HelperOverlay", OverlayArt::HelperOverlayShown.a},
        {"helper overlay out",
         [](Rig& r) {
             r.bg->ShowHelperOverlay(true);
             r.Settle();
             r.bg->ShowHelperOverlay(false);
         },
         "HelperOverlayHide", "GameRoot/HelperOverlay", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        TimelinePlayer& dir = r.At("GameRoot").Player();
        ASSERT_EQ(&r.bg->PlayDir(), &dir);
        c.start(r);
        ASSERT_NE(dir.Current(), nullptr);
        EXPECT_EQ(dir.Current()->name, c.timeline);
        EXPECT_GT(dir.Duration(), 0.0f);  // a Hold fade's end is found by its duration
        // Each track's path must resolve from the node that owns the player, which catches a
        // renamed node or a timeline built for another root.
        for (const Track& t : dir.Current()->tracks)
            EXPECT_NE(dir.Owner().Find(t.path), nullptr) << t.path;
        // Three frames are 0.15 s, still inside the fade, so a cover that jumped straight to its
        // end would fail here.
        r.Frames(3);
        EXPECT_GT(std::abs(r.Alpha(c.path) - c.endAlpha), 0.01f) << "still fading";
        r.Settle();
        EXPECT_NEAR(r.Alpha(c.path), c.endAlpha, 1e-5f);
    }
}

TEST(BGHelperTimelines, TheStartUpCoverFadesOnItsOwnPlayer) {
    Rig r;
    Node& cover = r.At("GameRoot/GameOverlayThemeSwitch");
    EXPECT_TRUE(cover.Active());
    EXPECT_EQ(r.Alpha("GameRoot/GameOverlayThemeSwitch"), 1.0f);
    r.bg->GameThemeOverlayHide("Manager", true);
    // The cover carries its own player, and the shared one on GameRoot must stay without a
    // timeline, so this fade and the shared ones do not interrupt each other.
    ASSERT_TRUE(cover.player && cover.player->Current());
    EXPECT_EQ(cover.player->Current()->name, "GameOverlayThemeSwitchHide");
    EXPECT_EQ(r.bg->PlayDir().Current(), nullptr);
    // The theme switch's own fade-in is there for the theme controller, on the same player.
    ASSERT_TRUE(r.bgRefs.gameOverlayThemeSwitchShow);
    EXPECT_EQ(r.bgRefs.gameOverlayThemeSwitchShow->tracks.front().path, "");
}

TEST(BGHelperScreens, EachScreensSecondHalfRunsOnceItsCoverHasComeInOrGone) {
    struct Case {
        const char* name;
        const char* screen;
    };
    // The lower-case "panellevels" shows that screen names are matched without regard to case.
    const Case cases[] = {
        {"PanelEntry", "entry"}, {"panellevels", "levels"}, {"PanelScore", "score"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.bg->ShowGameOverlayHUD(c.name, true);
        EXPECT_EQ(r.calls.Take(), std::vector<std::string>{"enablePlay 0"});
        EXPECT_TRUE(r.At("GameRoot/GameOverlay").Active());
        EXPECT_TRUE(r.At("GameRoot/GameOverlayHUD").Active());
        EXPECT_EQ(r.ParticleLayer(), r.ForegroundLayer());
        // Nothing is handed over while the cover is still coming in.
        const int frames = r.Frames(60, [&] { return !r.calls.log.empty(); });
        EXPECT_GE(frames, 6);  // 0.3 s of 50 ms frames
        EXPECT_EQ(r.calls.Take(), std::vector<std::string>{std::string(c.screen) + ".ShowEx"});
        EXPECT_EQ(r.Alpha("GameRoot/GameOverlayHUD"), 1.0f);
        EXPECT_EQ(r.Alpha("GameRoot/GameOverlay"), 1.0f);
        r.Settle();
        EXPECT_TRUE(r.calls.log.empty()) << "called once only";
        EXPECT_FALSE(r.bg->IsProcessing());

        r.bg->HideGameOverlayHUD(c.name);
        EXPECT_GE(r.Frames(60, [&] { return !r.calls.log.empty(); }), 6);
        // The HUD cover is put away first; the game cover stays over the board.
        EXPECT_EQ(r.calls.Take(), std::vector<std::string>{std::string(c.screen) + ".HideEx"});
        EXPECT_FALSE(r.At("GameRoot/GameOverlayHUD").Active());
        EXPECT_TRUE(r.At("GameRoot/GameOverlay").Active());
        EXPECT_EQ(r.Alpha("GameRoot/GameOverlay"), 1.0f);
        EXPECT_FALSE(r.bg->IsProcessing());
    }
}

/// A screen that hands itself to the overlays when it asks for its cover.
struct AskingScreen final : TwoHalfScreen {
    explicit AskingScreen(std::vector<std::string>& log) : log_(log) {}
    void ShowEx() override { log_.push_back("asking.ShowEx"); }
    void HideEx() override { log_.push_back("asking.HideEx"); }
    std::vector<std::string>& log_;
};

TEST(BGHelperScreens, AScreenThatAsksForItselfIsTheOneCalledBack) {
    Rig r;
    AskingScreen screen(r.calls.log);
    // Called through the interface, with the overload that takes the screen itself. The
    // "PanelScore" name still selects the cover, but the score port must stay silent: only the
    // asking screen may appear in the log.
    ScreenOverlay& overlay = *r.bg;
    overlay.ShowGameOverlayHUD("PanelScore", true, screen);
    r.Frames(2);
    EXPECT_EQ(r.calls.Take(), std::vector<std::string>{"enablePlay 0"});
    r.Settle();
    EXPECT_EQ(r.calls.Take(), std::vector<std::string>{"asking.ShowEx"});
    overlay.HideGameOverlayHUD("PanelScore", screen);
    r.Frames(2);
    EXPECT_TRUE(r.calls.log.empty());
    r.Settle();
    EXPECT_EQ(r.calls.Take(), std::vector<std::string>{"asking.HideEx"});
    EXPECT_FALSE(r.At("GameRoot/GameOverlayHUD").Active());
    // A screen the HUD cover does not stand behind gets its second half at once.
    overlay.HideGameOverlayHUD("PanelSettings", screen);
    EXPECT_EQ(r.calls.Take(), std::vector<std::string>{"asking.HideEx"});
}

TEST(BGHelperScreens, WithoutAnimationTheCoverIsUpAtOnceAndAnUnknownScreenIsIgnored) {
    Rig r;
    // No frame is run before the check: without animation the cover and the second half are both
    // done inside the call.
    r.bg->ShowGameOverlayHUD("PanelScore", false);
    EXPECT_EQ(r.calls.Take(), (std::vector<std::string>{"enablePlay 0", "score.ShowEx"}));
    EXPECT_EQ(r.Alpha("GameRoot/GameOverlayHUD"), 1.0f);
    // The HUD cover does not stand behind a screen of this name, so nothing is handed over and the
    // cover of the score screen stays up.
    r.bg->HideGameOverlayHUD("PanelSettings");
    r.Settle();
    EXPECT_TRUE(r.calls.log.empty());
    EXPECT_TRUE(r.At("GameRoot/GameOverlayHUD").Active());
}

TEST(BGHelperScreens, TheLevelSelectPastTheLastLevelKeepsTheGameCoverUpThroughout) {
    Rig r;
    r.Build();
    GameStateData& d = r.rig.Data();
    d.IsLastLvlComplete = true;
    d.PrevLastLvlNo = 5;
    d.CurrLevel = 6;
    r.bg->ShowGameOverlay(false, false);
    r.bg->ShowGameOverlayHUD("PanelLevels", true);
    EXPECT_EQ(r.Alpha("GameRoot/GameOverlay"), 1.0f);
    // Ten frames are 0.5 s and span the whole 0.3 s fade. The check is made after each frame
    // because a dip of the game cover that recovers would not show at the end.
    for (int i = 0; i < 10; ++i) {
        r.Frames(1);
        EXPECT_EQ(r.Alpha("GameRoot/GameOverlay"), 1.0f) << "frame " << i;
    }
}

/// A level under way: a tile emptied and a snapshot of the board before it.
void PlayAMove(Rig& r) {
    // The snapshot has to be pushed before the tile is emptied, or the undo would bring back the
    // emptied board. The save afterwards puts the move into the store, so later checks can tell a
    // rewritten store from an untouched one.
    r.rig.state.PushUndo(r.rig.Board());
    test::ClearCell(r.rig.Board().LvlDtl[4]);
    r.rig.state.SaveState();
}

TEST(BGHelperSequences, RestartCoversTheBoardThenReloadsReportsAndUncoversIt) {
    Rig r;
    r.Build();
    PlayAMove(r);
    const int level = r.rig.Data().CurrLevel;
    const int saves = r.rig.store.saves;

    // The first flag asks for the fade, the second for the reload under the cover. With the reload
    // the stats are reset at once, before the cover is in.
    r.bg->ShowGameOverlay(true, true);
    EXPECT_EQ(r.bg->OverlayAction(), "SHOWGAMEOVERLAY");
    EXPECT_EQ(r.calls.Take(), std::vector<std::string>{"resetStats 1"});
    EXPECT_EQ(r.ParticleLayer(), r.ForegroundLayer());
    r.Frames(3);  // still covering: nothing reloaded yet
    // An outer fill of 0 is the emptied tile, so the move is still on the board while the cover
    // comes in.
    EXPECT_EQ(r.rig.Board().LvlDtl[4].Outer(LevelHelper::IdxHOFill), 0);
    EXPECT_TRUE(r.rig.analytics.levelEnds.empty());

    // Stops at the moment the sequence turns from covering to uncovering. The reload is done by
    // then and the cover still stands at full alpha, so the checks below look at the hidden state.
    r.Frames(60, [&] { return r.bg->OverlayAction() == "HIDEGAMEOVERLAY"; });
    // Reloaded under the cover: a fresh board, an empty undo stack, saved, reported as failed.
    const JSLvlData fresh = r.rig.levels.GetLevel(level);
    EXPECT_EQ(r.rig.Board().LvlDtl[4].HOD, fresh.LvlDtl[4].HOD);
    EXPECT_TRUE(r.rig.Data().UndoStack->empty());
    EXPECT_GT(r.rig.store.saves, saves);
    // The store must hold the reloaded board as well as memory; until now it held the emptied
    // tile.
    EXPECT_EQ(r.rig.store.held->CurrLevelData.LvlDtl[4].HOD, fresh.LvlDtl[4].HOD);
    EXPECT_EQ(r.rig.analytics.levelEnds, (std::vector<std::pair<int, bool>>{{level, false}}));
    EXPECT_NE(r.rig.Board().LvlDtl[4].HOGO, nullptr);
    EXPECT_EQ(r.Alpha("GameRoot/GameOverlay"), 1.0f);  // the board is rebuilt unseen

    r.Settle();
    EXPECT_EQ(r.calls.Take(),
              (std::vector<std::string>{"enablePlay 1", "helpers " + std::to_string(level)}));
    EXPECT_FALSE(r.At("GameRoot/GameOverlay").Active());
    EXPECT_NE(r.ParticleLayer(), r.ForegroundLayer());
    EXPECT_EQ(r.bg->OverlayAction(), "");
    EXPECT_FALSE(r.bg->IsProcessing());
    // Still one report after the uncover: a restart sends its failed level end once.
    EXPECT_EQ(r.rig.analytics.levelEnds.size(), 1u);
}

TEST(BGHelperSequences, UndoRestoresTheSnapshotRebuildsAndShowsNoHintsAgain) {
    Rig r;
    r.Build();
    // Taken before the move, so it is the board that the undo has to bring back.
    const JSLvlData before = r.rig.Board();
    PlayAMove(r);
    r.bg->ShowGameOverlayUndo();
    EXPECT_EQ(r.bg->OverlayAction(), "SHOWGAMEOVERLAYUNDO");
    EXPECT_EQ(r.ParticleLayer(), r.ForegroundLayer());
    // As with the restart, the turn to uncovering is the moment to look: the snapshot is restored
    // and the board rebuilt and saved.
    r.Frames(60, [&] { return r.bg->OverlayAction() == "HIDEGAMEOVERLAYUNDO"; });
    EXPECT_EQ(r.rig.Board().LvlDtl[4].HOD, before.LvlDtl[4].HOD);
    EXPECT_TRUE(r.rig.Data().UndoStack->empty());
    // The save follows the restore, so the store has the tile back and a stack without the used
    // snapshot. The save made with the move still held the empty tile and the snapshot.
    EXPECT_EQ(r.rig.store.held->CurrLevelData.LvlDtl[4].HOD, before.LvlDtl[4].HOD);
    EXPECT_TRUE(r.rig.store.held->UndoStack->empty());
    EXPECT_NE(r.rig.Board().LvlDtl[4].HOGO, nullptr);
    r.Settle();
    // A restart also logs "helpers" with the level; here play is switched on again and nothing
    // more.
    EXPECT_EQ(r.calls.Take(), std::vector<std::string>{"enablePlay 1"});
    EXPECT_TRUE(r.rig.analytics.levelEnds.empty());  // an undo is no level end
    EXPECT_FALSE(r.At("GameRoot/GameOverlay").Active());
}

TEST(BGHelperSequences, ACoverWithoutReloadOnlyCoversAndUncoveringWithoutAnimationIsAtOnce) {
    Rig r;
    r.Build();
    r.bg->ShowGameOverlay(true, false);
    r.Settle();
    EXPECT_TRUE(r.calls.log.empty());
    // Nothing is reloaded, so the particles do not stay in the foreground once the cover is in.
    EXPECT_NE(r.ParticleLayer(), r.ForegroundLayer());
    EXPECT_EQ(r.Alpha("GameRoot/GameOverlay"), 1.0f);
    // No frame follows: the end steps run inside the call, and the cover is switched off in it.
    r.bg->HideGameOverlay(false, false);
    EXPECT_EQ(r.calls.Take(),
              (std::vector<std::string>{"enablePlay 1",
                                        "helpers " + std::to_string(r.rig.Data().CurrLevel)}));
    EXPECT_FALSE(r.At("GameRoot/GameOverlay").Active());
}

// The choice left open: shade fades and overlay sequences have their own slots, and a fade
// that takes over the shared player first settles the sequence it interrupts.
TEST(BGHelperSequences, AShadeFadeNeverCancelsTheEndStepsOfASequence) {
    struct Case {
        const char* what;
        std::function<void(Rig&)> sequence;
        std::function<void(Rig&)> interrupt;
        std::vector<std::string> endSteps;  // in the log once all has run
    };
    // A new game state starts at level 1, which is the number passed to ShowHelpers.
    const std::string helpers = "helpers 1";
    // The end steps are listed in calling order, with the interrupting call's own entries among
    // them. For the restart, "resetStats 1" is logged at its start, "buttons 0" by the tutorial
    // call that cuts in, and the last two once the reload and the uncover have still been carried
    // through.
    const Case cases[] = {
        {"uncover, then a sub-panel opens",
         [](Rig& r) { r.bg->HideGameOverlay(true, false); },
         [](Rig& r) { r.bg->ShowToolOverlayHalf(true); },
         {"enablePlay 1", helpers}},
        {"uncover, then a chosen tool closes",
         [](Rig& r) {
             r.bg->ShowToolOverlayFull(true);
             r.Settle();
             // The second flag leaves the hints out, so play is enabled but ShowHelpers is not
             // called.
             r.bg->HideGameOverlay(true, true);
         },
         [](Rig& r) { r.bg->ShowToolOverlayFull(false); },
         {"enablePlay 1"}},
        {"uncover, then only the tool shade fades (no player change)",
         [](Rig& r) { r.bg->HideGameOverlay(true, false); },
         [](Rig& r) { r.bg->ShowToolOverlayFull(false); },
         {"enablePlay 1", helpers}},
        {"restart cover, then the tutorial dims",
         [](Rig& r) { r.bg->ShowGameOverlay(true, true); },
         [](Rig& r) { r.bg->ShowHelperOverlay(true); },
         {"resetStats 1", "buttons 0", "enablePlay 1", helpers}},
        {"screen cover, then a sub-panel opens",
         [](Rig& r) { r.bg->ShowGameOverlayHUD("PanelEntry", true); },
         [](Rig& r) { r.bg->ShowToolOverlayHalf(true); },
         {"enablePlay 0", "entry.ShowEx"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        r.Build();
        c.sequence(r);
        // Two frames are 0.1 s, well inside a 0.3 s fade, so the second call does interrupt the
        // first.
        r.Frames(2);
        c.interrupt(r);
        r.Settle();
        EXPECT_EQ(r.calls.Take(), c.endSteps);
        // A slot left filled would mean a sequence still waiting for a fade that has been
        // replaced.
        EXPECT_EQ(r.bg->OverlayAction(), "");
        EXPECT_EQ(r.bg->LastPanelNameShow(), "");
    }
}

TEST(BGHelperSequences, AnInterruptedUncoverEndsAtOnceAndTheNewFadeRunsInFull) {
    Rig r;
    r.Build();
    r.bg->HideGameOverlay(true, false);
    r.Frames(2);
    r.bg->ShowToolOverlayHalf(true);
    // Checked before another frame runs: taking over the player performs the end steps of the
    // uncover inside the call itself.
    EXPECT_EQ(r.calls.Take(), (std::vector<std::string>{"enablePlay 1", "helpers 1"}));
    EXPECT_FALSE(r.At("GameRoot/GameOverlay").Active());
    EXPECT_EQ(r.bg->PlayDir().Current()->name, "ToolOverlayShow");
    // The settled sequence must not cut into its successor, which still reaches its full alpha and
    // shade.
    r.Settle();
    EXPECT_EQ(r.Alpha("GameRoot/ToolOverlay"), OverlayArt::ToolOverlayShown.a);
    EXPECT_EQ(r.engine.scene.materials.Get("btnOverlayMat")->MainColor(), (Color{1, 1, 1, 0.6f}));
}

TEST(BGHelperTools, TheHalfAndFullFormsDriveTheOverlayAndTheTwoShades) {
    using Ops = std::function<void(BGHelper&)>;
    struct Case {
        const char* what;
        Ops ops;
        // Final alpha of the two shade materials, btnOverlayMat and btnOverlayToolMat: 0.6 is the
        // dimmed state and 0 the clear one.
        float btnShade, toolShade;
        // The first is for GameRoot/ToolOverlay, the second for the HUD's ToolOverlayHUD. They are
        // separate nodes, but each case expects them to go on and off together.
        bool overlay, hudBlock;
    };
    const Case cases[] = {
        {"sub-panel opens", [](BGHelper& b) { b.ShowToolOverlayHalf(true); }, 0.6f, 0, true, true},
        {"tool chosen from the board", [](BGHelper& b) { b.ShowToolOverlayFull(true); }, 0.6f, 0.6f,
         true, true},
        {"tool chosen from an open sub-panel",
         [](BGHelper& b) {
             b.ShowToolOverlayHalf(true);
             // Going from half to full adds the tool shade and keeps the button shade and the
             // overlay, with no close in between.
             b.ShowToolOverlayFull(true);
         },
         0.6f, 0.6f, true, true},
        {"sub-panel closes",
         [](BGHelper& b) {
             b.ShowToolOverlayHalf(true);
             b.ShowToolOverlayHalf(false);
         },
         0, 0, false, false},
        {"tool screen closes",
         [](BGHelper& b) {
             b.ShowToolOverlayFull(true);
             b.ShowToolOverlayFull(false);
         },
         0, 0, false, false},
        {"closing what never opened", [](BGHelper& b) { b.ShowToolOverlayHalf(false); }, 0, 0,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        c.ops(*r.bg);
        r.Settle();
        EXPECT_FLOAT_EQ(r.engine.scene.materials.Get("btnOverlayMat")->MainColor().a, c.btnShade);
        EXPECT_FLOAT_EQ(r.engine.scene.materials.Get("btnOverlayToolMat")->MainColor().a,
                        c.toolShade);
        EXPECT_EQ(r.At("GameRoot/ToolOverlay").Active(), c.overlay);
        EXPECT_EQ(r.bg->IsToolOverlayShown(), c.overlay);
        EXPECT_EQ(r.At("HUDRoot/HUDButtons/HUDOthers/ToolOverlayHUD").Active(), c.hudBlock);
        // A slot still filled here would mean a shade fade that never ended.
        EXPECT_EQ(r.bg->Action(), "");
        EXPECT_EQ(r.bg->ActionEx(), "");
        EXPECT_FALSE(r.bg->IsProcessing());
    }
}

TEST(BGHelperTools, TheShadeFadesOverThreeTenthsOfASecond) {
    Rig r;
    Material& shade = *r.engine.scene.materials.Get("btnOverlayMat");
    r.bg->ShowToolOverlayHalf(true);
    EXPECT_EQ(r.bg->Action(), "ANIMBTNSHADESHOW");
    r.Frames(1);
    // The shade is linear in time: one frame gives 0.6 * 0.05 / 0.3 = 0.1, three give 0.3. Seven
    // frames are 0.35 s, past the end, and the value stays at 0.6.
    EXPECT_NEAR(shade.MainColor().a, 0.6f * 0.05f / 0.3f, 1e-4f);
    // The fade is in the alpha; red is checked as a sample of the colour, which stays as it was.
    EXPECT_EQ(shade.MainColor().r, 1.0f);
    r.Frames(2);
    EXPECT_NEAR(shade.MainColor().a, 0.6f * 0.15f / 0.3f, 1e-4f);
    r.Frames(4);
    EXPECT_FLOAT_EQ(shade.MainColor().a, 0.6f);
    EXPECT_EQ(r.bg->Action(), "");
}

TEST(BGHelperTools, PressingAnotherToolWhileASubPanelIsOpenDoesNotRestartTheFade) {
    Rig r;
    r.bg->ShowToolOverlayHalf(true);
    r.Frames(3);
    // Noted 0.15 s into the fade. No frame runs before the comparison, so the values have to be
    // exactly equal and a restart of the timeline or the shade would show.
    const float time = r.bg->PlayDir().Time();
    const float shade = r.engine.scene.materials.Get("btnOverlayMat")->MainColor().a;
    r.bg->ShowToolOverlayHalf(true);
    EXPECT_EQ(r.bg->PlayDir().Time(), time);
    EXPECT_EQ(r.engine.scene.materials.Get("btnOverlayMat")->MainColor().a, shade);
    // The ignored call must not freeze the shade either: one more frame takes it further.
    r.Frames(1);
    EXPECT_GT(r.engine.scene.materials.Get("btnOverlayMat")->MainColor().a, shade);
}

TEST(BGHelperTools, TheHelperOverlayTurnsTheHudButtonsOffAndDimsBothShades) {
    Rig r;
    // Put in front first, so the check after the next call shows that the helper overlay moves the
    // particles back.
    r.bg->SetParticlesForeground();
    r.bg->ShowHelperOverlay(true);
    EXPECT_NE(r.ParticleLayer(), r.ForegroundLayer());
    EXPECT_TRUE(r.bg->IsHelperOverlayShown());
    r.Settle();
    EXPECT_FLOAT_EQ(r.engine.scene.materials.Get("btnOverlayMat")->MainColor().a, 0.6f);
    EXPECT_FLOAT_EQ(r.engine.scene.materials.Get("btnOverlayToolMat")->MainColor().a, 0.6f);
    EXPECT_FALSE(r.At("GameRoot/ToolOverlay").Active());
    r.bg->ShowHelperOverlay(true);  // already up: the buttons stay off, nothing restarts
    EXPECT_EQ(r.bg->Action(), "");
    r.bg->ShowHelperOverlay(false);
    EXPECT_TRUE(r.At("GameRoot/HelperOverlay").Active());
    r.Settle();
    // The repeated show sends "buttons 0" again although no fade restarts; "buttons 1" comes from
    // the hide.
    EXPECT_EQ(r.calls.Take(), (std::vector<std::string>{"buttons 0", "buttons 0", "buttons 1"}));
    EXPECT_FALSE(r.At("GameRoot/HelperOverlay").Active());
    EXPECT_FLOAT_EQ(r.engine.scene.materials.Get("btnOverlayMat")->MainColor().a, 0);
    EXPECT_FLOAT_EQ(r.engine.scene.materials.Get("btnOverlayToolMat")->MainColor().a, 0);
}

TEST(BGHelperTools, TheHelperGoingKeepsATheToolOverlayThatIsStillInUse) {
    Rig r;
    r.bg->ShowHelperOverlay(true);
    r.Settle();
    // Both overlays are now in use, and the helper's end step may switch off only its own node.
    r.bg->ShowToolOverlayHalf(true);
    r.bg->ShowHelperOverlay(false);
    r.Settle();
    EXPECT_TRUE(r.At("GameRoot/ToolOverlay").Active());
    EXPECT_FALSE(r.At("GameRoot/HelperOverlay").Active());
}

TEST(BGHelperTools, AHelperFadeOutCutShortStillPutsTheOverlayAway) {
    Rig r;
    r.bg->ShowHelperOverlay(true);
    r.Settle();
    r.bg->ShowHelperOverlay(false);
    // This is 0.1 s into the fade out. The tool overlay then takes the player over, so the
    // helper's end step has to run in that call; no frame runs before the check.
    r.Frames(2);
    r.bg->ShowToolOverlayHalf(true);
    EXPECT_FALSE(r.At("GameRoot/HelperOverlay").Active());
}

TEST(BGHelperStartUp, TheStartUpCoverGoesAndWhoAskedDecidesWhatFollows) {
    struct Case {
        const char* source;
        bool animate;
        std::vector<std::string> calls;
    };
    // The animated hide asked for by the manager goes on to bring in the two HUD groups. Another
    // source, or the manager without animation, only has the cover put away.
    const Case cases[] = {{"MANAGER", true, {"showSK", "showOthers"}},
                          {"PanelEntry", true, {}},
                          {"MANAGER", false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + (c.animate ? " animated" : " at once"));
        Rig r;
        Node& cover = r.At("GameRoot/GameOverlayThemeSwitch");
        r.bg->GameThemeOverlayHide(c.source, c.animate);
        if (c.animate) {
            // The source is kept in upper case while the fade runs and cleared at its end; it
            // decides which calls follow.
            EXPECT_EQ(r.bg->OverlayThemeHideSrc(), Upper(c.source));
            r.Frames(3);
            EXPECT_TRUE(cover.Active());
            EXPECT_TRUE(r.calls.log.empty());
        }
        r.Settle();
        EXPECT_EQ(r.calls.Take(), c.calls);
        EXPECT_FALSE(cover.Active());
        EXPECT_EQ(r.bg->OverlayThemeHideSrc(), "");
    }
}

TEST(BGHelperStartUp, TheThemeSwitchsOwnFadeOutIsLeftToTheThemeSwitch) {
    Rig r;
    Node& cover = r.At("GameRoot/GameOverlayThemeSwitch");
    // Plays the same timeline straight on the cover's player, without going through
    // GameThemeOverlayHide. No source has been noted, so the end of this fade must neither make
    // the calls nor switch the cover off.
    cover.player->Play(r.bgRefs.gameOverlayThemeSwitchHide, WrapMode::None);
    r.Settle();
    EXPECT_TRUE(r.calls.log.empty());
    EXPECT_TRUE(cover.Active());
}

TEST(BGHelperParticles, WhileACoverIsUpTheParticlesDrawOverIt) {
    Rig r;
    r.Build();
    // Gives the places of the cover and the particles in the walk, which is the order of drawing:
    // the higher index is painted later and so on top. A node that is not drawn keeps -1, which
    // the asserts below rule out before the first comparison.
    auto order = [&r] {
        WalkResult walk;
        WalkScene(r.engine.scene, walk);
        int cover = -1, particles = -1;
        for (std::size_t i = 0; i < walk.Count(); ++i) {
            const std::string& name = walk.Drawn(i).node->Name();
            if (name == "GameOverlay") cover = static_cast<int>(i);
            if (name == "HexCrisp") particles = static_cast<int>(i);
        }
        return std::pair{cover, particles};
    };
    r.bg->ShowGameOverlayUndo();
    r.Frames(2);
    auto [cover, particles] = order();
    ASSERT_GE(cover, 0);
    ASSERT_GE(particles, 0);
    EXPECT_GT(particles, cover);
    for (const char* path : BackgroundParticlePaths)
        EXPECT_EQ(r.At(path).particles->sortingLayer, r.ForegroundLayer()) << path;
    r.Settle();  // undone, rebuilt, uncovered: back behind the board
    for (const char* path : BackgroundParticlePaths)
        EXPECT_EQ(r.At(path).particles->sortingLayer, 0) << path;
    // Without a reload the particles keep their normal layer, so the cover is drawn over them.
    r.bg->ShowGameOverlay(false, false);
    std::tie(cover, particles) = order();
    EXPECT_LT(particles, cover);
}

TEST(BGHelperCoinShade, TheShadeBacksTheCoinCounterExactly) {
    Rig r;
    Node& group = r.At("HUDRoot/HUDButtons/HUDBtnsSK/CoinBar/CoinGroup");
    Node& shade = r.At("HUDRoot/HUDButtons/HUDBtnsSK/CoinBar/CoinGroupShade");
    // Four ways that must each refit the shade: the direct call, the show of either overlay, and a
    // rebuild of the board.
    const std::function<void()> refits[] = {
        [&r] { r.bg->SyncCoinGroupShade(); }, [&r] { r.bg->ShowToolOverlayHalf(true); },
        [&r] { r.bg->ShowHelperOverlay(true); }, [&r] { r.Build(); }};
    // The counter gets a new width and place in each round, 200, 265, 330 and 395 wide, so a shade
    // still fitted to the round before would not match.
    float width = 200;
    for (const auto& refit : refits) {
        group.rect.Edit().sizeDelta = {width, 84};
        group.rect.Edit().anchoredPosition = {-width * 0.5f, 20};
        width += 65;
        refit();
        const Rect a = r.engine.scene.ScreenRect(group), b = r.engine.scene.ScreenRect(shade);
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
        EXPECT_NEAR(a.w, b.w, 1e-3f);
        EXPECT_NEAR(a.h, b.h, 1e-3f);
    }
}

TEST(BGHelperTools, WithTheGamesHudTheToolOverlayTakesThePressesMeantForUndoAndRestart) {
    Rig r(1080, 1920, true);
    // Makes the group opaque and its play buttons active, so that the undo and restart buttons can
    // be hit in the first place.
    r.At("HUDRoot/HUDButtons/HUDOthers").opacity.Edit().alpha = 1;
    r.At("HUDRoot/HUDButtons/HUDOthers/PlayButtons").SetActive(true);
    for (const char* tag : {"BTNUNDO", "BTNREFRESH"}) {
        SCOPED_TRACE(tag);
        Node* button = r.engine.scene.FindButton(tag);
        ASSERT_NE(button, nullptr);
        const Vec2 at = r.engine.scene.ScreenRect(*button).Center();
        auto pressed = [&] {
            const std::vector<Hit> hits = r.engine.scene.HitTest(at);
            // The frontmost hit decides. If it leads to no pressable button the press is swallowed
            // and the result is null, the same as when nothing is hit.
            return hits.empty() ? nullptr : Scene::PressableButtonOf(hits.front().node);
        };
        EXPECT_EQ(pressed(), button);
        // No frames run between the checks: presses are blocked from the moment the overlay is
        // asked for and free again as soon as it is dismissed, however far the fades have come.
        r.bg->ShowToolOverlayHalf(true);
        EXPECT_EQ(pressed(), nullptr);
        r.bg->ShowToolOverlayHalf(false);
        EXPECT_EQ(pressed(), button);
    }
}

TEST(BGHelperCoinShade, WithTheGamesHudTheShadeFollowsTheCounter) {
    Rig r(1080, 1920, true);
    Node& group = r.At("HUDRoot/HUDButtons/HUDBtnsSK/CoinBar/CoinGroup");
    // Resized by hand to 412 by 96, so the shade can match only if the sync reads the counter's
    // current rectangle.
    group.SetSize({412, 96});
    r.bg->SyncCoinGroupShade();
    const Rect a = r.engine.scene.ScreenRect(group);
    const Rect b =
        r.engine.scene.ScreenRect(r.At("HUDRoot/HUDButtons/HUDBtnsSK/CoinBar/CoinGroupShade"));
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.w, b.w, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.h, b.h, 1e-3f);
}

TEST(BGHelperPictures, InitGameBGDressesTheBackgroundAndBothCoversButNotTheStartUpCover) {
    Rig r;
    // Theme index 2 gives "Themes/bg2", the path that all three nodes below must take over.
    r.bg->InitGameBG(ThemePictures::Path(2));
    for (const char* path :
         {"GameRoot/Background", "GameRoot/GameOverlay", "GameRoot/GameOverlayHUD"}) {
        EXPECT_EQ(r.At(path).sprite->picture, "Themes/bg2") << path;
        EXPECT_EQ(r.At(path).sprite->shape, ShapeKind::Picture) << path;
    }
    // The start-up cover keeps a picture of its own, which does not change with the theme.
    EXPECT_EQ(r.At("GameRoot/GameOverlayThemeSwitch").sprite->picture, ThemePictures::CoverPath);
}

// The committed pictures are what the drawing code draws: a change to one without the other
// (forgetting to run tools/themes) shows here.
TEST(BGHelperPictures, TheCommittedThemePicturesMatchTheirDrawingAndStaySmall) {
    const DirectoryResources assets(QV_ASSET_DIR);
    // One round more than there are themes: the extra index stands for the start-up cover.
    for (int idx = 0; idx <= ThemePictures::ThemeCount; ++idx) {
        const bool cover = idx == ThemePictures::ThemeCount;
        const std::string path = cover ? ThemePictures::CoverPath : ThemePictures::Path(idx);
        SCOPED_TRACE(path);
        const std::filesystem::path file = assets.PictureFile(path);
        EXPECT_LT(std::filesystem::file_size(file), 100u * 1024u);
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // RGB24 puts red, green and blue into three successive bytes whatever the file's own
        // format, so p[k] below is channel k. The conversion gives a new surface, so the loaded
        // one can be released at once and the new one has to be freed as well.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(rgb, nullptr);
        EXPECT_EQ(rgb->w, ThemePictures::Width);
        EXPECT_EQ(rgb->h, ThemePictures::Height);
        EXPECT_NEAR(static_cast<float>(rgb->w) / static_cast<float>(rgb->h),
                    OverlayArt::BGWidth / OverlayArt::BGHeight, 1e-3f);
        const PicturePalette palette = cover ? CoverPalette() : ThemePalette(idx);
        double error = 0, sum[3] = {0, 0, 0};
        int samples = 0;
        // Steps of 17 rows and 13 columns read about one pixel in 221, spread over the whole
        // picture.
        for (int y = 3; y < rgb->h; y += 17) {
            for (int x = 5; x < rgb->w; x += 13) {
                // Rows are pitch bytes apart, which may be more than three times the width, so the
                // row offset must not be worked out from the width.
                const auto* p =
                    static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch + x * 3;
                const std::uint32_t want = ThemePixel(palette, rgb->w, rgb->h, x, y);
                for (int k = 0; k < 3; ++k) {
                    // The wanted pixel is packed as 0xRRGGBB: shifts of 16, 8 and 0 bring out red,
                    // green and blue for k = 0, 1 and 2.
                    error += std::abs(static_cast<int>(p[k]) -
                                      static_cast<int>((want >> (16 - 8 * k)) & 0xFF));
                    sum[k] += p[k];
                }
                ++samples;
            }
        }
        SDL_FreeSurface(rgb);
        // This is the mean difference per channel on a scale of 0 to 255, as each sample added
        // three differences.
        EXPECT_LT(error / (samples * 3), 2.0);  // JPEG's own loss, nothing more
        if (cover) continue;
        // The picture wears its theme's hue: the strongest channel of the base colour leads.
        const Color base = ThemePalette(idx).glow;
        // Index of the strongest channel; on a tie red goes before green and green before blue.
        const int lead = base.r >= base.g && base.r >= base.b ? 0 : base.g >= base.b ? 1 : 2;
        for (int k = 0; k < 3; ++k) {
            if (k == lead) continue;
            // The three sums cover the same samples, so they compare like averages.
            EXPECT_GT(sum[lead], sum[k]) << "channel " << k;
        }
    }
}

TEST(BGHelperScreens, AScreensCoverPutsTheRunningHintsAwayFirst) {
    struct Hints final : TutorialHelpers {
        // Counts Hide alone; the other tutorial calls keep whatever the base class does.
        int hides = 0;
        void Hide() override { ++hides; }
    };
    for (const char* name : {"PanelEntry", "PanelLevels"}) {
        SCOPED_TRACE(name);
        Rig r;
        Hints hints;
        // Replaces the ports given to the constructor; only the tutorial port differs from them.
        r.bg->Connect(
            BGPorts{&r.calls, &hints, &r.calls, &r.calls.entry, &r.calls.levels, &r.calls.score});
        r.bg->ShowGameOverlayHUD(name, true);
        // Checked before any frame has run, so the hints go when the cover is asked for and not
        // when it is in.
        EXPECT_EQ(hints.hides, 1);
        EXPECT_EQ(r.bg->LastPanelNameShow(), Upper(name));
    }
}

}  // namespace
}  // namespace qv
