/*
 * Drives ThemeHelper over a bare scene to check which theme a level gets, how a theme reaches the
 * materials and how a switch is hidden behind a cover. ThemeRig supplies the scene, the cover's
 * two timelines and ports that record what they are told. SetThemeIndex and SetLevelTheme apply a
 * theme at once, while SwitchLevelTheme to a new theme starts the cover and waits. A test must
 * then call FinishCover once for the colours to change and again for the cover to go away.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/TimelinePlayer.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/Scene.h"
#include "scene/ThemeTable.h"
#include "shell/MaterialHelper.h"
#include "shell/ThemeHelper.h"

namespace qv {
namespace {

// Alpha is passed through as a fraction; only the three colour channels are divided by 255.
Color Bytes(int r, int g, int b, float a = 1) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, a};
}

// The tolerance is far below one byte step (1/255, about 0.0039), so a channel that is off by one
// still fails.
void ExpectNear(Color a, Color b) {
    EXPECT_NEAR(a.r, b.r, 1e-4f);
    EXPECT_NEAR(a.g, b.g, 1e-4f);
    EXPECT_NEAR(a.b, b.b, 1e-4f);
    EXPECT_NEAR(a.a, b.a, 1e-4f);
}

/// The theme controller over a bare scene, its cover a plain node; every port call is noted.
struct ThemeRig {
    ThemeRig() {
        cover = &scene.Root().AddChild("GameOverlayThemeSwitch");
        // Starts hidden, so that finding it active later proves that a switch turned it on.
        cover->SetActive(false);
        auto show = std::make_shared<Timeline>();
        show->name = "GameOverlayThemeSwitchShow";
        show->duration = 0.4f;
        auto hide = std::make_shared<Timeline>();
        hide->name = "GameOverlayThemeSwitchHide";
        hide->duration = 0.6f;
        // Built in the body because it needs the cover and timelines made above. The ports capture
        // `this`, so the rig must stay where it was constructed.
        themes.emplace(materials, ThemeSwitchRefs{cover, show, hide},
                       ThemePorts{.SaveThemeIdx = [this](int i) { saved.push_back(i); },
                                  .SyncHud = [this] { calls.push_back("hud"); },
                                  .InitGameBG = [this](std::string_view p) { picture = p; },
                                  .RenderLevel = [this] { calls.push_back("render"); },
                                  .ShowOthers = [this] { calls.push_back("others"); },
                                  .EnablePlay = [this](bool) { calls.push_back("play"); }});
        themes->Initialize();
    }
    /// Plays the cover's running timeline to its end and delivers its "stopped".
    void FinishCover() {
        // Needs a timeline already started on the cover.
        TimelinePlayer& p = *cover->player;
        const std::string name = p.Current()->name;
        std::vector<TimelineEvent> events;
        // Steps slightly past the end so that rounding cannot leave the timeline running. Events
        // are gathered first and delivered afterwards, since handling the show's stop starts the
        // hide timeline on this same player.
        p.Advance(p.Duration() + 0.01f, events);
        for (const TimelineEvent& e : events) e.player->DeliverStopped(e.name);
    }
    Color Mat(const char* name) { return scene.materials.Get(name)->MainColor(); }

    Scene scene;
    // Holds on to the scene, so it has to be declared after it.
    MaterialHelper materials{scene};
    Node* cover = nullptr;
    std::optional<ThemeHelper> themes;
    std::vector<int> saved;
    std::vector<std::string> calls;
    std::string picture;
};

TEST(ThemeTableTest, PacksTakeTheFourThemesInTurn) {
    ThemeRig rig;
    const struct {
        // The cases sit on both sides of pack borders: 5 and 6 go from theme 0 to 1, 60 and 61
        // from 2 to 3, and 25 and 26 wrap from 3 back to 0.
        int level, theme;
    } cases[] = {{1, 0},  {5, 0},  {6, 1},  {10, 1},  {11, 2},  {16, 3}, {25, 3},
                 {26, 0}, {46, 2}, {60, 2}, {496, 0}, {500, 0}, {61, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(rig.themes->GetThemeIndex(c.level), c.theme) << "level " << c.level;
}

TEST(ThemeTableTest, GetThemeCountsFromOneAndClampsToTheTable) {
    ThemeRig rig;
    const std::vector<GameTheme> table = BuildGameThemes();
    // Asking for 2 gives table entry 1. Requests past the end, such as 5, stop at entry 3, and 0
    // or -3 fall back to entry 0.
    for (auto [asked, got] : {std::pair{0, 0}, {1, 0}, {2, 1}, {4, 3}, {5, 3}, {-3, 0}})
        EXPECT_EQ(rig.themes->GetTheme(asked).BGBaseColor, table[got].BGBaseColor) << asked;
}

TEST(ThemeTableTest, DerivedColoursFollowTheirRules) {
    const std::vector<GameTheme> table = BuildGameThemes();
    ASSERT_EQ(table.size(), 4u);
    ExpectNear(table[0].ProgBarDark, {0.2918f, 0.6557f, 0.2353f, 1});
    for (const GameTheme& t : table) {
        EXPECT_EQ(t.SliceClr4, WildcardSliceClr);
        ExpectNear(t.BtnSkinDarkClr, Scaled(t.BtnSkinClr, 0.7f));
        // The factors compound: 0.7 and then 0.95 leave 0.665 of the button skin.
        ExpectNear(t.TextMergeClr, Scaled(t.BtnSkinDarkClr, 0.95f));
        ExpectNear(t.HexTileShadowClr, Scaled(t.HexTileBaseClr, 0.65f));
        EXPECT_EQ(t.ProgBarLight, t.HexScore);
    }
    ExpectNear(table[2].SliceClr1, Bytes(255, 120, 48));
    ExpectNear(table[3].HexTileBaseClr, Bytes(0, 84, 175));
}

TEST(ThemeHelperTest, SliceColoursComeFromTheCurrentThemeAndOtherCodesAreWhite) {
    ThemeRig rig;
    rig.themes->SetThemeIndex(1, false);
    // SetThemeIndex counts from zero and GetTheme from one, so index 1 is compared with theme 2.
    const GameTheme& t = rig.themes->GetTheme(2);
    EXPECT_EQ(rig.themes->GetSliceColor(1), t.SliceClr1);
    EXPECT_EQ(rig.themes->GetSliceColor(2), t.SliceClr2);
    // Codes are single bits, so the third colour has code 4 and the fourth 8. Codes 3 and 5
    // combine two bits and match no colour.
    EXPECT_EQ(rig.themes->GetSliceColor(4), t.SliceClr3);
    EXPECT_EQ(rig.themes->GetSliceColor(8), t.SliceClr4);
    for (int code : {0, 3, 5, 16})
        EXPECT_EQ(rig.themes->GetSliceColor(code), (Color{1, 1, 1, 1})) << code;
}

TEST(ThemeHelperTest, ApplyingAThemeWritesEveryMaterialSavesItAndSwapsThePictures) {
    ThemeRig rig;
    // Stays -1 after Initialize until a first theme is applied, so that even index 0 counts as a
    // change.
    EXPECT_EQ(rig.themes->ThemeIdx(), -1);
    // Level 12 gives index 2: that number is saved and names the picture, while GetTheme needs 3
    // for the same entry.
    EXPECT_TRUE(rig.themes->SetLevelTheme(12, true, false));  // pack 3
    const GameTheme& t = rig.themes->GetTheme(3);
    EXPECT_EQ(rig.themes->ThemeIdx(), 2);
    EXPECT_EQ(rig.saved, std::vector<int>{2});
    EXPECT_EQ(rig.picture, "Themes/bg2");
    EXPECT_EQ(rig.Mat("BGBaseColorMat"), t.BGBaseColor);
    EXPECT_EQ(rig.Mat("btnSkinMat"), t.BtnSkinClr);
    EXPECT_EQ(rig.Mat("btnSkinDarkMat"), t.BtnSkinDarkClr);
    EXPECT_EQ(rig.Mat("btnIconTextMat"), t.BtnIconClr);
    EXPECT_EQ(rig.Mat("hexOuterMat"), t.HexTileBaseClr);
    EXPECT_EQ(rig.Mat("UIHexOuterMat"), t.HexTileBaseClr);
    EXPECT_EQ(rig.Mat("hexOuterShadowMat"), t.HexTileShadowClr);
    EXPECT_EQ(rig.Mat("hexFixedMat"), (Color{0, 0, 0, 0.8f}));
    EXPECT_EQ(rig.Mat("textMergesMat"), t.TextMergeClr);
    EXPECT_EQ(rig.Mat("gameNameMat"), t.GameName);
    EXPECT_EQ(rig.Mat("gameNameExMat"), t.GameNameEx);
    EXPECT_EQ(rig.Mat("progBarLightMat"), t.ProgBarLight);
    EXPECT_EQ(rig.Mat("progBarDarkMat"), t.ProgBarDark);
    EXPECT_EQ(rig.Mat("UIHexScoreMat"), t.HexScore);
    // The lane highlight is brighter than the tile and may leave 0..1.
    const Color hl = rig.Mat("hexOuterHighlightMat");
    EXPECT_FLOAT_EQ(hl.r, t.HexTileBaseClr.r * 1.25f);
    // Holds only while this theme's tile red is above 0.8, since 0.8 x 1.25 = 1.0.
    EXPECT_GT(hl.r, 1.0f);
    // Applying the current theme again without force does nothing.
    rig.themes->SetThemeIndex(2, false);
    EXPECT_EQ(rig.saved.size(), 1u);
}

TEST(ThemeHelperTest, MergeParticlesTakeTheScoreColourOrMagenta) {
    for (int idx = 0; idx < 4; ++idx) {
        ThemeRig rig;
        rig.themes->SetThemeIndex(idx, false);
        // Only the first and last themes tint particles with their score colour; indexes 1 and 2
        // share a fixed magenta.
        const Color want =
            idx == 0 || idx == 3 ? rig.themes->GetTheme(idx + 1).HexScore : Bytes(191, 0, 191);
        for (const char* m : {"particleStarMat", "particleDotMat"})
            EXPECT_EQ(rig.scene.materials.Get(m)->Get("_EmisColor"), want) << idx << " " << m;
    }
    ParticleEffect fx;
    auto mat = std::make_shared<Material>();
    mat->Set("_EmisColor", Bytes(191, 0, 191));
    // Gives the effect a green of its own, so the read below has two candidates to choose between.
    fx.SetColor("_EmisColor", Color{0, 1, 0, 1});
    fx.material = mat;
    EXPECT_EQ(fx.GetColor("_EmisColor"), Bytes(191, 0, 191));  // the shared tint wins
}

TEST(ThemeHelperTest, TheSameThemeRendersAtOnceWithoutTheCover) {
    ThemeRig rig;
    rig.themes->SetThemeIndex(0, false);
    rig.calls.clear();
    // False means no cover was started. The second argument decides whether the level is rendered
    // here or left to the caller.
    EXPECT_FALSE(rig.themes->SwitchLevelTheme(0, true));
    EXPECT_EQ(rig.calls, std::vector<std::string>{"render"});
    EXPECT_FALSE(rig.cover->Active());
    EXPECT_FALSE(rig.themes->SwitchLevelTheme(0, false));  // the caller renders
    EXPECT_EQ(rig.calls.size(), 1u);
}

TEST(ThemeHelperTest, ANewThemeIsAppliedUnderTheCoverThenTheCoverFades) {
    ThemeRig rig;
    rig.themes->SetThemeIndex(0, false);
    // Drops the calls made by the setup, so the list below holds only those of the switch.
    rig.calls.clear();
    const Color before = rig.Mat("BGBaseColorMat");
    EXPECT_TRUE(rig.themes->SwitchLevelTheme(1, false));
    EXPECT_EQ(rig.themes->ThemeIdx(), 1);          // the index moves at once ...
    EXPECT_EQ(rig.Mat("BGBaseColorMat"), before);  // ... the colours when the cover is up
    EXPECT_TRUE(rig.cover->Active());
    EXPECT_EQ(rig.cover->player->Current()->name, "GameOverlayThemeSwitchShow");
    // No port that records a call may fire while the cover is still closing over the old picture.
    EXPECT_TRUE(rig.calls.empty());

    rig.FinishCover();
    EXPECT_EQ(rig.Mat("BGBaseColorMat"), rig.themes->GetTheme(2).BGBaseColor);
    EXPECT_EQ(rig.saved.back(), 1);
    EXPECT_EQ(rig.picture, "Themes/bg1");
    // The order counts: the level is rendered in the new theme before the other parts are shown,
    // and play is enabled last.
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"hud", "render", "others", "play"}));
    EXPECT_EQ(rig.cover->player->Current()->name, "GameOverlayThemeSwitchHide");
    EXPECT_TRUE(rig.cover->Active());
    // This second stop belongs to the hide timeline; only then is the cover switched off.
    rig.FinishCover();
    EXPECT_FALSE(rig.cover->Active());
}

}  // namespace
}  // namespace qv
