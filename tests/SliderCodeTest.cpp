/*
 * Tests the colour tuner: its RGB to HSV conversion, its absence from an ordinary game and its
 * panel over a headless one. TunerGame starts a game with the tuner switched on and opens the
 * panel by its button. The tests then pick entries, move sliders or type colours, and check that
 * material, sliders and value text agree.
 */
#include <gtest/gtest.h>

#include <optional>

#include "ScreensGame.h"
#include "app/GameDump.h"
#include "shell/Manager.h"
#include "shell/SliderCode.h"
#include "shell/ThemeHelper.h"

namespace qv {
namespace {

TEST(SliderCodeTest, HsvRoundTripsAndKnownColours) {
    // Hue is a fraction of a full turn, so orange at 30 degrees is 30/360 = 1/12. White and black
    // have no hue of their own and are expected to give 0.
    const struct {
        Color rgb;
        Hsv hsv;
    } cases[] = {{{1, 0, 0, 1}, {0, 1, 1}},        {{0, 1, 0, 1}, {1.0f / 3, 1, 1}},
                 {{0, 0, 1, 1}, {2.0f / 3, 1, 1}}, {{1, 1, 1, 1}, {0, 0, 1}},
                 {{0, 0, 0, 1}, {0, 0, 0}},        {{1, 0.5f, 0, 1}, {1.0f / 12, 1, 1}}};
    for (const auto& c : cases) {
        const Hsv h = ToHsv(c.rgb);
        EXPECT_NEAR(h.h, c.hsv.h, 1e-5f);
        EXPECT_NEAR(h.s, c.hsv.s, 1e-5f);
        EXPECT_NEAR(h.v, c.hsv.v, 1e-5f);
        const Color back = FromHsv(h);
        EXPECT_NEAR(back.r, c.rgb.r, 1e-5f);
        EXPECT_NEAR(back.g, c.rgb.g, 1e-5f);
        EXPECT_NEAR(back.b, c.rgb.b, 1e-5f);
    }
}

TEST(SliderCodeTest, APlayerNeverMeetsTheTuner) {
    test::ScreensGame g(31, 31);
    EXPECT_EQ(g.GetScene().FindButton("BTNTUNER"), nullptr);
    EXPECT_EQ(g.GetScene().Find("HUDRoot/SliderCode"), nullptr);
}

struct TunerGame {
    TunerGame() {
        HeadlessOptions o;
        o.dataDir = folder.path;
        o.colourTuner = true;
        game.emplace(o);
        game->Start();
        game->Session().RunFrames(90);
        game->Game().OnButtonClick("BTNTUNER");
        tuner = game->Game().Tuner();
    }
    Material& Mat(const char* name) {
        return *game->Session().GetEngine().scene.materials.Get(name);
    }
    Node& At(const std::string& path) {
        return game->Session().GetEngine().scene.Require("HUDRoot/SliderCode/Panel/" + path);
    }

    test::TempFolder folder;
    // Declared after folder, so it is destroyed first, while its data directory still exists.
    std::optional<HeadlessGame> game;
    SliderCode* tuner = nullptr;
};

TEST(SliderCodeTest, ShowsOverPausedPlayWithTheThemesSlices) {
    TunerGame g;
    ASSERT_NE(g.tuner, nullptr);
    EXPECT_TRUE(g.tuner->IsShown());
    EXPECT_FALSE(DumpGame(g.game->Game()).at("playing").get<bool>());
    const GameTheme& theme = g.game->Game().Refs().themeHelper->GetCurrentTheme();
    EXPECT_EQ(g.Mat("tunerSlice1Mat").MainColor(), theme.SliceClr1);
    EXPECT_EQ(g.Mat("tunerSlice3Mat").MainColor(), theme.SliceClr3);
    EXPECT_TRUE(g.At("Preview").Active());  // the first entry is the background
    g.game->Game().OnButtonClick("BTNTUNERCLOSE");
    g.game->Session().RunFrames(2);
    EXPECT_FALSE(g.tuner->IsShown());
    EXPECT_TRUE(DumpGame(g.game->Game()).at("playing").get<bool>());
}

TEST(SliderCodeTest, EntriesLoadTheirMaterialAndSlidersWriteIt) {
    TunerGame g;
    // Set before SelectEntry, which loads the sliders from the material. Green shows as 128
    // because 0.5 * 255 = 127.5 is rounded up.
    g.Mat("hexOuterMat").SetMainColor({1, 0.5f, 0, 1});
    g.tuner->SelectEntry("hex base");
    EXPECT_EQ(g.tuner->Entry(), "HEX BASE");
    EXPECT_NEAR(g.tuner->Sliders().h, 1.0f / 12, 1e-5f);
    EXPECT_EQ(g.tuner->ValueText(), "255-128-0");
    EXPECT_EQ(g.At("BtnTunerEntry/TextEntry").label->text, "HEX BASE");
    EXPECT_FALSE(g.At("Preview").Active());
    // Hue and saturation stay, so 1, 0.5, 0 becomes 0.5, 0.25, 0, and the text rounds 127.5 and
    // 63.75.
    g.tuner->SetSlider(2, 0.5f);  // value halved
    EXPECT_NEAR(g.Mat("hexOuterMat").MainColor().r, 0.5f, 1e-5f);
    EXPECT_EQ(g.tuner->ValueText(), "128-64-0");
    g.tuner->SelectEntry("no such entry");
    EXPECT_EQ(g.tuner->Entry(), "HEX BASE");
    g.tuner->NextEntry();
    EXPECT_EQ(g.tuner->Entry(), "HEX SCORE");
}

TEST(SliderCodeTest, TypedColoursAreTakenOnlyInTheirForm) {
    TunerGame g;
    g.tuner->SelectEntry("BUTTON");
    g.tuner->EndEdit("255-128-0");
    EXPECT_EQ(g.Mat("btnSkinMat").MainColor(), (Color{1, 128.0f / 255.0f, 0, 1}));
    EXPECT_NEAR(g.tuner->Sliders().s, 1.0f, 1e-5f);  // the sliders follow the typed colour
    // Too few or too many parts, a channel over 255, letters, empty text, a minus sign and
    // trailing characters: each must leave the last good colour in place.
    for (const char* bad : {"255-128", "255-128-0-1", "256-0-0", "a-b-c", "", "-1-0-0", "1-2-3x"}) {
        g.tuner->EndEdit(bad);
        EXPECT_EQ(g.Mat("btnSkinMat").MainColor(), (Color{1, 128.0f / 255.0f, 0, 1})) << bad;
    }
}

TEST(SliderCodeTest, AFingerOnASliderMovesIt) {
    TunerGame g;
    Scene& scene = g.game->Session().GetEngine().scene;
    const Rect track = scene.ScreenRect(g.At("SliderS"));
    TouchTracker& in = g.game->Session().GetEngine().input;
    // A frame runs before the finger lifts, so the press is seen while it is still held.
    in.Down(0, {track.x + track.w * 0.25f, track.y + track.h * 0.5f});
    g.game->Session().RunFrames(1);
    in.Up(0, {track.x + track.w * 0.25f, track.y + track.h * 0.5f});
    g.game->Session().RunFrames(1);
    EXPECT_NEAR(g.tuner->Sliders().s, 0.25f, 0.01f);
}

}  // namespace
}  // namespace qv
