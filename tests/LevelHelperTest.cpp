/*
 * Checks the way from a level number to its record: the number gives a pack and a place, the
 * pack's text is read and parsed, and the record is handed out. Most tests feed LevelHelper from
 * resources held in memory, either whole packs written by WritePack or short texts typed by hand.
 * The generated levels carry their own number in the header, so a wrong pack or place shows up as
 * a wrong number. Faulty texts must end in a LevelDataError that tells the path and the cause.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "levels/LevelHelper.h"

namespace qv {
namespace {

// A 1 x 1 board that names its level in header bytes 0 (low) and 3 (high), so a test can tell
// which level it got.
std::string PackText(int firstLevel, int count, bool singleQuotes = true) {
    JSPackData pack;
    for (int i = 0; i < count; ++i) {
        JSLvlData level;
        const int number = firstLevel + i;
        // A header byte ends at 255, so the number is split: level 500 is stored as 244 low and 1
        // high, and LevelNumber puts together 1 * 256 + 244.
        level.LvlHdr = {static_cast<std::uint8_t>(number % 256), 1, 1,
                        static_cast<std::uint8_t>(number / 256), 5};
        level.LvlDtl.push_back({{1, 1, 0, 1}, {1, 1, 1, 0, 0, 0, 0, 0, 1}});
        pack.Levels.push_back(level);
    }
    std::string text = LevelHelper::WritePack(pack);
    // Swapping all the quotes at once works because the pack's text has them only around its keys.
    if (!singleQuotes) std::replace(text.begin(), text.end(), '\'', '"');
    return text;
}

int LevelNumber(const JSLvlData& level) {
    return level.Header(LevelHelper::IdxLDLvlVer) * 256 + level.Header(LevelHelper::IdxLDLvlNo);
}

// Every pack of the 500 levels, in memory.
MemoryResources AllPacks() {
    MemoryResources res;
    // Pack 37 starts at 496 and is written with its full 15 levels, up to 510. Level 501 is
    // therefore present in the data, and a helper that failed to wrap would return it rather than
    // level 1.
    for (int pack = 1; pack <= 37; ++pack)
        res.Put(LevelHelper::PackPath(pack),
                PackText(LevelHelper::GetPackStart(pack), LevelHelper::GetLevelsCnt(pack)));
    return res;
}

struct PackCase {
    int level, pack, place;
};

TEST(LevelHelperTest, PackAndPlaceOfALevel) {
    // Packs and places count from 1, and the cases sit on the edges where the pack size changes.
    // Level 501 gives place 6 of pack 37, so this step does not wrap; that is left to GetLevel.
    for (const PackCase& c :
         {PackCase{1, 1, 1}, PackCase{5, 1, 5}, PackCase{6, 2, 1}, PackCase{15, 3, 5},
          PackCase{16, 4, 1}, PackCase{45, 6, 10}, PackCase{46, 7, 1}, PackCase{60, 7, 15},
          PackCase{61, 8, 1}, PackCase{500, 37, 5}, PackCase{501, 37, 6}}) {
        // No valid answer is -1, so an output left unset is noticed.
        int pack = -1, place = -1;
        LevelHelper::SetPackNLevelNo(c.level, pack, place);
        EXPECT_EQ(pack, c.pack) << "level " << c.level;
        EXPECT_EQ(place, c.place) << "level " << c.level;
    }
}

TEST(LevelHelperTest, PackArithmetic) {
    struct Row {
        int pack, count, start, coins;
    };
    // Packs 1 to 3 hold 5 levels, 4 to 6 hold 10, and later ones 15. Numbers below 1 are not
    // clamped but follow the rule of the 15-level packs: pack 0 starts at 46 + (0 - 7) * 15 = -59.
    for (const Row& r :
         {Row{1, 5, 1, 25}, Row{2, 5, 6, 25}, Row{3, 5, 11, 25}, Row{4, 10, 16, 50},
          Row{5, 10, 26, 50}, Row{6, 10, 36, 50}, Row{7, 15, 46, 100}, Row{8, 15, 61, 100},
          Row{37, 15, 496, 100}, Row{0, 15, -59, 100}, Row{-1, 15, -74, 100}}) {
        EXPECT_EQ(LevelHelper::GetLevelsCnt(r.pack), r.count) << "pack " << r.pack;
        EXPECT_EQ(LevelHelper::GetPackStart(r.pack), r.start) << "pack " << r.pack;
        EXPECT_EQ(LevelHelper::GetCoinsCnt(r.pack), r.coins) << "pack " << r.pack;
    }
}

TEST(LevelHelperTest, GetLevelWrapsAboveTheLastLevel) {
    const MemoryResources res = AllPacks();
    const LevelHelper helper(res);
    EXPECT_EQ(helper.MaxLvl(), 500);
    struct Row {
        int asked, got;
    };
    // Wrapping has to count from 1: level 1000 gives (1000 - 1) % 500 + 1 = 500, where a plain
    // remainder would give 0.
    for (const Row& r : {Row{1, 1}, Row{16, 16}, Row{500, 500}, Row{501, 1}, Row{1000, 500},
                         Row{1001, 1}, Row{777, 277}}) {
        const JSLvlData level = helper.GetLevel(r.asked);
        EXPECT_EQ(LevelNumber(level), r.got) << "asked " << r.asked;
    }
}

TEST(LevelHelperTest, EveryCallHandsOutAFreshRecord) {
    const MemoryResources res = AllPacks();
    const LevelHelper helper(res);
    JSLvlData first = helper.GetLevel(7);
    // Both the cell bytes and the header are changed, so a record sharing either with the helper
    // would show it in the second read.
    first.LvlDtl[0].HID[LevelHelper::IdxHISliceMask] = 0;
    first.LvlHdr[LevelHelper::IdxLDLvlMerges] = 0;
    const JSLvlData second = helper.GetLevel(7);
    EXPECT_EQ(second.LvlDtl[0].HID[LevelHelper::IdxHISliceMask], 1);
    EXPECT_EQ(second.Header(LevelHelper::IdxLDLvlMerges), 5);
    EXPECT_EQ(second.LvlDtl[0].HOGO, nullptr);
}

TEST(LevelHelperTest, ShortHeaderReadsToolGiftsAsZero) {
    const MemoryResources res = AllPacks();
    const JSLvlData level = LevelHelper(res).GetLevel(3);
    // The stored header ends before the tool counts, and reading past its end must give 0 and not
    // fail.
    ASSERT_EQ(level.LvlHdr.size(), 5u);
    EXPECT_EQ(level.Header(LevelHelper::IdxLDLvlRevealCnt), 0);
    EXPECT_EQ(level.Header(LevelHelper::IdxLDLvlRotateCnt), 0);
    EXPECT_EQ(level.Header(LevelHelper::IdxLDLvlPaintCnt), 0);
}

TEST(LevelHelperTest, SingleAndDoubleQuotesReadTheSame) {
    const JSPackData single = LevelHelper::ParsePack(PackText(46, 15, true), "a");
    const JSPackData dbl = LevelHelper::ParsePack(PackText(46, 15, false), "b");
    // Both sizes are settled before the loop indexes the two lists together.
    ASSERT_EQ(single.Levels.size(), 15u);
    ASSERT_EQ(dbl.Levels.size(), 15u);
    for (std::size_t i = 0; i < single.Levels.size(); ++i)
        EXPECT_TRUE(SameBytes(single.Levels[i], dbl.Levels[i]));
    // Writing and reading again keeps every byte.
    const JSPackData again = LevelHelper::ParsePack(LevelHelper::WritePack(single), "c");
    for (std::size_t i = 0; i < single.Levels.size(); ++i)
        EXPECT_TRUE(SameBytes(single.Levels[i], again.Levels[i]));
}

TEST(LevelHelperTest, BrokenPacksAreReportedWithTheirPath) {
    const std::string cell = "{'HOD':[1,1,0,1],'HID':[1,1,1,0,0,0,0,0,1]}";
    // Each text is paired with a piece its error message must contain. A header of the wrong type
    // is reported as missing, just like an absent one. The texts with 1.5 and -1 have no cells
    // either, yet the bad number is what gets named, so values are judged before cells are
    // counted.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{'Levels':[", "not valid JSON"},
        {"[]", "not an object"},
        {"{'Levels':{}}", "'Levels'"},
        {"{'Levels':[{'LvlHdr':[1,1,1,1,5]}]}", "'LvlDtl'"},
        {"{'Levels':[{'LvlHdr':[1,1,1,1,300],'LvlDtl':[" + cell + "]}]}", "300"},
        {"{'Levels':[{'LvlHdr':[1,1,1,1,5],'LvlDtl':[{'HOD':[1,1,0,1]}]}]}", "'HID'"},
        {"{'Levels':[{'LvlHdr':[1,1,1,1],'LvlDtl':[" + cell + "]}]}", "header has 4 bytes"},
        {"{'Levels':[{'LvlHdr':[1,2,1,1,5],'LvlDtl':[" + cell + "]}]}", "needs 2"},
        {"{'Levels':[{'LvlHdr':[1,1,1,1,5],'LvlDtl':[{'HOD':[1,1,0,1],'HID':[1,64,1,0,0,0,0,0,1]}]}"
         "]}",
         "slice mask 64"},
        {"{'Levels':[{'LvlHdr':[1,1,1,1,5],'LvlDtl':[{'HOD':[1,1,0,1],'HID':[1,1]}]}]}",
         "inner bytes"},
        {"{'Levels':[]}", "holds 0 levels"},
        {"{'Levels':[7]}", "level 1 is not an object"},
        {"{'Levels':[{'LvlHdr':[1,1,1,1,5],'LvlDtl':['x']}]}", "cell 0 is not an object"},
        {"{'Levels':[{'LvlHdr':[1,1,1,1,1.5],'LvlDtl':[]}]}", "1.5"},
        {"{'Levels':[{'LvlHdr':[1,1,1,1,-1],'LvlDtl':[]}]}", "-1"},
        {"{'Levels':[{'LvlHdr':5,'LvlDtl':[]}]}", "'LvlHdr' is missing"},
    };
    for (const auto& [text, needle] : cases) {
        MemoryResources res;
        res.Put("Levels/levelsp1s1", text);
        // Building the helper and reading the level both stand inside the try, so either may raise
        // the error. An exception of another type is not caught here and fails the test.
        try {
            LevelHelper(res).GetLevel(1);
            ADD_FAILURE() << "no error for " << text;
        } catch (const LevelDataError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("Levels/levelsp1s1"), std::string::npos) << message;
            EXPECT_NE(message.find(needle), std::string::npos) << message;
        }
    }
    MemoryResources empty;
    // A pack that is not there at all gives the same error type as a broken one.
    EXPECT_THROW(LevelHelper(empty).GetLevel(46), LevelDataError);
}

TEST(LevelHelperTest, KeysItDoesNotKnowAreSkipped) {
    MemoryResources res;
    // Unknown keys stand in the pack, the level and the cell, some with nested values that must be
    // skipped whole. HID also comes before HOD, so key order must not matter.
    res.Put("Levels/levelsp1s1",
            "{'Name':{'a':[1,{'b':2}]},'Levels':[{'Note':'x','LvlHdr':[9,1,1,1,5],'LvlDtl':"
            "[{'HID':[1,1,1,0,0,0,0,0,1],'Extra':[[3]],'HOD':[1,1,0,1]}]}]}");
    const JSLvlData level = LevelHelper(res).GetLevel(1);
    // Level 1 was asked for and the header says 9: the stored number is passed on without being
    // compared.
    EXPECT_EQ(level.Header(LevelHelper::IdxLDLvlNo), 9);
    EXPECT_EQ(level.LvlDtl[0].HOD, (ByteArray{1, 1, 0, 1}));
}

TEST(LevelHelperTest, UnfilledCellsMayCarryShortInnerBytes) {
    MemoryResources res;
    res.Put(
        "Levels/levelsp1s1",
        "{'Levels':[{'LvlHdr':[1,1,2,1,5],'LvlDtl':[{'HOD':[1,1,0,1],'HID':[1,1,1,0,0,0,0,0,1]},"
        "{'HOD':[1,2,0,0],'HID':[]}]}]}");
    // The second cell has fill 0 and no inner bytes, so reading its mask gives 0. On a filled
    // cell, inner bytes that are too short are refused, as the broken packs show.
    EXPECT_EQ(LevelHelper(res).GetLevel(1).LvlDtl[1].Inner(LevelHelper::IdxHISliceMask), 0);
    // Nothing looks at the inner bytes of a cell off the board, whatever they hold.
    res.Put(
        "Levels/levelsp1s1",
        "{'Levels':[{'LvlHdr':[1,1,2,1,5],'LvlDtl':[{'HOD':[1,1,0,1],'HID':[1,1,1,0,0,0,0,0,1]},"
        "{'HOD':[1,2,0,0],'HID':[0,200]}]}]}");
    // A mask of 200 passes here only because the cell is unfilled; on a filled cell even 64 is
    // refused.
    EXPECT_NO_THROW(LevelHelper(res).GetLevel(1));
}

}  // namespace
}  // namespace qv
