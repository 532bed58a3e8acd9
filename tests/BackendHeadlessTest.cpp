/*
 * Runs the drawing, audio, device and font backends without a window or sound card and checks what
 * comes out. The drawing tests share a fixture: they arrange nodes under one canvas, turn the
 * scene into a draw list, hand that to the surface and read back pixels or reported errors. State
 * carries over between draws within a test, which lets some of them check a second frame against
 * the first. The audio, device and font tests build their own objects.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "backend/headless/HeadlessSurface.h"
#include "backend/sdl/MixerAudio.h"
#include "backend/sdl/SdlDevice.h"
#include "backend/sdl/TtfFonts.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Scene.h"

namespace qv {
namespace {

// A 64 x 64 interface where canvas units are pixels, drawn by the software renderer.
class HeadlessDraw : public ::testing::Test {
  protected:
    // The surface keeps a callback that writes to errors and is given the address of fonts, so
    // both are declared before it: members are built in declaration order and destroyed in
    // reverse.
    HeadlessDraw()
        : surface(64, 64, &fonts, nullptr, [this](const std::string& m) { errors.push_back(m); }) {
        scene.SetScreenSize(64, 64);
        scene.clearColor = {0, 0, 0, 1};
        scene.text = &fonts;
        hud = &scene.AddCanvas("HUD", {64, 64});
    }
    // Both anchors sit at the parent's origin corner, so centre is measured in pixels from that
    // corner, not from the parent's middle.
    Node& Box(Node& parent, const char* name, Vec2 centre, Vec2 size, Color c) {
        Node& n = parent.AddChild(name);
        n.rect = RectTransform{{0, 0}, {0, 0}, {0.5f, 0.5f}, centre, size};
        n.sprite = std::make_unique<Sprite>();
        n.sprite.Edit().color = c;
        return n;
    }
    // Rebuilds the list from the scene each time; the result is false when the surface had nothing
    // new to draw.
    bool Draw() {
        renderer.Build(scene, list);
        return surface.Draw(list);
    }
    TtfFonts fonts;
    std::vector<std::string> errors;
    HeadlessSurface surface;
    Scene scene;
    Node* hud;
    SceneRenderer renderer;
    DrawList list;
};

TEST_F(HeadlessDraw, PixelsOutsideTheMaskAreUntouched) {
    Node& cell = Box(*hud, "Cell", {32, 32}, {20, 20}, {});
    cell.mask = std::make_unique<Mask>();
    // The cell spans 22 to 42 on both axes. Lane's centre (10, 10) within it is canvas (32, 32),
    // so Lane spans 2 to 62 and would cover every pixel probed below if it were not masked.
    Box(cell, "Lane", {10, 10}, {60, 60}, {1, 0, 0, 1}).sprite.Edit().mask =
        MaskInteraction::VisibleInsideMask;
    ASSERT_TRUE(Draw());
    EXPECT_EQ(surface.Pixel(32, 32), 0xFF0000u);
    EXPECT_EQ(surface.Pixel(32, 32 + 13), 0x000000u);  // above the mask
    EXPECT_EQ(surface.Pixel(5, 5), 0x000000u);
    EXPECT_EQ(surface.Pixel(60, 32), 0x000000u);
}

TEST_F(HeadlessDraw, BlendsByGroupAlphaAndSkipsAnUnchangedFrame) {
    Node& group = hud->AddChild("Group");
    // Anchors from 0 to 1 with zero size stretch the group over the whole canvas, so Dot's centre
    // is still canvas (32, 32).
    group.rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}};
    group.opacity = std::make_unique<OpacityGroup>(OpacityGroup{0.5f});
    Box(group, "Dot", {32, 32}, {30, 30}, {1, 1, 1, 1});
    ASSERT_TRUE(Draw());
    const std::uint32_t p = surface.Pixel(32, 32);
    // White at alpha 0.5 over black gives 127.5, hence the tolerance for rounding.
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 128, 2);
    EXPECT_FALSE(Draw());  // nothing changed: nothing drawn
    group.opacity.Edit().alpha = 1;
    EXPECT_TRUE(Draw());
    EXPECT_EQ(surface.Pixel(32, 32), 0xFFFFFFu);
}

TEST_F(HeadlessDraw, DrawsTextAndWritesAPng) {
    Node& label = hud->AddChild("Label");
    label.rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}};
    label.label = std::make_unique<Label>();
    label.label.Edit().text = "W";
    label.label.Edit().fontSize = 40;
    ASSERT_TRUE(Draw());
    int lit = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) lit += surface.Pixel(x, y) != 0;
    EXPECT_GT(lit, 100);
    const Vec2 size = fonts.Measure("W\nWW", 40);
    EXPECT_GT(size.x, fonts.Measure("W", 40).x);
    EXPECT_GT(size.y, fonts.Measure("W", 40).y * 1.5f);
    const auto file = std::filesystem::temp_directory_path() / "qv_backend_test.png";
    surface.SavePng(file);
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    // A PNG file starts with a non-ASCII byte, so the letters are read from the second byte on.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    std::filesystem::remove(file);
}

TEST_F(HeadlessDraw, AMissingPictureIsReportedOnceByPath) {
    Box(*hud, "Bg", {32, 32}, {64, 64}, {}).sprite.Edit().shape = ShapeKind::Picture;
    hud->Find("Bg")->sprite.Edit().picture = "/no/such/Themes/bg9.png";
    Draw();
    // Moving the box makes the frame differ, so the second Draw is not skipped as unchanged.
    hud->Find("Bg")->rect.Edit().anchoredPosition.x += 1;
    Draw();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Themes/bg9"), std::string::npos);
}

TEST(BackendAudio, MixerPlaysOnTheDummyDriver) {
    // Must come before the mixer is built, since SDL reads the variable when it opens audio.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::string> errors;
    MixerAudio audio([](const std::string& p) { return p; },
                     [&](const std::string& m) { errors.push_back(m); });
    audio.PlayEffect("Sounds/Missing", 1);
    audio.PlayEffect("Sounds/Missing", 1);
    EXPECT_EQ(errors.size(), 1u);  // reported once, naming the clip
    EXPECT_NE(errors[0].find("Sounds/Missing"), std::string::npos);
    EXPECT_FALSE(audio.MusicPlaying());
}

TEST(BackendDevice, DesktopTellsLocalTimeAndCountsVibrations) {
    SdlDevice device;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Adding the UTC offset turns the time into local wall-clock seconds, for example 3600 more at
    // UTC+1.
    const std::int64_t expected = TicksFromUnixSeconds(static_cast<double>(now + local.tm_gmtoff));
    EXPECT_NEAR(static_cast<double>(device.LocalNow().Ticks - expected), 0.0, 2e7);  // within 2 s
    EXPECT_EQ(device.LocalNow().Kind, DateTime::KindLocal);
    device.Vibrate();
    EXPECT_EQ(device.vibrations, 1);
}

TEST(BackendFonts, AMissingFontNamesTheFile) {
    try {
        TtfFonts fonts("/no/such/font.ttf", "/no/such/bold.ttf");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/no/such/font.ttf"), std::string::npos);
    }
}

}  // namespace
}  // namespace qv
