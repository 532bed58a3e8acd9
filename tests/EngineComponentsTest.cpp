/*
 * Exercises engine parts one at a time, without a game around them. Materials, layout and scroll
 * view run on a small interface whose nodes hang under one canvas; particles, resources, device,
 * audio and idle ports stand alone. Time moves only when a test passes a step or advances the
 * manual clock, which lets the checks use worked-out numbers for positions, speeds and ticks.
 */
#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/Device.h"
#include "engine/Resources.h"
#include "engine/core/Idle.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/ApproxTextMeasurer.h"
#include "engine/scene/HorizontalLayout.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"

namespace qv {
namespace {

// An interface of 100 x 100 pixels where canvas units are pixels.
class Interface : public ::testing::Test {
  protected:
    // Screen and canvas have the same size, so the scale is 1 and canvas units can be compared
    // with ScreenRect directly. The scene owns the node `hud` points to.
    Interface() {
        scene.SetScreenSize(100, 100);
        hud = &scene.AddCanvas("HUD", {100, 100});
    }
    // Both anchor corners are the same point, so `size` is the node's full size and does not
    // stretch with the parent.
    Node& Rect(Node& parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
        Node& n = parent.AddChild(name);
        n.rect = RectTransform{anchor, anchor, pivot, pos, size};
        return n;
    }
    Scene scene;
    Node* hud;
};

TEST_F(Interface, WritingAMaterialRecoloursEveryUser) {
    auto shade = scene.materials.Get("btnOverlayMat");
    // Both lookups must give the same object; that sharing is what lets one write below recolour
    // both nodes.
    EXPECT_EQ(scene.materials.Get("btnOverlayMat"), shade);
    for (const char* name : {"A", "B"}) {
        Node& n = Rect(*hud, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {20, 20});
        n.sprite = std::make_unique<Sprite>();
        n.sprite.Edit().material = shade;
    }
    shade->SetMainColor(Color{1, 0, 0, 0.6f});
    DrawList list;
    SceneRenderer().Build(scene, list);
    // Without this, an empty draw list would pass the loop below with nothing checked.
    ASSERT_FALSE(list.vertices.empty());
    for (const DrawVertex& v : list.vertices) {
        EXPECT_EQ(v.r, 255);
        EXPECT_EQ(v.g, 0);
        // Alpha is only bounded from above, so vertices fainter than the material pass as well.
        EXPECT_LE(v.a, ToByte(0.6f));
    }
    EXPECT_EQ(scene.materials.Find("nope"), nullptr);
}

TEST_F(Interface, HorizontalLayoutPlacesChildrenAndFitsItsWidth) {
    Node& group = Rect(*hud, "CoinGroup", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 20});
    // Spacing 5, left padding 2, right padding 3. With the image 20 and the text 18 wide, the
    // group becomes 2 + 20 + 5 + 18 + 3 = 48. The inactive child adds neither its 99 nor a gap.
    group.layout = std::make_unique<HorizontalLayout>(HorizontalLayout{5, 2, 3, true, true});
    Rect(group, "Image", {0, 0}, {0.5f, 0.5f}, {}, {20, 20});
    Node& text = Rect(group, "TextCoins", {0, 0}, {0.5f, 0.5f}, {}, {1, 20});
    text.label = std::make_unique<Label>();
    text.label.Edit().text = "500";
    text.label.Edit().fontSize = 10;
    // The measured text replaces the rect's width of 1.
    text.label.Edit().autoWidth = true;
    Rect(group, "Hidden", {0, 0}, {0.5f, 0.5f}, {}, {99, 20}).SetActive(false);
    const ApproxTextMeasurer measure;  // "500" at 10 px: 18 wide
    RebuildLayout(group, &measure);
    EXPECT_FLOAT_EQ(group.LocalRect().w, 2 + 20 + 5 + 18 + 3);
    const float left = scene.ScreenRect(group).x;
    EXPECT_FLOAT_EQ(scene.ScreenRect(*group.Find("Image")).x - left, 2);
    EXPECT_FLOAT_EQ(scene.ScreenRect(text).x - left, 2 + 20 + 5);
    EXPECT_FLOAT_EQ(scene.ScreenRect(text).w, 18);
    text.label.Edit().text = "12500";
    RebuildLayout(group, &measure);
    EXPECT_FLOAT_EQ(group.LocalRect().w, 2 + 20 + 5 + 30 + 3);
    // Bounded, the text is drawn smaller to fit, and at full size again once it is short.
    group.layout->maxWidth = 50;
    RebuildLayout(group, &measure);
    // Padding, image and gap take 30 of the 50, which leaves 20 for a text 30 wide. It is scaled
    // by 20/30 in both directions, so its height falls from 20 to about 13.3.
    EXPECT_FLOAT_EQ(group.LocalRect().w, 50);
    EXPECT_FLOAT_EQ(scene.ScreenRect(text).w, 20);
    EXPECT_FLOAT_EQ(scene.ScreenRect(text).h, 20 * 20.0f / 30);
    text.label.Edit().text = "500";
    RebuildLayout(group, &measure);
    EXPECT_FLOAT_EQ(scene.ScreenRect(text).w, 18);
    // The scale is worked out afresh at each rebuild: 48 fits within 50, so nothing of the earlier
    // shrinking stays.
    EXPECT_FLOAT_EQ(text.LocalScale().y, 1);
}

TEST_F(Interface, ScrollViewDragsGlidesAndClamps) {
    Node& view = Rect(*hud, "LevelsScroll", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100});
    view.scroll = std::make_unique<ScrollView>(view);
    // Content 500 high in a view 100 high leaves 400 to scroll. Position 1 is the top, at y = 0,
    // so 0.5 is y = 200 and y may not pass 400.
    Node& content = Rect(view, "LevelsRoot", {0.5f, 1}, {0.5f, 1}, {}, {100, 500});
    view.scroll->content = &content;
    ScrollView& s = *view.scroll;
    EXPECT_FLOAT_EQ(s.NormalizedPosition(), 1);
    s.SetNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content.rect->anchoredPosition.y, 200);
    s.SetNormalizedPosition(1);
    const float dt = 0.1f;
    s.Update({{0, {50, 20}, {}, TouchPhase::Began}}, dt);
    s.Update({{0, {50, 60}, {}, TouchPhase::Moved}}, dt);
    EXPECT_FLOAT_EQ(content.rect->anchoredPosition.y, 40);
    EXPECT_TRUE(s.Dragging());
    s.Update({{0, {50, 80}, {}, TouchPhase::Ended}}, dt);
    // The last frame moved 20 units in 0.1 s, which gives 200 units a second.
    EXPECT_FLOAT_EQ(s.Velocity(), 200);
    const float released = content.rect->anchoredPosition.y;
    s.Update({}, dt);
    EXPECT_GT(content.rect->anchoredPosition.y, released);  // keeps gliding
    EXPECT_LT(s.Velocity(), 200);
    // Another 20 s of frames: the speed must come to exactly 0, not just near it, and the glide
    // must stop within the 400 limit.
    for (int i = 0; i < 200; ++i) s.Update({}, dt);
    EXPECT_EQ(s.Velocity(), 0);
    EXPECT_LE(content.rect->anchoredPosition.y, 400);
    // A touch that begins outside the viewport does not scroll it.
    const float y = content.rect->anchoredPosition.y;
    // The screen ends at y = 100, so this touch starts outside the view. Where it began decides,
    // whatever it does later.
    s.Update({{1, {50, 150}, {}, TouchPhase::Began}}, dt);
    s.Update({{1, {50, 100}, {}, TouchPhase::Moved}}, dt);
    EXPECT_EQ(content.rect->anchoredPosition.y, y);
}

