#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ScreensGame.h"
#include "app/CertificatePlayer.h"
#include "app/ScriptRunner.h"
#include "levels/LevelHelper.h"
#include "screens/PanelLevels.h"
#include "shell/Manager.h"
#include "shell/ThemeHelper.h"
#include "state/GameStateFile.h"

namespace qv {
namespace {

using test::ScreensGame;

constexpr const char* Cover = "GameRoot/GameOverlayThemeSwitch";

nlohmann::json ReadJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}

TEST(ScreensFlowTest, AReturningPlayerIsGreetedAndItsButtonStartsTheLevel) {
    ScreensGame g(31, 31, 1200);
    g.Seconds(1.5f);
    EXPECT_EQ(g.Dump().at("screens"), nlohmann::json::array({"PanelEntry"}));
    EXPECT_FALSE(g.Dump().at("playing").get<bool>());
    EXPECT_EQ(g.Text("HUDRoot/PanelEntry/PanelRoot/ScoreGroup/TextScore"), "1200");
    EXPECT_EQ(g.Text("HUDRoot/PanelEntry/PanelRoot/BtnPlayNextLevel/TextPlayLevel"), "LEVEL 31");
    EXPECT_FALSE(g.Find(Cover).Active());  // the start-up cover faded as the screen came in

    g.Game().OnButtonClick("btnPlayNextLevel");
    g.Game().OnButtonClick("BTNPLAYNEXTLEVEL");  // a second press while it goes does nothing
    g.Seconds(1.5f);
    const nlohmann::json d = g.Dump();
    EXPECT_EQ(d.at("screens"), nlohmann::json::array());
    EXPECT_EQ(d.at("level"), 31);
    EXPECT_TRUE(d.at("playing").get<bool>());
}

// The title, the score hexagon (its square bounds it at any turn) and the button stand clear of
// each other and of every HUD button, from the shortest phone to the 3:4 tablet.
TEST(ScreensFlowTest, TheEntryScreensPartsKeepClearOfEachOtherAndOfTheBarsAtEveryShape) {
    auto overlap = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    const struct { int w, h; } shapes[] = {{1080, 1920}, {1080, 2340}, {1080, 2520}, {1536, 2048}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        ScreensGame g(31, 31, 1200, shape.w, shape.h);
        g.Seconds(1.5f);
        std::vector<std::pair<std::string, Rect>> parts;
        for (const char* p : {"GameName", "ScoreGroup", "BtnPlayNextLevel"})
            parts.emplace_back(p, g.GetScene().ScreenRect(
                                      g.Find(std::string("HUDRoot/PanelEntry/PanelRoot/") + p)));
        // The bars themselves, not only their buttons: a part across a bar's edge looks cut.
        for (const char* bar : {"ImgTopRef", "ImgBottomRef"})
            parts.emplace_back(bar, g.GetScene().ScreenRect(g.Find(std::string("HUDRoot/") + bar)));
        std::vector<const Node*> open{&g.Find("HUDRoot/HUDButtons")};
        while (!open.empty()) {
            const Node* n = open.back();
            open.pop_back();
            if (!n->ActiveInHierarchy()) continue;
            if (n->button) parts.emplace_back(n->tag, g.GetScene().ScreenRect(*n));
            for (const auto& c : n->Children()) open.push_back(c.get());
        }
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(overlap(parts[i].second, parts[j].second))
                    << parts[i].first << " over " << parts[j].first;
    }
}

TEST(ScreensFlowTest, ANewPlayerNeverSeesTheEntryScreen) {
    ScreensGame g(1, 1, 0);
    for (int i = 0; i < 90; ++i) {
        g.Session().RunFrames(1);
        ASSERT_FALSE(g.Find("HUDRoot/PanelEntry").Active()) << "frame " << i;
    }
    EXPECT_TRUE(g.Dump().at("playing").get<bool>());
}

TEST(ScreensFlowTest, BackWithNothingOpenOnlyTaps) {
    ScreensGame g(31, 31);
    g.PlayFromEntry();
    const std::size_t sounds = g.Session().Audio().events.size();
    g.Game().OnButtonClick("BTNBACK");
    g.Seconds(0.5f);
    EXPECT_EQ(g.Session().Audio().events.size(), sounds + 1);
    EXPECT_EQ(g.Dump().at("screens"), nlohmann::json::array());
    EXPECT_TRUE(g.Dump().at("playing").get<bool>());
}

// Opened from the entry screen, level select stands over it: none of the entry screen's title,
// score or button may show through between the pack groups. It must look as it does when opened
// from the board, where the entry screen has gone.
TEST(ScreensFlowTest, LevelSelectOverTheEntryScreenLooksAsOverTheBoard) {
    std::vector<Vec2> spots;
    auto pixels = [&](bool fromEntry) {
        ScreensGame g(2, 2, 9);
        if (fromEntry) {
            g.Seconds(1.5f);
            for (const char* p : {"GameName", "ScoreGroup/TextScore", "BtnPlayNextLevel"})
                spots.push_back(g.Centre(g.Find(std::string("HUDRoot/PanelEntry/PanelRoot/") + p)));
        } else {
            g.PlayFromEntry();
        }
        g.OpenLevels();
        g.Session().Draw();
        std::vector<std::uint32_t> seen;
        for (Vec2 p : spots)
            seen.push_back(
                g.Session().Surface().Pixel(static_cast<int>(p.x), static_cast<int>(p.y)));
        return seen;
    };
    const std::vector<std::uint32_t> overEntry = pixels(true);
    EXPECT_EQ(overEntry, pixels(false));
}

// The play group comes in behind the entry screen after level select closes, before any board
// is built: it carries the tools of the current level only.
TEST(ScreensFlowTest, BackFromLevelSelectOverTheEntryShowsOnlyTheLevelsTools) {
    const struct {
        int level;
        bool reveal, rotate, paint;
    } cases[] = {{2, false, false, false}, {40, true, true, false}};
    for (const auto& c : cases) {
        ScreensGame g(c.level, c.level);
        g.Seconds(1.5f);
        g.OpenLevels();
        g.Game().OnButtonClick("BTNBACK");
        g.Seconds(1.5f);
        ASSERT_EQ(g.Dump().at("screens"), nlohmann::json::array({"PanelEntry"})) << c.level;
        // No board is built behind the entry screen: play waits for its button.
        EXPECT_FALSE(g.Dump().at("playing").get<bool>()) << c.level;
        const auto shown = [&](const char* group) {
            const Node& n = g.Find(std::string("HUDRoot/HUDButtons/HUDOthers/ToolRoot/") + group);
            return n.ActiveInHierarchy() && n.opacity->alpha > 0;
        };
        EXPECT_EQ(shown("RevealRootGO"), c.reveal) << c.level;
        EXPECT_EQ(shown("RotateRootGO"), c.rotate) << c.level;
        EXPECT_EQ(shown("PaintRootGO"), c.paint) << c.level;
        g.Game().OnButtonClick("BTNPLAYNEXTLEVEL");
        g.Seconds(1.5f);
        EXPECT_EQ(g.Dump().at("screens"), nlohmann::json::array()) << c.level;
        EXPECT_TRUE(g.Dump().at("playing").get<bool>()) << c.level;
    }
}

/// Frames until board play is back, noting whether the theme cover was up at any point and the
/// background colour in the first frame it was.
struct Watch {
    bool coverSeen = false;
    Color underCover{};
};
Watch WatchUntilPlay(ScreensGame& g) {
    Watch w;
    for (int i = 0; i < 300; ++i) {
        g.Session().RunFrames(1);
        if (g.Find(Cover).Active() && !w.coverSeen) {
            w.coverSeen = true;
            w.underCover = g.GetScene().materials.Get("BGBaseColorMat")->MainColor();
        }
        if (g.Dump().at("playing").get<bool>() && !g.Find(Cover).Active()) break;
    }
    return w;
}

TEST(ScreensFlowTest, AChoiceInAnotherThemeSwitchesUnderTheCoverAndIsSaved) {
    const struct {
        int level, theme;
        bool cover;
    } cases[] = {{28, 0, false}, {20, 3, true}, {7, 1, true}};
    for (const auto& c : cases) {
        ScreensGame g(31, 31);
        g.PlayFromEntry();
        g.OpenLevels();
        const Color before = g.GetScene().materials.Get("BGBaseColorMat")->MainColor();
        g.Game().OnLevelSelect(c.level);  // what a level button reports
        const Watch w = WatchUntilPlay(g);
        EXPECT_EQ(w.coverSeen, c.cover) << c.level;
        if (c.cover) {
            EXPECT_EQ(w.underCover, before) << "the old colours until the cover is up";
        }
        const nlohmann::json d = g.Dump();
        EXPECT_EQ(d.at("level"), c.level);
        EXPECT_EQ(d.at("theme"), c.theme);
        EXPECT_TRUE(d.at("playing").get<bool>());
        EXPECT_EQ(GameStateFile(g.folder.path).Load().ThemeIdx, c.theme) << c.level;
        EXPECT_EQ(g.GetScene().materials.Get("BGBaseColorMat")->MainColor(),
                  g.Game().Refs().themeHelper->GetTheme(c.theme + 1).BGBaseColor);
    }
}

TEST(ScreensFlowTest, TheFirstFinishOfLevelFiveMovesToThemeOneUnderTheCover) {
    ScreensGame g(5, 5, 100);
    g.PlayFromEntry();
    CertificatePlayer player(g.Session(), g.Game());
    ASSERT_TRUE(player.WaitForPlay());
    std::ifstream in(std::string(QV_ASSET_DIR) + "/Levels/solutions.json");
    player.PlayLevel(nlohmann::json::parse(in).at("levels").at(4));
    // The score screen's button, then the transition.
    for (int i = 0; i < 900; ++i) {
        const Node* b = g.GetScene().FindButton("BTNPLAYNEXTLEVELSCORE");
        if (b && b->ActiveInHierarchy() && b->LocalScale().x >= 1) break;
        g.Session().RunFrames(1);
    }
    EXPECT_EQ(g.Dump().at("theme"), 0);
    g.Game().OnButtonClick("BTNPLAYNEXTLEVELSCORE");
    const Watch w = WatchUntilPlay(g);
    EXPECT_TRUE(w.coverSeen);
    EXPECT_EQ(w.underCover, g.Game().Refs().themeHelper->GetTheme(1).BGBaseColor);
    EXPECT_EQ(g.Dump().at("level"), 6);
    EXPECT_EQ(g.Dump().at("theme"), 1);
    EXPECT_EQ(GameStateFile(g.folder.path).Load().ThemeIdx, 1);
}

// Level select opened over the entry screen or over the score screen: the chosen level's board
// replaces whatever stood under the list, so no screen is left over the board taking its place.
TEST(ScreensFlowTest, ALevelChosenOverTheEntryOrTheScoreScreenLeavesNoScreenUp) {
    const struct {
        const char* over;
        int level, score;  // the record's level, opened and current
        bool winFirst;     // on to the score screen of its first finish
        int chosen;
    } cases[] = {{"PanelEntry", 31, 1200, false, 28}, {"PanelScore", 5, 100, true, 3}};
    for (const auto& c : cases) {
        ScreensGame g(c.level, c.level, c.score);
        g.Seconds(1.5f);
        if (c.winFirst) {
            g.PlayFromEntry();
            CertificatePlayer player(g.Session(), g.Game());
            ASSERT_TRUE(player.WaitForPlay());
            std::ifstream in(std::string(QV_ASSET_DIR) + "/Levels/solutions.json");
            player.PlayLevel(nlohmann::json::parse(in).at("levels").at(c.level - 1));
            for (int i = 0; i < 900; ++i) {
                const Node* b = g.GetScene().FindButton("BTNPLAYNEXTLEVELSCORE");
                if (b && b->ActiveInHierarchy() && b->LocalScale().x >= 1) break;
                g.Session().RunFrames(1);
            }
        }
        ASSERT_EQ(g.Dump().at("screens"), nlohmann::json::array({c.over}));
        g.OpenLevels();
        int pack = 0, pos = 0;
        LevelHelper::SetPackNLevelNo(c.chosen, pack, pos);
        const Node* group = g.Game().Refs().panelLevels->GroupOfPack(pack);
        ASSERT_NE(group, nullptr) << c.over;
        if (group->Require("Buttons").opacity->alpha == 0) {  // not the current pack: opened
            g.Tap(g.Centre(group->Require("Tab/TabTop")));
            g.Seconds(1.0f);
        }
        const int size = LevelHelper::GetLevelsCnt(pack);
        const char* strip = size == 5    ? "StripB"
                            : pos <= 5   ? "StripA"
                            : size == 10 ? "StripC"
                            : pos <= 10  ? "StripB"
                                         : "StripC";
        const std::string face =
            std::string("Buttons/") + strip + "/Btn" + std::to_string((pos - 1) % 5 + 1);
        g.Tap(g.Centre(group->Require(face)));
        WatchUntilPlay(g);
        g.Seconds(1.0f);
        const nlohmann::json d = g.Dump();
        EXPECT_EQ(d.at("screens"), nlohmann::json::array()) << c.over;
        EXPECT_EQ(d.at("level"), c.chosen) << c.over;
        EXPECT_TRUE(d.at("playing").get<bool>()) << c.over;
    }
}

TEST(ScreensFlowTest, TheWalkThroughScriptVisitsEveryScreen) {
    ScreensGame g(31, 31, 1200);
    std::ifstream in(std::string(QV_FIXTURE_DIR) + "/screens-walk.txt");
    std::stringstream text;
    text << in.rdbuf();
    const std::string out = g.folder.path.string() + "/";
    std::istringstream script(std::regex_replace(text.str(), std::regex("dump "), "dump " + out));
    ScriptRunner(g.Session()).Run(script);

    const auto state = [&](const char* name) { return ReadJson(out + name).at("state"); };
    EXPECT_EQ(state("walk-entry.json").at("screens"), nlohmann::json::array({"PanelEntry"}));
    const nlohmann::json levels = state("walk-levels.json");
    EXPECT_EQ(levels.at("screens"), nlohmann::json::array({"PanelLevels"}));
    EXPECT_EQ(levels.at("theme"), 0);
    // Level 17 is in pack 4, the fourth theme: the cover is up as it is built.
    bool cover = false;
    const nlohmann::json switching = ReadJson(out + "walk-switch.json");
    for (const nlohmann::json& n : switching.at("nodes")) cover = cover || n.at("path") == Cover;
    EXPECT_TRUE(cover);
    const nlohmann::json level = state("walk-level.json");
    EXPECT_EQ(level.at("level"), 17);
    EXPECT_EQ(level.at("theme"), 3);
    EXPECT_TRUE(level.at("playing").get<bool>());
    EXPECT_EQ(state("walk-settings.json").at("screens"), nlohmann::json::array({"PanelSettings"}));
    const nlohmann::json back = state("walk-back.json");
    EXPECT_EQ(back.at("screens"), nlohmann::json::array());
    EXPECT_EQ(back.at("level"), 17);
    EXPECT_TRUE(back.at("playing").get<bool>());
}

}  // namespace
}  // namespace qv
