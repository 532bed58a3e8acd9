// The HUD's parts and the game's callouts keep clear of each other, of the bars and of the board
// at every supported shape: the coin counter beside the level's plate whatever the count, the
// tool balloons between the board and the tool row, the praise ribbon off the board's tiles, the
// tutorial's caption off the board.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Certificates.h"
#include "ScreenMeasure.h"
#include "ScreensGame.h"
#include "app/CertificatePlayer.h"
#include "app/MoveScript.h"
#include "app/ScriptRunner.h"
#include "engine/Resources.h"
#include "scene/HudArt.h"
#include "shell/CoinCountText.h"
#include "shell/HUDButtons.h"
#include "shell/Manager.h"
#include "state/GameState.h"
#include "tutorial/HelperScript.h"

namespace qv {
namespace {

using test::Overlap;
using test::ScreenOutline;
using test::ScreensGame;

std::string ShapeName(const test::ScreenShape& s) {
    return std::string(s.name) + " " + std::to_string(s.width) + "x" + std::to_string(s.height);
}

/// The drawn slots of the board, each as its hexagon.
std::vector<std::vector<Vec2>> CellOutlines(ScreensGame& g) {
    std::vector<std::vector<Vec2>> out;
    for (const auto& c : g.Find("GameRoot/HexRoot").Children()) {
        const Node* outer = c->Find("Outer");
        if (c->Name() == "HexOuter" && outer && outer->ActiveInHierarchy())
            out.push_back(ScreenOutline(g.GetScene(), *outer, true));
    }
    return out;
}

/// Which of `parts` (name, outline) meets which of `others`, one line each.
using Outlines = std::vector<std::pair<std::string, std::vector<Vec2>>>;
std::vector<std::string> Meetings(const Outlines& parts, const Outlines& others) {
    std::vector<std::string> out;
    for (const auto& [a, pa] : parts)
        for (const auto& [b, pb] : others)
            if (Overlap(pa, pb)) out.push_back(a + " meets " + b);
    return out;
}

// A balloon's pointer is a wedge in the upper half of its box, its apex at the box's middle.
std::vector<Vec2> PointerOutline(const Scene& s, const Node& pointer) {
    const Rect r = s.ScreenRect(pointer);
    return {{r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w * 0.5f, r.y + r.h * 0.5f}};
}

Outlines Bars(ScreensGame& g) {
    Outlines out;
    for (const char* bar : {"ImgTopRef", "ImgBottomRef"})
        out.emplace_back(bar, ScreenOutline(g.GetScene(), g.Find(std::string("HUDRoot/") + bar)));
    return out;
}

TEST(ScreensKeepClearTest, TheCoinCountIsWholeUpTo9999ThenShortAndNeverMoreThanHeld) {
    const struct {
        int coins;
        const char* text;
    } cases[] = {{0, "0"},          {9999, "9999"},      {10000, "10K"},       {12345, "12K"},
                 {999999, "999K"},  {1000000, "1.0M"},   {1299999, "1.2M"},    {9999999, "9.9M"},
                 {10000000, "10M"}, {999999999, "999M"}, {1000000000, "1.0B"}, {INT_MAX, "2.1B"}};
    for (const auto& c : cases) EXPECT_EQ(CoinCountText(c.coins), c.text) << c.coins;
}

// The pill grows with the count and keeps its digits at full size beside the plate; should a
// count still pass the room its digits would be drawn smaller rather than run into the plate.
TEST(ScreensKeepClearTest, TheCoinCounterStaysOffTheLevelPlateForAnyCount) {
    for (const test::ScreenShape& shape : test::SupportedShapes) {
        ScreensGame g(30, 30, 1200, shape.width, shape.height);
        g.PlayFromEntry();
        const Scene& s = g.GetScene();
        const std::string bar = "HUDRoot/HUDButtons/";
        const Node& pill = g.Find(bar + "HUDBtnsSK/CoinBar/CoinGroupShade");
        const Node& text = g.Find(bar + "HUDBtnsSK/CoinBar/CoinGroup/TextCoins");
        const Node& plate = g.Find(bar + "HUDOthers/NonToolRoot/TextShade");
        for (const int coins : {500, 8888, 88888, 888888, 8888888, 88888888, INT_MAX}) {
            SCOPED_TRACE(ShapeName(shape) + ", " + std::to_string(coins) + " coins");
            g.Game().Refs().gameState->Data().Coins = coins;
            g.Game().Refs().hudBtns->SyncCoins();
            g.Seconds(0.1f);
            EXPECT_EQ(text.label->text, CoinCountText(coins));
            EXPECT_GE(text.label->fontSize * text.LocalScale().x, HudArt::LeastTextSize)
                << "the count keeps the least text size";
            EXPECT_FALSE(Overlap(ScreenOutline(s, pill), ScreenOutline(s, plate)));
            // The digits as drawn stay inside their pill.
            const Rect p = s.ScreenRect(pill), t = s.ScreenRect(text);
            EXPECT_GE(t.x, p.x);
            EXPECT_LE(t.x + t.w, p.x + p.w);
        }
    }
}

// A tool's first level shows its balloon between the board and the tool row: on screen, clear of
// every slot and of both bars as it grows in and once it stands, its text padded inside it and
// its pointer on its tool's button.
TEST(ScreensKeepClearTest, AToolBalloonStandsBetweenTheBoardAndItsButtonAtEveryShape) {
    const struct {
        int level;
        const char *balloon, *button;
    } tools[] = {
        {26, "BalloonReveal", "RevealRootGO"},
        {36, "BalloonRotate", "RotateRootGO"},
        {46, "BalloonPaint", "PaintRootGO"}};  // the buttons' groups: the pulse swells them
    for (const test::ScreenShape& shape : test::SupportedShapes) {
        for (const auto& t : tools) {
            SCOPED_TRACE(ShapeName(shape) + ", level " + std::to_string(t.level));
            ScreensGame g(t.level, t.level, 1200, shape.width, shape.height);
            g.Seconds(1.5f);
            g.Game().OnButtonClick("BTNPLAYNEXTLEVEL");
            const Scene& s = g.GetScene();
            const Node& gift = g.Find("HUDRoot/PanelDailyGift");  // level 46 brings a gift first
            int giftFrames = 0;
            const std::string row = "HUDRoot/HUDButtons/HUDOthers/ToolRoot/";
            const Node& balloon = g.Find(row + t.balloon);
            const Node& body = balloon.Require("Body");
            const Node& pointer = balloon.Require("Pointer");
            int frames = 0;
            std::vector<std::string> meets;
            for (int i = 0; i < 600 && frames < 40; ++i) {  // its growth, then standing
                g.Session().RunFrames(1);
                if (gift.ActiveInHierarchy() && ++giftFrames == 60)
                    g.Game().OnButtonClick("BTNCLOSEDAILYGIFT");
                if (!balloon.ActiveInHierarchy()) continue;
                ++frames;
                Outlines others = Bars(g);
                for (auto& cell : CellOutlines(g)) others.emplace_back("a slot", std::move(cell));
                const Outlines parts{{"body", ScreenOutline(s, body)},
                                     {"shadow", ScreenOutline(s, balloon.Require("Shadow"))}};
                for (std::string m : Meetings(parts, others)) meets.push_back(m);
                others.erase(others.begin(), others.begin() + 2);  // it points into the bar
                for (std::string m : Meetings({{"pointer", PointerOutline(s, pointer)}}, others))
                    meets.push_back(m);
                const Rect b = s.ScreenRect(body);
                EXPECT_GE(b.x, 0);
                EXPECT_LE(b.x + b.w, s.ScreenWidth());
            }
            ASSERT_EQ(frames, 40) << "the balloon never came";
            std::sort(meets.begin(), meets.end());
            meets.erase(std::unique(meets.begin(), meets.end()), meets.end());
            EXPECT_TRUE(meets.empty()) << ::testing::PrintToString(meets);

            const Rect b = s.ScreenRect(body), p = s.ScreenRect(pointer);
            const Rect button = s.ScreenRect(g.Find(row + t.button));
            EXPECT_NEAR(p.x + p.w * 0.5f, button.x + button.w * 0.5f, 1);
            EXPECT_GE(p.y + p.h * 0.5f, button.y + button.h);  // its tip over the button
            EXPECT_LE(p.y + p.h, b.y + b.h);                   // and its base in the body
            EXPECT_GT(p.x, b.x);
            EXPECT_LT(p.x + p.w, b.x + b.w);
            const float pad = 16 * g.Find("HUDRoot").canvas->ScaleFactor();
            for (const char* line : {"Title", "Text"}) {
                const Node& n = body.Require(line);
                const int px = static_cast<int>(
                    std::lround(n.label->fontSize * s.ScreenRect(n).h / n.LocalRect().h));
                EXPECT_LE(s.text->Measure(n.label->text, px).x, b.w - 2 * pad) << line;
            }
        }
    }
}

// From the last merge of a level until the ribbon has gone: it never meets a bar, the tile
// completing under it as that turns and fades, the score screen's hexagon coming in, nor any slot
// of a board that leaves it room.
TEST(ScreensKeepClearTest, ThePraiseRibbonKeepsOffTheBarsTheTilesAndTheScoreAtEveryShape) {
    const struct {
        int level;
        bool roomAtTablet;  // level 8's board on the tablet leaves no band for the ribbon
    } levels[] = {{5, true}, {8, false}};
    for (const test::ScreenShape& shape : test::SupportedShapes) {
        for (const auto& l : levels) {
            SCOPED_TRACE(ShapeName(shape) + ", level " + std::to_string(l.level));
            ScreensGame g(l.level, l.level, 100, shape.width, shape.height);
            g.PlayFromEntry();
            CertificatePlayer player(g.Session(), g.Game());
            ASSERT_TRUE(player.WaitForPlay());
            const nlohmann::json& moves = test::Certificate(l.level).at("moves");
            for (std::size_t m = 0; m + 1 < moves.size(); ++m) player.PlayMove(moves[m]);
            std::istringstream last(MoveScriptLine(g.Dump(), moves.back()) + "\n");
            ScriptRunner(g.Session()).Run(last);

            const Scene& s = g.GetScene();
            const Node& ribbon = g.Find("HUDRoot/FeedbackRibbon");
            const bool slotsToo = l.roomAtTablet || shape.width != 1536;
            bool seen = false;
            std::vector<std::string> meets;
            for (int frame = 0; frame < 4 * 60; ++frame) {
                g.Session().RunFrames(1);
                if (!ribbon.ActiveInHierarchy() || test::SeenAlpha(ribbon) <= 0.02f) {
                    if (seen) break;
                    continue;
                }
                seen = true;
                Outlines others = Bars(g);
                for (const auto& c : g.Find("GameRoot/HexRoot").Children()) {
                    const Node* face = c->Find("HexInner/Inner/TopMergeComplete");
                    if (face && face->ActiveInHierarchy())
                        others.emplace_back("the completing tile", ScreenOutline(s, *face, true));
                }
                if (slotsToo)
                    for (auto& cell : CellOutlines(g))
                        others.emplace_back("a slot", std::move(cell));
                // The score screen comes in as the ribbon goes.
                const Node& hexagon =
                    g.Find("HUDRoot/PanelScore/PanelRoot/ScoreGroup/HexRootAnim/HexRoot");
                if (hexagon.ActiveInHierarchy() && test::SeenAlpha(hexagon) > 0.02f)
                    others.emplace_back("the score hexagon", ScreenOutline(s, hexagon, true));
                for (std::string m : Meetings({{"ribbon", ScreenOutline(s, ribbon)}}, others))
                    meets.push_back(m);
            }
            ASSERT_TRUE(seen);
            std::sort(meets.begin(), meets.end());
            meets.erase(std::unique(meets.begin(), meets.end()), meets.end());
            EXPECT_TRUE(meets.empty()) << ::testing::PrintToString(meets);
        }
    }
}

// Every level whose hints carry a caption shows it clear of every slot, from its growth in until
// it stands: on a bulb's level once the bulb is pressed. The tool balloon's band stays too.
TEST(ScreensKeepClearTest, TheTutorialCaptionKeepsOffTheBoardAtEveryShape) {
    const std::optional<JSHelperData> script =
        ReadHelperScript(DirectoryResources(QV_ASSET_DIR).RequireText("Helpers/helpers"));
    ASSERT_TRUE(script);
    std::vector<std::pair<int, bool>> levels;  // level, bulb
    for (const JSHelperLvlData& l : script->Helpers)
        if (std::any_of(l.HelpData.begin(), l.HelpData.end(),
                        [](const JSHelperTypeData& h) { return !h.HText.empty(); }))
            levels.emplace_back(l.LvlNo, HasBulb(l));
    ASSERT_FALSE(levels.empty());
    for (const test::ScreenShape& shape : test::SupportedShapes) {
        for (const auto& [level, bulb] : levels) {
            SCOPED_TRACE(ShapeName(shape) + ", level " + std::to_string(level));
            ScreensGame g(level, level, 1200, shape.width, shape.height,
                          [](GameStateData& d) { d.Coins = 5000; });
            g.Seconds(1.5f);
            g.Game().OnButtonClick("BTNPLAYNEXTLEVEL");
            const Scene& s = g.GetScene();
            const Node& gift = g.Find("HUDRoot/PanelDailyGift");
            const Node& box = g.Find("HUDRoot/TutorialRoot/HelperBoxCaption");
            const Node& bulbBtn = g.Find("HUDRoot/TutorialRoot/HelperBulb");
            int giftFrames = 0, bulbFrames = 0, frames = 0;
            std::vector<std::string> meets;
            for (int i = 0; i < 40 * 60 && frames < 40; ++i) {  // its growth, then standing
                g.Session().RunFrames(1);
                if (gift.ActiveInHierarchy() && ++giftFrames == 60)
                    g.Game().OnButtonClick("BTNCLOSEDAILYGIFT");
                if (bulb && bulbBtn.ActiveInHierarchy() && ++bulbFrames == 60)
                    g.Game().OnButtonClick("BTNBULB");
                if (!box.ActiveInHierarchy()) continue;
                ++frames;
                Outlines slots;
                for (auto& cell : CellOutlines(g)) slots.emplace_back("a slot", std::move(cell));
                const Outlines parts{{"caption", ScreenOutline(s, box.Require("Box"))},
                                     {"shadow", ScreenOutline(s, box.Require("Shadow"))}};
                for (std::string m : Meetings(parts, slots)) meets.push_back(m);
            }
            ASSERT_EQ(frames, 40) << "the caption never came";
            std::sort(meets.begin(), meets.end());
            meets.erase(std::unique(meets.begin(), meets.end()), meets.end());
            EXPECT_TRUE(meets.empty()) << ::testing::PrintToString(meets);
        }
    }
}

}  // namespace
}  // namespace qv