TEST_F(Interface, ScrollViewKeepsAFlicksSpeedWhenTheFingerLiftsWhereItLastMoved) {
    // A mouse or a finger lifts where its last move was: the release frame moves nothing.
    Node& view = Rect(*hud, "LevelsScroll", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100});
    view.scroll = std::make_unique<ScrollView>(view);
    Node& content = Rect(view, "LevelsRoot", {0.5f, 1}, {0.5f, 1}, {}, {100, 500});
    view.scroll->content = &content;
    ScrollView& s = *view.scroll;
    const float dt = 0.1f;
    s.Update({{0, {50, 20}, {}, TouchPhase::Began}}, dt);
    s.Update({{0, {50, 50}, {}, TouchPhase::Moved}}, dt);
    s.Update({{0, {50, 50}, {}, TouchPhase::Ended}}, dt);
    // 30 units in 0.1 s is 300 a second, taken from the Moved frame. A release that moves nothing
    // must not replace it with 0.
    EXPECT_FLOAT_EQ(s.Velocity(), 300);
    const float released = content.rect->anchoredPosition.y;
    s.Update({}, dt);
    EXPECT_GT(content.rect->anchoredPosition.y, released);
    // A finger held still before it lifts has stopped the list.
    s.Update({{0, {50, 20}, {}, TouchPhase::Began}}, dt);
    s.Update({{0, {50, 40}, {}, TouchPhase::Moved}}, dt);
    // This still frame makes the difference from the flick above: a frame held without moving
    // stops the list, while an Ended frame without movement does not.
    s.Update({{0, {50, 40}, {}, TouchPhase::Stationary}}, dt);
    s.Update({{0, {50, 40}, {}, TouchPhase::Ended}}, dt);
    EXPECT_EQ(s.Velocity(), 0);
}

