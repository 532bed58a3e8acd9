// Every text of the HUD and the screens reads at 4.5:1 against what is drawn behind it with
// capitals at least 2 mm tall, every button takes a 9 mm thumb, and the score screen's parts
// never run into each other, on a 6.1-inch phone of every supported shape and the tablet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Certificates.h"
#include "ScreenMeasure.h"
#include "ScreensGame.h"
#include "app/CertificatePlayer.h"
#include "scene/BoardArt.h"

namespace qv {
namespace {

using test::ScreenMeasure;
using test::ScreensGame;
using test::ScreenShape;

constexpr double MinContrast = 4.5;
constexpr double MinCapMm = 2.0;
constexpr double MinHitMm = 9.0;

/// The least of each measure over every screen walked, kept in the test's XML report
/// (--gtest_output=xml) as the figures behind the bars.
struct Least {
    double contrast = 1e9, capMm = 1e9, hitMm = 1e9;
    void Record() const {
        ::testing::Test::RecordProperty("least_contrast", std::to_string(contrast));
        ::testing::Test::RecordProperty("least_cap_mm", std::to_string(capMm));
        ::testing::Test::RecordProperty("least_hit_mm", std::to_string(hitMm));
    }
};
Least least;

class ReadableScreensTest : public ::testing::TestWithParam<ScreenShape> {
  protected:
    void SetUp() override { least = {}; }
    void TearDown() override { least.Record(); }

    /// What on the screen now falls short, one line per text or button.
    static std::vector<std::string> Shortfalls(ScreensGame& g, const char* screen,
                                               std::vector<const char*> roots) {
        std::vector<const Node*> nodes;
        for (const char* r : roots) nodes.push_back(&g.Find(r));
        ScreenMeasure m(g.Session());
        std::vector<std::string> out;
        auto say = [&](const std::string& what, const std::string& path, double v) {
            std::ostringstream s;
            s << screen << ": " << what << " " << v << " at " << path;
            out.push_back(s.str());
        };
        for (const test::TextReading& t : m.ReadTexts(nodes)) {
            if (t.solidPixels == 0) continue;  // clipped away by a mask: not on screen
            // The game's name is its logotype, drawn as art over its own shadow; a logotype
            // has no contrast to keep.
            if (t.path.find("/GameName/") != std::string::npos) continue;
            least.contrast = std::min(least.contrast, t.contrast);
            least.capMm = std::min(least.capMm, t.capMm);
            if (t.contrast < MinContrast) say("contrast of \"" + t.text + "\"", t.path, t.contrast);
            if (t.capMm < MinCapMm) say("cap height mm of \"" + t.text + "\"", t.path, t.capMm);
        }
        for (Node* b : m.Buttons(nodes)) {
            if (m.Covered(*b)) continue;  // under another button, as the levels one under back
            const double mm = m.HitMm(*b);
            least.hitMm = std::min(least.hitMm, mm);
            if (mm < MinHitMm) say("hit mm of " + b->tag, b->Path(), mm);
        }
        return out;
    }

    /// Level select finds its tabs and level buttons by their rectangles: a tab is its top
    /// face, a level button a fifth of its strip.
    static std::vector<std::string> LevelSelectShortfalls(ScreensGame& g) {
        ScreenMeasure m(g.Session());
        std::vector<std::string> out;
        auto say = [&](const Node& n, double mm) {
            least.hitMm = std::min(least.hitMm, mm);
            if (mm < MinHitMm)
                out.push_back("levels: hit mm " + std::to_string(mm) + " at " + n.Path());
        };
        const Scene& s = g.GetScene();
        for (const auto& group : g.Find("HUDRoot/PanelLevels/LevelsScroll/LevelsRoot").Children()) {
            if (!group->ActiveInHierarchy() || !group->Find("Tab/TabTop")) continue;
            const Node& tab = group->Require("Tab/TabTop");
            const Rect t = s.ScreenRect(tab);
            say(tab, std::min(t.w, t.h) / m.PixelsPerMm());
            const Node& buttons = group->Require("Buttons");
            if (test::SeenAlpha(buttons) < 0.5f) continue;
            for (const char* strip : {"StripA", "StripB", "StripC"}) {
                const Node& n = buttons.Require(strip);
                if (!n.ActiveInHierarchy()) continue;
                const Rect r = s.ScreenRect(n);
                say(n, std::min(r.w / 5, r.h) / m.PixelsPerMm());
            }
        }
        return out;
    }

