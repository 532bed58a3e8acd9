// The tutorial script as the game reads it: the quote swap, the content faults the reader names,
// the start-up filter by the taught level, and the shipped script checked against the levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HelperScriptText.h"
#include "engine/Resources.h"
#include "engine/scene/Scene.h"
#include "levels/LevelHelper.h"
#include "scene/GameScene.h"
#include "scene/TutorialArt.h"
#include "tutorial/HelperScript.h"

namespace qv {
namespace {

using test::Hint;
using test::Level;
using test::Script;

// Every level a 3 x 3 board, up to level 20.
std::optional<BoardSize> SmallBoards(int lvl) {
    // No board at all is how the checker learns that a level does not exist; the NoSuchLevel case
    // relies on it.
    if (lvl < 1 || lvl > 20) return std::nullopt;
    return BoardSize{3, 3};
}

// The raw string holds a double quote between it and s. The reader swaps both kinds of quote, so
// the delimiters become JSON's own and the inner one an apostrophe.
TEST(HelperScriptTest, SingleQuotesDelimitAndADoubleQuoteInACaptionIsAnApostrophe) {
    const auto script =
        ReadHelperScript(Script({Level(1, {Hint("HAND", 1, 1, 2, "TAP", R"(it"s)")})}));
    ASSERT_TRUE(script);
    ASSERT_EQ(script->Helpers.size(), 1u);
    const JSHelperTypeData& h = script->Helpers[0].HelpData[0];
    EXPECT_EQ(h.HText, "it's");
    EXPECT_EQ(h.Type, "HAND");
    EXPECT_EQ(h.RowS, 1);
    EXPECT_EQ(h.ColS, 2);
    EXPECT_EQ(h.TriggerNext, "TAP");
}

// No text, a word where LvlNo needs a number, JSON cut off halfway, and bytes that are no JSON:
// the reader must return nothing, not throw, and fill in the reason.
TEST(HelperScriptTest, ATextThatIsNoScriptReadsAsNothingWithItsReason) {
    for (const char* bad : {"", "{'Helpers':[{'LvlNo':'one'}]}", "{'Helpers':[", "\x01\xff"}) {
        std::string error;
        EXPECT_FALSE(ReadHelperScript(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

struct FaultCase {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    const char* name;
    std::string script;
    std::string fault;  // the start of the one fault named
};

class HelperScriptFaultTest : public ::testing::TestWithParam<FaultCase> {};

// The entry is the place in the script counted from 1, not the level: in UnknownKind level 4
// stands second and is reported as entry 2.
TEST_P(HelperScriptFaultTest, IsNamedWithItsLevelAndEntry) {
    const auto script = ReadHelperScript(GetParam().script);
    ASSERT_TRUE(script);
    const std::vector<std::string> faults = CheckHelperScript(*script, SmallBoards);
    // One mistake must not set off further reports. Stopping here also keeps the next line from
    // indexing an empty list.
    ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "" : faults[0]);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(faults[0].rfind(GetParam().fault, 0), 0u) << faults[0];
}

// Cells count from 1 on the 3 x 3 board, so row 4 is past the last row and end column 0 is before
// the first. Steps 1 and 3 leave a gap at 2.
INSTANTIATE_TEST_SUITE_P(
    Faults, HelperScriptFaultTest,
    ::testing::Values(
        FaultCase{"UnknownKind",
                  Script({Level(2, {Hint("HAND", 1, 1, 1)}), Level(4, {Hint("POINTER", 1, 1, 1)})}),
                  "level 4, entry 2: hint 1: kind \"POINTER\""},
        FaultCase{"GapInSteps", Script({Level(3, {Hint("HAND", 1, 1, 1), Hint("HAND", 3, 2, 2)})}),
                  "level 3, entry 1: a gap in the step numbers"},
        FaultCase{"TwoEntriesForOneLevel",
                  Script({Level(5, {Hint("HAND", 1, 1, 1)}), Level(5, {Hint("HAND", 1, 2, 2)})}),
                  "level 5, entry 2: a second entry"},
        FaultCase{"CellOffTheBoard", Script({Level(6, {Hint("HAND", 1, 4, 1)})}),
                  "level 6, entry 1: hint 1: cell off the board"},
        FaultCase{"ArrowEndOffTheBoard",
                  Script({Level(7, {Hint("ARROW", 1, 1, 1, "TAP", "", 3, 0)})}),
                  "level 7, entry 1: hint 1: end cell off the board"},
        FaultCase{"NoSuchLevel", Script({Level(21, {Hint("HAND", 1, 1, 1)})}),
                  "level 21, entry 1: no such level"}),
    [](const auto& info) { return std::string(info.param.name); });

// INFO at 0, 0 and BULB at 9, 9 lie off the board and still pass. They also share step 2, so a
// repeated step number is no gap, and the static arrows pass with their end cell left at 0, 0.
TEST(HelperScriptTest, TheBulbAndTheInfoNeedNoCellAndASoundScriptHasNoFault) {
    const auto script = ReadHelperScript(
        Script({Level(1, {Hint("HAND", 1, 3, 3), Hint("INFO", 2, 0, 0), Hint("BULB", 2, 9, 9)}),
                Level(2, {Hint("ARROW", 1, 1, 1, "TAP", "", 3, 3), Hint("ARROWSTATICMASK", 2, 2, 2),
                          Hint("ARROWSTATICNOMASK", 2, 1, 3)})}));
    ASSERT_TRUE(script);
    EXPECT_TRUE(CheckHelperScript(*script, SmallBoards).empty());
}

TEST(HelperScriptTest, TaughtLevelsAreDroppedUnlessTheyOfferABulb) {
    const auto script = ReadHelperScript(
        Script({Level(3, {Hint("HAND", 1, 1, 1)}),
                Level(4, {Hint("HAND", 1, 1, 1), Hint("BULB", 1, 0, 0)}),
                Level(5, {Hint("HAND", 1, 1, 1)}), Level(6, {Hint("HAND", 1, 1, 1)})}));
    ASSERT_TRUE(script);
    // With 5 as the taught level, 3 and 5 itself go, 4 stays with both its hints because of the
    // BULB, and 6 stays as not yet taught.
    const HelperData data = CopyHelperData(*script, 5);
    std::vector<std::string> keys;
    for (const auto& [key, lvl] : data.Helpers) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"LEVEL4", "LEVEL6"}));
    EXPECT_EQ(data.Helpers.at("LEVEL4").HelpData.size(), 2u);
}

// The shipped script: it reads, it breaks no format rule on the shipped levels' boards, and
// every caption fits its box on the narrowest phone as well as on a tablet.
TEST(HelperScriptTest, TheShippedScriptIsSoundAndItsCaptionsFitEveryScreen) {
    const DirectoryResources resources(QV_ASSET_DIR);
    std::string error;
    const auto script = ReadHelperScript(resources.RequireText("Helpers/helpers"), &error);
    ASSERT_TRUE(script) << error;
    ASSERT_FALSE(script->Helpers.empty());
    const LevelHelper levels(resources);
    const auto sizeOf = [&levels](int lvl) -> std::optional<BoardSize> {
        // The range must be tested first: GetLevel wraps above the last level, so an entry for
        // MaxLvl + 1 would otherwise be checked against the board of level 1.
        if (lvl < 1 || lvl > levels.MaxLvl()) return std::nullopt;
        const JSLvlData board = levels.GetLevel(lvl);
        return BoardSize{board.Header(LevelHelper::IdxLDLvlRows),
                         board.Header(LevelHelper::IdxLDLvlCols)};
    };
    for (const std::string& fault : CheckHelperScript(*script, sizeOf)) ADD_FAILURE() << fault;

    for (const auto& [w, h] : {std::pair{1080, 2520}, std::pair{720, 1600}, std::pair{1080, 1920},
                               std::pair{1536, 2048}}) {
        // Each size gets its own scene, with size and canvas set before the art is built. The
        // caption width is read from the built box, so a change to the art is tested too.
        Scene scene;
        scene.SetScreenSize(w, h);
        scene.AddCanvas("HUDRoot");
        const TutorialArtRefs art = BuildTutorialArt(scene);
        const float width = art.helperBoxCaption->Require("Box/TextCaption").LocalRect().w;
        for (const JSHelperLvlData& lvl : script->Helpers)
            for (const JSHelperTypeData& hint : lvl.HelpData)
                EXPECT_TRUE(LayoutCaption(hint.HText, width).fits)
                    << w << "x" << h << ", level " << lvl.LvlNo << ": " << hint.HText;
    }
}

TEST(HelperScriptTest, ACaptionWrapsAtWordsAndGoesSmallerForAThirdAndFourthLine) {
    const float width = 760;  // 23 characters at the big size, 25 at the small one
    struct Case {
        std::string text;
        int lines, fontSize;
        bool fits;
    };
    // The text ending in "neighbours." needs four lines at 23 characters, but at 25 its last line,
    // "slices of its neighbours.", fits exactly and three are enough. The longest text reports its
    // real count of 6 although it does not fit. A single word of 34 letters is neither split nor
    // made smaller: it stays one line at the big size with fits false.
    const Case cases[] = {
        {"", 0, TutorialArt::CaptionFontSize, true},
        {"Tap this tile.", 1, TutorialArt::CaptionFontSize, true},
        {"Tap this tile and watch it fill.", 2, TutorialArt::CaptionFontSize, true},
        {"Tap this tile and watch it fill up with the slices of its neighbours.", 3,
         TutorialArt::CaptionSmallFontSize, true},
        {"Tap this tile and watch it fill up with the slices of its neighbours, then do it "
         "again.",
         4, TutorialArt::CaptionSmallFontSize, true},
        {"Tap this tile and watch it fill up with the slices of its neighbours, then do it "
         "again, and again, until the board is clear.",
         6, TutorialArt::CaptionSmallFontSize, false},
        {"Supercalifragilisticexpialidocious", 1, TutorialArt::CaptionFontSize, false},
    };
    for (const Case& c : cases) {
        const CaptionLayout l = LayoutCaption(c.text, width);
        EXPECT_EQ(l.lines, c.lines) << c.text;
        EXPECT_EQ(l.fontSize, c.fontSize) << c.text;
        EXPECT_EQ(l.fits, c.fits) << c.text;
        // Turning each line break back into a space must give the input again, so a break replaces
        // exactly one space and no word is lost, even in a caption that does not fit.
        std::string joined = l.text;
        for (char& ch : joined)
            if (ch == '\n') ch = ' ';
        EXPECT_EQ(joined, c.text);
    }
}

}  // namespace
}  // namespace qv