TEST(ParticleEffectTest, BurstsRepeatWithTheSeedAndDieOut) {
    // Each run has a new effect and a new generator, so only the seed can change where the first
    // particle lands.
    auto run = [](std::uint64_t seed) {
        ParticleEffect fx;
        fx.emissionScale = {2, 2};
        Random random(seed);
        fx.Play();
        fx.Step(0.1f, random);
        return fx.Live().front().position;
    };
    EXPECT_EQ(run(3), run(3));
    EXPECT_NE(run(3), run(4));
    ParticleEffect fx;
    Random random;
    fx.Play();
    fx.Step(0.01f, random);
    // The burst comes out whole in the first step, however short the step is.
    EXPECT_EQ(fx.Live().size(), 24u);
    EXPECT_FALSE(fx.IsPlaying());  // a pure burst stops emitting once out
    // Two more seconds in small steps outlast every particle, so IsAlive turns false, well after
    // IsPlaying did.
    for (int i = 0; i < 200; ++i) fx.Step(0.01f, random);
    EXPECT_FALSE(fx.IsAlive());
    EXPECT_EQ(fx.GetColor("_EmisColor"), Color{});
    fx.SetColor("_EmisColor", Color{1, 0, 0, 1});
    EXPECT_EQ(fx.GetColor("_EmisColor").g, 0);
}

TEST(ResourcesTest, AMissingAssetIsAnErrorNamingItsPath) {
    MemoryResources mem;
    mem.Put("Helpers/helpers", "{}");
    EXPECT_EQ(mem.RequireText("Helpers/helpers"), "{}");
    try {
        mem.RequireText("Levels/levelsp99s1");
        // Reached only if the call did not throw. The exception is caught by hand because its path
        // and text are checked too.
        FAIL();
    } catch (const MissingAssetError& e) {
        EXPECT_EQ(e.Path(), "Levels/levelsp99s1");
        EXPECT_NE(std::string(e.what()).find("Levels/levelsp99s1"), std::string::npos);
    }
    DirectoryResources dir(QV_FIXTURE_DIR);
    EXPECT_THROW(dir.PictureFile("Themes/bg9"), MissingAssetError);
}

TEST(DeviceTest, RecordingDeviceTellsTimeFromTheClockAndRecords) {
    ManualClock clock;
    const DateTime start{TicksFromUnixSeconds(0), DateTime::KindLocal};
    // Ticks are 100 ns counted from the start of year 1, so the Unix epoch has this value, and the
    // 1.5 s advanced below add 15,000,000.
    EXPECT_EQ(start.Ticks, 621355968000000000LL);
    RecordingDevice device(clock, start);
    clock.Advance(1.5);
    EXPECT_EQ(device.LocalNow().Ticks - start.Ticks, 15000000);
    device.Vibrate();
    EXPECT_TRUE(device.OpenUrl("market://details?id=com.vesketo.quorvel"));
    EXPECT_EQ(device.vibrations, 1);
    EXPECT_EQ(device.urls.size(), 1u);
    EXPECT_GT(device.MemoryInUse(), 0u);
    RecordingAudio audio;
    MusicSource music(audio);
    EffectsSource effects(audio);
    music.clip = "Sounds/Music";
    music.SetVolume(0.5f);
    music.Play();
    effects.volume = 0.8f;
    effects.PlayOneShot("Sounds/BtnTap");
    effects.PlayOneShot("Sounds/BtnTap", 0.5f);
    EXPECT_TRUE(music.IsPlaying());
    // Setting the volume is recorded as well as playing, so the music's start is event 1 and the
    // two effects are 2 and 3. The last one multiplies the source's volume by its own: 0.8 x 0.5 =
    // 0.4.
    ASSERT_EQ(audio.events.size(), 4u);
    EXPECT_FLOAT_EQ(audio.events[1].volume, 0.5f);
    EXPECT_TRUE(audio.events[1].loop);
    EXPECT_FLOAT_EQ(audio.events[3].volume, 0.4f);
}

TEST(IdlePortsTest, OnlyPortsStillAtTheirIdleObjectAreListedInOrder) {
    struct Sound {
        virtual ~Sound() = default;
    };
    struct Prompt {
        virtual ~Prompt() = default;
    };
    Sound filled;
    // Two ports of one interface share its idle object; a filled one is not idle.
    EXPECT_EQ(IdlePorts("Ports", {Port_("A", Idle<Sound>()), Port_("B", &filled),
                                  Port_("C", Idle<Prompt>()), Port_("D", Idle<Sound>())}),
              "Ports.A, Ports.C, Ports.D");
    // With every port filled the result is an empty string, without even the group's name.
    EXPECT_EQ(IdlePorts("Ports", {Port_("B", &filled)}), "");
    EXPECT_EQ(Idle<Sound>(), Idle<Sound>());
}

}  // namespace
}  // namespace qv
