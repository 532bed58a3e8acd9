/*
 * Drives the level list in a whole running game and reads the results back from the scene tree,
 * the scroll position and the game's dump. Levels are grouped in packs of 5, 10 or 15, and a fixed
 * pool of group nodes is lent out to whichever packs are near the view. A test must therefore
 * bring a pack into view before it looks for its node, which GroupOf does and Read then turns into
 * plain numbers. The later tests enter play, open the list and work it by wheel, tap and drag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensGame.h"
#include "engine/anim/TimelinePlayer.h"
#include "screens/PanelLevels.h"
#include "shell/Manager.h"

namespace qv {
namespace {

using test::ScreensGame;

// One group as the player sees it. The up list is a subset of shown, so comparing the two tells
// whether the whole pack is open.
struct Pack {
    bool locked = false;
    std::vector<int> shown;  // level numbers on the active strips' buttons, in order
    std::vector<int> up;     // those whose face is up
};

Pack Read(Node& group) {
    Pack p;
    p.locked = group.Require("Tab/TabTop/Icons/Lock").Active();
    // The lock and the arrow share a place on the tab, so exactly one of them may be showing.
    EXPECT_NE(p.locked, group.Require("Tab/TabTop/Icons/Arrow").Active());
    for (const char* s : {"StripA", "StripB", "StripC"}) {
        Node& strip = group.Require(std::string("Buttons/") + s);
        // Which strips are active depends on the pack size, and a hidden one must not add its five
        // buttons to the count.
        if (!strip.Active()) continue;
        for (int k = 1; k <= 5; ++k) {
            Node& top = strip.Require("Btn" + std::to_string(k) + "/BtnTop");
            // The number is read even when the face is hidden, since shown lists face-down buttons
            // too. A label that isn't a number makes stoi throw and fails the test.
            const int n = std::stoi(top.Require("TextLevel").label->text);
            p.shown.push_back(n);
            if (top.Active()) p.up.push_back(n);
        }
    }
    return p;
}

std::vector<int> Range(int from, int to) {
    std::vector<int> r;
    for (int n = from; n <= to; ++n) r.push_back(n);
    return r;
}

PanelLevels& Levels(ScreensGame& g) {
    return *g.Game().Refs().panelLevels;
}

Node& GroupOf(ScreensGame& g, int pack) {
    // Scrolling there first makes the pool lend a node to this pack. That may take the node from
    // another pack, so a reference kept from an earlier call can come to show a different one.
    Levels(g).MakePackVisible(pack);
    Node* n = Levels(g).GroupOfPack(pack);
    EXPECT_NE(n, nullptr) << "pack " << pack;
    return *n;
}

TEST(PanelLevelsTest, FacesAndLocksFollowTheCurrentAndTheOpenedLevel) {
    // The second record has gone back to level 3 with 27 already opened. Both must look the same,
    // because faces and locks go by the opened level and not by the current one.
    const struct { int curr, open; } records[] = {{27, 27}, {3, 27}};
    for (const auto& r : records) {
        ScreensGame g(r.curr, r.open);
        g.Seconds(0.5f);
        ASSERT_TRUE(Levels(g).Initialized());
        // Packs 1 to 4 cover levels 1 to 25, all below the opened 27. Pack 5 is the partly opened
        // one, and those from 6 on start at 36 or later.
        for (int pack = 1; pack <= 4; ++pack) {
            const Pack p = Read(GroupOf(g, pack));
            EXPECT_FALSE(p.locked) << r.curr << " pack " << pack;
            EXPECT_EQ(p.up, p.shown) << r.curr << " pack " << pack;
        }
        const Pack five = Read(GroupOf(g, 5));
        EXPECT_FALSE(five.locked);
        EXPECT_EQ(five.shown, Range(26, 35));
        EXPECT_EQ(five.up, (std::vector<int>{26, 27})) << r.curr;
        for (int pack : {6, 7, 20, 37}) EXPECT_TRUE(Read(GroupOf(g, pack)).locked) << pack;
    }
}

TEST(PanelLevelsTest, StripsFollowThePackSizeAndTabsNameThePacksFirstLevel) {
    ScreensGame g(500, 500);
    g.Seconds(0.5f);
    // Pack sizes grow along the list. Packs of 15 start with pack 7 at level 46, so pack 37 begins
    // at 46 + 30 * 15 = 496.
    const struct {
        int pack;
        const char* tab;
        int first, count;
    } cases[] = {{1, "LEVELS\r\n1+", 1, 5},
                 {2, "LEVELS\r\n6+", 6, 5},
                 {4, "LEVELS\r\n16+", 16, 10},
                 {7, "LEVELS\r\n46+", 46, 15},
                 {37, "LEVELS\r\n496+", 496, 15}};
    for (const auto& c : cases) {
        Node& group = GroupOf(g, c.pack);
        EXPECT_EQ(group.Require("Tab/TabTop/TextLevel").label->text, c.tab);
        EXPECT_EQ(Read(group).shown, Range(c.first, c.first + c.count - 1)) << c.pack;
    }
    // Pack 1 shows its five on the middle strip, a pack of ten the outer two.
    EXPECT_TRUE(GroupOf(g, 1).Require("Buttons/StripB").Active());
    EXPECT_FALSE(GroupOf(g, 1).Require("Buttons/StripA").Active());
    EXPECT_FALSE(GroupOf(g, 4).Require("Buttons/StripB").Active());
    // The last pack numbers past the last level; only opened levels face up.
    EXPECT_EQ(Read(GroupOf(g, 37)).up, Range(496, 500));
}

TEST(PanelLevelsTest, OnlyThePoolExistsAndEachPackKeepsItsSlot) {
    ScreensGame g(31, 31);
    g.Seconds(0.5f);
    const Node& root = g.Find("HUDRoot/PanelLevels/LevelsScroll/LevelsRoot");
    EXPECT_EQ(root.Children().size(), static_cast<std::size_t>(PanelLevels::LevelGrpBufferCnt));
    EXPECT_EQ(Levels(g).MaxPackNo(), 37);
    // Twenty nodes serve 37 packs, and a pack's slot is (pack - 1) % 20. Packs 1 and 21 both land
    // on slot 0, while 37 lands on 16 and is named LevelGroup17_37.
    for (int pack : {1, 21, 37, 2}) {
        Node& group = GroupOf(g, pack);
        EXPECT_EQ(&group, &Levels(g).GroupNode((pack - 1) % 20));
        EXPECT_EQ(group.Name(),
                  "LevelGroup" + std::to_string((pack - 1) % 20 + 1) + "_" + std::to_string(pack));
    }
    // Pack 21 took slot 0 from pack 1; showing 1 again gave it back.
    Levels(g).MakePackVisible(21);
    // Once pack 21 holds the slot, a lookup of pack 1 must give null rather than the node that now
    // shows other levels.
    EXPECT_EQ(Levels(g).GroupOfPack(1), nullptr);
    EXPECT_EQ(Levels(g).GroupNode(0).Name(), "LevelGroup1_21");
}

TEST(PanelLevelsTest, MakePackVisibleCentresThePackAndStopsAtTheEnds) {
    ScreensGame g(31, 31);
    g.Seconds(0.5f);
    PanelLevels& levels = Levels(g);
    // Position 1 is the top of the list and 0 the bottom, so later packs have lower values.
    levels.MakePackVisible(1);
    EXPECT_FLOAT_EQ(levels.ScrollPosition(), 1.0f);
    levels.MakePackVisible(2);
    EXPECT_FLOAT_EQ(levels.ScrollPosition(), 1.0f);  // clamped at the top
    levels.MakePackVisible(37);
    EXPECT_FLOAT_EQ(levels.ScrollPosition(), 0.0f);
    // A pack from the middle can be centred without meeting either end, so its centre is compared
    // with the view's, within one unit.
    levels.MakePackVisible(18);
    const Rect view = g.GetScene().ScreenRect(g.Find("HUDRoot/PanelLevels/LevelsScroll"));
    const Rect group = g.GetScene().ScreenRect(*levels.GroupOfPack(18));
    EXPECT_NEAR(group.Center().y, view.Center().y, 1.0f);
    EXPECT_GT(levels.ScrollPosition(), 0.0f);
    EXPECT_LT(levels.ScrollPosition(), 1.0f);
}

// The window's mouse wheel moves the open list through the game and wakes the groups it brings
// into view; with the list closed it moves nothing.
TEST(PanelLevelsTest, TheMouseWheelScrollsTheOpenListOnly) {
    ScreensGame g(31, 31);
    g.PlayFromEntry();
    PanelLevels& levels = Levels(g);
    const float closed = levels.ScrollPosition();
    // The list has not been opened yet, and a turn worth ten notches must leave its position as it
    // was.
    g.Game().OnScroll(1600);
    EXPECT_FLOAT_EQ(levels.ScrollPosition(), closed);

    g.OpenLevels();
    const float top = levels.ScrollPosition();
    // A positive amount moves down the list and lowers the position. The short run afterwards lets
    // the groups now in view become active.
    for (int notch = 0; notch < 10; ++notch) g.Game().OnScroll(160);  // towards the later packs
    g.Seconds(0.2f);
    EXPECT_LT(levels.ScrollPosition(), top);
    ASSERT_NE(levels.GroupOfPack(10), nullptr);
    EXPECT_TRUE(levels.GroupOfPack(10)->ActiveInHierarchy());
    // Far more than the way back, so the position must stop at the top instead of running past it.
    for (int notch = 0; notch < 400; ++notch) g.Game().OnScroll(-160);
    EXPECT_FLOAT_EQ(levels.ScrollPosition(), 1.0f);  // stops at the first pack
}

TEST(PanelLevelsTest, OpensOnTheCurrentPackExpandedAndAPressThatSlidesOffLoadsNothing) {
    ScreensGame g(31, 31);
    g.PlayFromEntry();
    g.OpenLevels();
    EXPECT_EQ(g.Dump().at("screens"), nlohmann::json::array({"PanelLevels"}));
    Node& five = *Levels(g).GroupOfPack(5);
    EXPECT_FLOAT_EQ(five.Require("Buttons").opacity->alpha, 1.0f);
    // Slots count from zero: level 31 is in pack 5, which sits in slot 4.
    EXPECT_EQ(Levels(g).Shared().expandedGO, &Levels(g).Group(4));

    // Pack 5 has ten levels on the outer strips, 26 to 30 on StripA and 31 to 35 on StripC, so
    // Btn3 is level 28 and Btn4 is 29.
    Node& strip = five.Require("Buttons/StripA");
    const Vec2 b3 = g.Centre(strip.Require("Btn3")), b4 = g.Centre(strip.Require("Btn4"));
    // The press begins on one button and ends on its neighbour. Both levels are opened, so it is
    // the slide alone that must stop a load.
    g.Down(b3);
    g.Move(b4);
    g.Up(b4);
    // Waits long enough for a wrongly started load to show in the dump.
    g.Seconds(1.0f);
    EXPECT_EQ(g.Dump().at("level"), 31);
    EXPECT_EQ(g.Dump().at("screens"), nlohmann::json::array({"PanelLevels"}));

    g.Tap(b3);  // level 28, opened
    g.Seconds(2.0f);
    const nlohmann::json d = g.Dump();
    EXPECT_EQ(d.at("level"), 28);
    EXPECT_EQ(d.at("screens"), nlohmann::json::array());
    EXPECT_TRUE(d.at("playing").get<bool>());
}

TEST(PanelLevelsTest, ScrollingWithTheFingerOnAButtonLoadsNothing) {
    ScreensGame g(31, 31);
    g.PlayFromEntry();
    g.OpenLevels();
    Node& button = Levels(g).GroupOfPack(5)->Require("Buttons/StripA/Btn3");
    const Vec2 from = g.Centre(button);
    g.Down(from);
    // Eight steps of 50 units pull the finger down by 400, as in a real drag, instead of one jump.
    for (int i = 1; i <= 8; ++i) g.Move({from.x, from.y - 50.0f * static_cast<float>(i)});
    // The list followed the finger: it lifts over the same button it went down on.
    const Vec2 to = g.Centre(button);
    EXPECT_LT(to.y, from.y - 300.0f);
    g.Up(to);
    g.Seconds(1.0f);
    EXPECT_EQ(g.Dump().at("level"), 31);
    EXPECT_EQ(g.Dump().at("screens"), nlohmann::json::array({"PanelLevels"}));
}

TEST(PanelLevelsTest, AFaceDownButtonIgnoresTheTap) {
    ScreensGame g(31, 31);
    g.PlayFromEntry();
    g.OpenLevels();
    // This strip starts at level 31, the highest opened, so its second button is the first one
    // lying face down.
    Node& strip = Levels(g).GroupOfPack(5)->Require("Buttons/StripC");
    g.Tap(g.Centre(strip.Require("Btn2")));  // level 32, not yet opened
    g.Seconds(1.0f);
    EXPECT_EQ(g.Dump().at("level"), 31);
    EXPECT_EQ(g.Dump().at("screens"), nlohmann::json::array({"PanelLevels"}));
}

TEST(PanelLevelsTest, TabsOpenOneGroupAtATimeAndIgnoreTapsWhileOneMoves) {
    ScreensGame g(31, 31);
    g.PlayFromEntry();
    g.OpenLevels();
    // Packs 4 and 5 use different slots and nothing below scrolls the list, so both references go
    // on showing the same packs.
    Node& four = *Levels(g).GroupOfPack(4);
    Node& five = *Levels(g).GroupOfPack(5);
    const auto alpha = [](Node& n) { return n.Require("Buttons").opacity->alpha; };
    const Vec2 tab4 = g.Centre(four.Require("Tab/TabTop"));
    const Vec2 tab5 = g.Centre(five.Require("Tab/TabTop"));

    // The list opened with pack 5 expanded, so the first tap on its tab closes it. The second tap
    // follows with no time run in between.
    g.Tap(tab5);  // the open group closes
    g.Tap(tab4);  // ... while it still moves: ignored
    g.Seconds(0.6f);
    EXPECT_FLOAT_EQ(alpha(five), 0.0f);
    EXPECT_FLOAT_EQ(alpha(four), 0.0f);
    // With no group open the shared pointer must be null. If it still named pack 5, the next tap
    // would try to close a closed group.
    EXPECT_EQ(Levels(g).Shared().expandedGO, nullptr);

    g.Tap(tab4);
    g.Seconds(0.6f);
    EXPECT_FLOAT_EQ(alpha(four), 1.0f);
    g.Tap(tab5);  // closes four, opens five
    g.Seconds(0.6f);
    EXPECT_FLOAT_EQ(alpha(four), 0.0f);
    EXPECT_FLOAT_EQ(alpha(five), 1.0f);
}

TEST(PanelLevelsTest, ALockedTabShakesAndStaysShut) {
    ScreensGame g(31, 31);
    g.PlayFromEntry();
    g.OpenLevels();
    // Pack 6 begins at level 36, beyond the opened 31, so its tab is locked.
    Node& six = *Levels(g).GroupOfPack(6);
    // Remembers how many sounds came before the tap, so the search below looks at new ones and
    // can't match an older clip.
    const std::size_t sounds = g.Session().Audio().events.size();
    g.Tap(g.Centre(six.Require("Tab/TabTop")));
    // Stops the test if no animation is running, since the next line reads its name.
    ASSERT_NE(six.player->Current(), nullptr);
    EXPECT_EQ(six.player->Current()->name, "LvlGrpLocked");
    bool noMerge = false;
    const auto& events = g.Session().Audio().events;
    for (std::size_t i = sounds; i < events.size(); ++i)
        noMerge = noMerge || events[i].clip.find("NoMerge") != std::string::npos;
    EXPECT_TRUE(noMerge);
    g.Seconds(0.6f);
    // By now the shake has had time to end, and the buttons must still be hidden.
    EXPECT_FLOAT_EQ(six.Require("Buttons").opacity->alpha, 0.0f);
}

TEST(PanelLevelsTest, BackClosesTheListAndUncoversTheSameBoard) {
    ScreensGame g(31, 31);
    g.PlayFromEntry();
    g.OpenLevels();
    g.Game().OnButtonClick("btnBack");
    g.Seconds(1.5f);
    const nlohmann::json d = g.Dump();
    EXPECT_EQ(d.at("screens"), nlohmann::json::array());
    EXPECT_EQ(d.at("level"), 31);
    EXPECT_TRUE(d.at("playing").get<bool>());
    // The overlay covered the board while the list was up. Left active, it would hide a game that
    // the dump already reports as playing.
    EXPECT_FALSE(g.Find("GameRoot/GameOverlay").Active());
}

}  // namespace
}  // namespace qv
