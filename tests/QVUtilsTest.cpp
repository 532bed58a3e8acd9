/*
 * Checks small shared helpers by their results: bit and slice counts, a colour product, fixed
 * values, the log, and the state and hit area of buttons. The counts run through tables of inputs,
 * so a new case is one more row. The log test puts its own target in and takes it out again, and
 * the button tests build their nodes by hand, without a game.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/DeviceLog.h"
#include "engine/scene/Scene.h"
#include "scene/ButtonHelper.h"
#include "shell/QVUtils.h"

namespace qv {
namespace {

// Only the lowest maxBits bits count: 0b1000000 has its one bit at place 6, outside the lowest 6,
// and gives 0. Widths past the 32 bits of an int add nothing, so -1 in 40 is 32.
TEST(QVUtils, CountsBitsAmongTheLowestOnes) {
    struct Case {
        int mask, maxBits, count;
    };
    const Case cases[] = {
        {255, 6, 6},  {255, 8, 8},  {0b101, 6, 2}, {0b101, 1, 1}, {0b1000000, 6, 0},
        {-1, 32, 32}, {-1, 40, 32}, {63, 0, 0},    {0, 6, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QVUtils::GetBitCnt(c.mask, c.maxBits), c.count) << c.mask << " in " << c.maxBits;
}

// A mask has six slices, one a bit: 5 has two filled and four empty. Bits 6 and 7 of 0b1100'0001
// are ignored, leaving 1.
TEST(QVUtils, CountsSlicesFilledOrEmpty) {
    struct Case {
        int mask;
        bool on;
        int count;
    };
    const Case cases[] = {
        {63, false, 0}, {63, true, 6}, {5, true, 2},
        {5, false, 4},  {0, false, 6}, {0b1100'0001, true, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QVUtils::GetSliceCnt(c.mask, c.on), c.count) << c.mask << (c.on ? " on" : " off");
}

TEST(QVUtils, MultipliesColourAndMakesItOpaque) {
    const Color c = QVUtils::MultiplyColor({0.5f, 0.8f, 1.0f, 0.25f}, 0.5f);
    EXPECT_FLOAT_EQ(c.r, 0.25f);
    EXPECT_FLOAT_EQ(c.g, 0.4f);
    EXPECT_FLOAT_EQ(c.b, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
}

TEST(QVUtils, SharedValues) {
    EXPECT_EQ(QVUtils::PowerOf2, (std::array<int, 6>{1, 2, 4, 8, 16, 32}));
    EXPECT_EQ(QVUtils::DefaultVect3, (Vec3{-9999, -9999, -9999}));
}

TEST(QVUtils, LogsWithTheGamePrefix) {
    MemoryLog log;
    QVUtils::SetDeviceLog(&log);
    QVUtils::Log("Reload Game");
    // Once detached, the log must not receive the next line, and no pointer to a local is left
    // behind.
    QVUtils::SetDeviceLog(nullptr);
    QVUtils::Log("to standard error");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "QuorvelLog: Reload Game");
}

TEST(QVUtils, EnablingAButtonShadesItOnlyWhenItHasAShade) {
    Node withShade("BtnUndo");
    withShade.button = std::make_unique<Button>();
    Node& shade = withShade.AddChild("SkinShadeOff");
    Node& other = withShade.AddChild("Icon");
    Node plain("BtnRefresh");
    plain.button = std::make_unique<Button>();
    Node& icon = plain.AddChild("Icon");
    for (bool enable : {false, true, false}) {
        ButtonHelper::EnableButton(withShade, enable);
        ButtonHelper::EnableButton(plain, enable);
        EXPECT_EQ(withShade.button->interactable, enable);
        EXPECT_EQ(shade.Active(), !enable);
        EXPECT_TRUE(other.Active());
        EXPECT_EQ(plain.button->interactable, enable);
        EXPECT_TRUE(icon.Active());
    }
}

TEST(QVUtils, PointerOverButtonPartsOnly) {
    Scene scene;
    scene.SetScreenSize(1080, 1920);
    Node& hud = scene.AddCanvas("HUDRoot");
    auto box = [&](const char* name, const char* tag, Vec2 pos) -> Node& {
        Node& n = hud.AddChild(name);
        n.tag = tag;
        n.rect = RectTransform{{0, 0}, {0, 0}, {0.5f, 0.5f}, pos, {100, 100}};
        n.sprite = std::make_unique<Sprite>();
        return n;
    };
    box("BtnUndo", "BtnParts", {200, 200});
    box("Panel", "", {600, 200});
    EXPECT_TRUE(ButtonHelper::IsPointerOverButton(scene, {200, 200}));
    // 40 and 30 off the centre, within the 50 that a box 100 wide reaches to each side.
    EXPECT_TRUE(ButtonHelper::IsPointerOverButton(scene, {240, 170}));
    EXPECT_FALSE(ButtonHelper::IsPointerOverButton(scene, {600, 200}));
    EXPECT_FALSE(ButtonHelper::IsPointerOverButton(scene, {400, 800}));
}

}  // namespace
}  // namespace qv