    /// A first solve of a pack's last level opens the gift and flies its coins; a replay
    /// brings the score and the button at once, while the last merge's praise may still be up.
    static void CheckScoreScreen(bool replay);
};

std::string Lines(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// One level of a pack in each colour theme, clear of the level gifts: the entry screen, the HUD
// on its board (level 36 brings the rotate tool's balloon, 48 and 62 every tool), level select
// and settings.
TEST_P(ReadableScreensTest, TheEntryScreenTheHudLevelSelectAndSettingsReadAndTakeAThumb) {
    for (const int level : {27, 36, 48, 62}) {
        ScreensGame g(level, level, 1200, GetParam().width, GetParam().height);
        std::vector<std::string> all;
        auto add = [&](std::vector<std::string> more) {
            all.insert(all.end(), more.begin(), more.end());
        };
        g.Seconds(1.5f);
        add(Shortfalls(g, "entry", {"HUDRoot/PanelEntry", "HUDRoot/HUDButtons/HUDBtnsSK"}));
        g.PlayFromEntry();
        g.Seconds(1.0f);
        add(Shortfalls(g, "hud", {"HUDRoot/HUDButtons"}));
        // The top bar's row: the coin counter's pill and the level's plate stay apart.
        const std::string bar = "HUDRoot/HUDButtons/";
        if (test::Overlap(
                test::ScreenOutline(g.GetScene(), g.Find(bar + "HUDBtnsSK/CoinBar/CoinGroupShade")),
                test::ScreenOutline(g.GetScene(), g.Find(bar + "HUDOthers/NonToolRoot/TextShade"))))
            all.push_back("hud: the coin counter meets the level plate");
        if (level >= 46) {  // the rotate and paint choices, each tool's strip opened in turn
            const std::string tools = "HUDRoot/HUDButtons/HUDOthers/ToolRoot/";
            for (const auto& [tag, panel] :
                 {std::pair{"BTNTOOLROTATE", "RotateRootGO/ToolRotateRoot/MainPanel"},
                  std::pair{"BTNTOOLPAINT", "PaintRootGO/ToolPaintRoot/MainPanel"}}) {
                g.Game().OnButtonClick(tag);
                g.Seconds(0.6f);
                add(Shortfalls(g, tag, {(tools + panel).c_str()}));
                g.Game().OnButtonClick(tag);
                g.Seconds(0.6f);
            }
        }
        g.OpenLevels();
        add(Shortfalls(
            g, "levels",
            {"HUDRoot/PanelLevels", "HUDRoot/HUDButtons/HUDBtnsSK", "HUDRoot/HUDButtons/HUDBack"}));
        add(LevelSelectShortfalls(g));
        g.Game().OnButtonClick("BTNBACK");
        g.Seconds(1.5f);
        g.Game().OnButtonClick("BTNSETTINGS");
        g.Seconds(1.0f);
        add(Shortfalls(g, "settings", {"HUDRoot/PanelSettings"}));
        EXPECT_TRUE(all.empty()) << GetParam().name << ", level " << level << "\n" << Lines(all);
    }
}

// The screens that open over the board, each reached as a player reaches it: the day's gift
// before and after a box is opened, the two offers, the consent and rating prompts, the tool
// caption, the tutorial's caption, and the bulb hint with its price and with its caption.
TEST_P(ReadableScreensTest, TheScreensOverTheBoardReadAndTakeAThumb) {
    using Adjust = std::function<void(GameStateData&)>;
    const Adjust giftDue = [](GameStateData& d) {
        d.PrevDGClaimDateTime = DateTime::FromCivil({2025, 12, 31, 9, 0, 0}, DateTime::KindLocal);
    };
    const Adjust unanswered = [](GameStateData& d) { d.AdsConsent = EnumAdsConsent::Unknown; };
    const Adjust ratingDue = [](GameStateData& d) { d.RatingDownCntr = 0; };
    const auto none = [](ScreensGame&) {};
    struct Modal {
        const char* name;
        int level, score;
        Adjust adjust;
        std::function<void(ScreensGame&)> open;
        std::vector<const char*> roots;
    };
    const Modal modals[] = {
        {"gift", 27, 1200, giftDue, none, {"HUDRoot/PanelDailyGift"}},
        {"opened gift",
         27,
         1200,
         giftDue,
         [](ScreensGame& g) {
             for (const char* tag : {"GIFTBOX", "GIFTBOX1"})
                 if (const Node* box = g.GetScene().FindButton(tag);
                     box && box->ActiveInHierarchy())
                     g.Tap(g.Centre(*box));
             g.Seconds(3.0f);
         },
         {"HUDRoot/PanelDailyGift"}},
        {"consent", 10, 1200, unanswered, none, {"HUDRoot/PanelGDPR"}},
        {"rating", 5, 1200, ratingDue, none, {"HUDRoot/PanelRating"}},
        {"out of coins",
         48,
         1200,
         {},
         [](ScreensGame& g) {
             g.Game().Refs().gameState->Data().Coins = 0;
             g.Game().OnButtonClick("BTNTOOLPAINT");
         },
         {"HUDRoot/PanelOutOfCoins"}},
        {"out of merges",
         27,
         1200,
         {},
         [](ScreensGame& g) {
             g.Game().Refs().gameState->Data().Merges = 0;
             CertificatePlayer(g.Session(), g.Game())
                 .PlayMove(test::Certificate(27).at("moves").at(0));
         },
         {"HUDRoot/PanelOutOfMerges"}},
        {"tool caption",
         48,
         1200,
         {},
         [](ScreensGame& g) {
             g.Game().OnButtonClick("BTNTOOLPAINT");
             g.Seconds(0.6f);
             g.Game().OnButtonClick("BTNTOOLPAINT1");
         },
         {"HUDRoot/PanelTool"}},
        {"tutorial", 1, 0, {}, none, {"HUDRoot/TutorialRoot"}},
        {"locked bulb",
         9,
         1200,
         {},
         [](ScreensGame& g) { g.Seconds(21.0f); },
         {"HUDRoot/TutorialRoot/HelperBulb"}},
        {"bulb caption",
         9,
         1200,
         {},
         [](ScreensGame& g) {
             g.Seconds(21.0f);
             g.Game().OnButtonClick("BTNBULB");
         },
         {"HUDRoot/TutorialRoot/HelperBoxCaption"}},
    };
    for (const Modal& modal : modals) {
        SCOPED_TRACE(modal.name);
        ScreensGame g(modal.level, modal.level, modal.score, GetParam().width, GetParam().height,
                      modal.adjust);
        if (modal.score > 0) g.PlayFromEntry();
        g.Seconds(2.5f);
        modal.open(g);
        g.Seconds(1.0f);
        bool open = true;
        for (const char* root : modal.roots) open = open && g.Find(root).ActiveInHierarchy();
        EXPECT_TRUE(open) << GetParam().name;
        if (!open) continue;
        const auto shortfalls = Shortfalls(g, modal.name, modal.roots);
        EXPECT_TRUE(shortfalls.empty()) << GetParam().name << "\n" << Lines(shortfalls);
    }
}

TEST_P(ReadableScreensTest, TheScoreScreenOfAPacksLastLevelKeepsItsPartsApart) {
    for (const bool replay : {false, true}) {
        SCOPED_TRACE(replay ? "replay" : "first solve");
        CheckScoreScreen(replay);
    }
}

void ReadableScreensTest::CheckScoreScreen(bool replay) {
    ScreensGame g(5, replay ? 6 : 5, 100, GetParam().width, GetParam().height);
    g.PlayFromEntry();
    CertificatePlayer player(g.Session(), g.Game());
    if (replay) {  // the entry screen goes on to the opened level; level select comes back
        ASSERT_TRUE(player.WaitForPlay());
        g.Game().OnLevelSelect(5);
    }
    ASSERT_TRUE(player.WaitForPlay());
    player.PlayLevel(test::Certificate(5));

    const Scene& s = g.GetScene();
    const std::string p = "HUDRoot/PanelScore/PanelRoot/";
    struct Part {
        const char* name;
        const Node& node;
        bool hexagon;
    };
    const Part hexagon{"hexagon", g.Find(p + "ScoreGroup/HexRootAnim/HexRoot"), true};
    const Part parts[] = {
        hexagon,
        {"levels text", g.Find(p + "ProgressRoot/TextLevels"), false},
        {"bar", g.Find(p + "ProgressRoot/ProgressBarRoot"), false},
        {"gift box", g.Find(p + "ProgressRoot/GiftBoxRoot/Box"), false},
        {"next button", g.Find(p + "BtnPlayNextLevel"), false},
        {"top bar", g.Find("HUDRoot/ImgTopRef"), false},
        {"bottom bar", g.Find("HUDRoot/ImgBottomRef"), false},
        {"praise ribbon", g.Find("HUDRoot/FeedbackRibbon"), false},
    };
    // Coins only fly over the hexagon's side of the screen; they leave the box and land in
    // the top bar.
    const Part coins[] = {
        {"gift coins", g.Find(p + "ProgressRoot/GiftBoxRoot/CoinGroup"), false},
        {"merge coin", g.Find("HUDRoot/HUDButtons/CoinMergeGift"), false},
    };
    auto seen = [](const Node& n) { return n.ActiveInHierarchy() && test::SeenAlpha(n) > 0.02f; };
    std::vector<std::string> meets;
    auto check = [&](const Part& a, const Part& b) {
        if (!seen(a.node) || !seen(b.node)) return;
        if (test::Overlap(test::ScreenOutline(s, a.node, a.hexagon),
                          test::ScreenOutline(s, b.node, b.hexagon)))
            meets.push_back(std::string(a.name) + " meets " + b.name);
    };
    const Node& panel = g.Find("HUDRoot/PanelScore");
    bool shown = false;
    for (int frame = 0; frame < 20 * 60; ++frame) {
        g.Session().RunFrames(1);
        if (!seen(panel)) continue;
        shown = true;
        for (std::size_t i = 0; i < std::size(parts); ++i)
            for (std::size_t j = i + 1; j < std::size(parts); ++j) check(parts[i], parts[j]);
        for (const Part& c : coins) check(c, hexagon);
        const Node& btn = g.Find(p + "BtnPlayNextLevel");
        if (btn.ActiveInHierarchy() && btn.LocalScale().x >= 1 && !seen(coins[0].node)) break;
    }
    ASSERT_TRUE(shown);
    std::sort(meets.begin(), meets.end());
    meets.erase(std::unique(meets.begin(), meets.end()), meets.end());
    EXPECT_TRUE(meets.empty()) << GetParam().name << "\n" << Lines(meets);
    const auto shortfalls =
        Shortfalls(g, "score", {"HUDRoot/PanelScore", "HUDRoot/HUDButtons/HUDBtnsSK"});
    EXPECT_TRUE(shortfalls.empty()) << GetParam().name << "\n" << Lines(shortfalls);
}

// A paint swatch is a whole tile of its colour; its marks are drawn no smaller on screen than
// those on the smallest tiles any level has (level 298's seven columns), so a colour is told by
// its mark as surely there as on the board.
TEST_P(ReadableScreensTest, PaintSwatchMarksAreNoSmallerThanTheBoards) {
    ScreensGame g(298, 298, 1200, GetParam().width, GetParam().height);
    g.PlayFromEntry();
    g.Game().OnButtonClick("BTNTOOLPAINT");
    g.Seconds(0.6f);
    // Every mark of a code is the same shape at scale 1: its drawn size is its screen scale.
    const auto scale = [&](const Node& mark) {
        const Affine a = g.GetScene().ScreenMatrix(mark);
        return std::sqrt(std::abs(a.m[0][0] * a.m[1][1] - a.m[0][1] * a.m[1][0]));
    };
    float board = 0;
    std::vector<const Node*> walk{&g.Find("GameRoot")};
    for (std::size_t i = 0; i < walk.size(); ++i) {
        for (int code : {1, 2, 4})
            if (walk[i]->Name() == BoardArt::MarkName(code) && walk[i]->ActiveInHierarchy())
                board = std::max(board, scale(*walk[i]));
        for (const auto& c : walk[i]->Children()) walk.push_back(c.get());
    }
    ASSERT_GT(board, 0);
    const std::string swatches =
        "HUDRoot/HUDButtons/HUDOthers/ToolRoot/PaintRootGO/ToolPaintRoot/MainPanel/ChildPanel/";
    for (int i = 1; i <= 3; ++i) {
        const Node& marks = g.Find(swatches + "BtnPaint" + std::to_string(i) + "/Icon/Tile/Marks");
        ASSERT_TRUE(marks.ActiveInHierarchy());
        for (const auto& mark : marks.Children())
            EXPECT_GE(scale(*mark), board) << GetParam().name << ", swatch " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ReadableScreensTest, ::testing::ValuesIn(test::SupportedShapes),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == '.') c = '_';
                             return n;
                         });

}  // namespace
}  // namespace qv
