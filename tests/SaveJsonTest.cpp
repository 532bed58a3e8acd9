/*
 * Checks the JSON form of the saved records: the keys and their order, the round trip, and the
 * refusal of input that doesn't match exactly. The game record tests start from Sample(), turn it
 * into JSON with SaveToJson, alter the tree where needed and read it with GameStateFromJson.
 * SaveFromJson instead works out from the JSON which record it holds.
 */
#include <gtest/gtest.h>

#include <string>

#include "state/SaveJson.h"

namespace qv {
namespace {

using Json = nlohmann::ordered_json;

// The current header ends in 6 and the bottom snapshot's in 7, so a reversed undo stack shows up.
// The second cell has no HID bytes, which takes an empty array through the round trip.
GameStateData Sample() {
    GameStateData d;
    d.Coins = 77;
    d.AdsConsent = EnumAdsConsent::Personalised;
    d.PrevDGClaimDateTime = {638000000000000001, DateTime::KindUtc};
    d.CurrLevelData = {{3, 1, 2, 1, 6},
                       {{{1, 1, 0, 1}, {1, 1, 1, 0, 0, 0, 0, 0, 1}}, {{1, 2, 0, 0}, {}}}};
    d.UndoStack = std::vector<JSLvlData>{{{3, 1, 1, 1, 7}, {}}, d.CurrLevelData};
    return d;
}

TEST(SaveJsonTest, KeysAreTheStoredMemberNamesInStreamOrder) {
    // Json is ordered_json, which keeps insertion order; the plain json type sorts its keys, and
    // the positions checked below would say nothing about the stream.
    Json json = SaveToJson(Sample());
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    // Stops the test on a wrong count, since keys[28] below would otherwise read past the end of a
    // short list.
    ASSERT_EQ(keys.size(), 34u);
    EXPECT_EQ(keys.front(), "_Coins");
    EXPECT_EQ(keys[28], "_CurrLvlData");
    EXPECT_EQ(keys.back(), "_RatingDownCntr");
    EXPECT_EQ(json["_AdsConsent"], 1);
    EXPECT_EQ(json["_PrevDGClaimDateTime"].dump(), R"({"ticks":638000000000000001,"kind":1})");
    EXPECT_EQ(json["_CurrLvlData"]["LvlDtl"][0].dump(),
              R"({"HOD":[1,1,0,1],"HID":[1,1,1,0,0,0,0,0,1]})");
    EXPECT_EQ(json["_UndoStack"][0]["LvlHdr"][4], 7);  // bottom first
    EXPECT_EQ(SaveToJson(GamePrefsData{}).dump(),
              R"({"_MusicON":true,"_SoundON":true,"_SyncON":false})");
}

TEST(SaveJsonTest, ReadsBackWhatItWrites) {
    GameStateData d = Sample();
    EXPECT_EQ(SaveToJson(GameStateFromJson(SaveToJson(d))), SaveToJson(d));
    d.UndoStack.reset();
    Json withoutStack = SaveToJson(d);
    // A missing stack is written as null and comes back missing, so it stays distinct from a stack
    // with no snapshots.
    EXPECT_TRUE(withoutStack["_UndoStack"].is_null());
    EXPECT_FALSE(GameStateFromJson(withoutStack).UndoStack);
    EXPECT_TRUE(std::holds_alternative<GamePrefsData>(
        SaveFromJson(SaveToJson(GamePrefsData{false, false, true}))));
    EXPECT_TRUE(std::holds_alternative<GameStateData>(SaveFromJson(withoutStack)));
}

TEST(SaveJsonTest, NullArraysReadAsEmpty) {
    Json json = SaveToJson(Sample());
    json["_CurrLvlData"]["LvlDtl"][0]["HID"] = nullptr;
    // The null snapshot becomes a board without cells but keeps its place in the stack; at(1)
    // would throw if it were dropped.
    json["_UndoStack"][1] = nullptr;
    GameStateData d = GameStateFromJson(json);
    EXPECT_TRUE(d.CurrLevelData.LvlDtl[0].HID.empty());
    EXPECT_TRUE(d.UndoStack->at(1).LvlDtl.empty());
}

// Damages one value of a good record per case and expects a message with the path to it. Two
// integer cases sit at limits: 2147483648 is one past the largest 32-bit int, and
// 18446744073709551615 is the largest unsigned 64-bit value, which would turn into -1 if it were
// read as signed before the range check.
TEST(SaveJsonTest, StrictChecksNameTheKeyAtFault) {
    struct Case {
        const char* name;
        void (*apply)(Json&);
        // Only a part of the expected text, so some cases leave out the range that follows.
        const char* message;
    };
    for (const Case& c : {
             Case{"missing key", [](Json& j) { j.erase("_Score"); },
                  "the record: missing key _Score"},
             Case{"unknown key", [](Json& j) { j["_Gold"] = 1; }, "the record: unknown key _Gold"},
             Case{"text for an int", [](Json& j) { j["_Coins"] = "500"; },
                  "_Coins: \"500\" is not an integer"},
             Case{"fraction for an int", [](Json& j) { j["_Coins"] = 1.5; },
                  "_Coins: 1.5 is not an integer"},
             Case{"int beyond 32 bits", [](Json& j) { j["_Merges"] = 2147483648LL; },
                  "_Merges: 2147483648 is out of range"},
             Case{"huge unsigned", [](Json& j) { j["_Merges"] = 18446744073709551615ULL; },
                  "_Merges: 18446744073709551615 is out of range"},
             Case{"number for a bool", [](Json& j) { j["_IsReplay"] = 1; },
                  "_IsReplay: 1 is not true or false"},
             Case{"byte out of range",
                  [](Json& j) { j["_CurrLvlData"]["LvlDtl"][0]["HID"][2] = 256; },
                  "_CurrLvlData.LvlDtl[0].HID[2]: 256 is out of range (0 to 255)"},
             Case{"negative byte", [](Json& j) { j["_UndoStack"][0]["LvlHdr"][1] = -1; },
                  "_UndoStack[0].LvlHdr[1]: -1 is out of range"},
             Case{"cell without HOD", [](Json& j) { j["_CurrLvlData"]["LvlDtl"][1].erase("HOD"); },
                  "_CurrLvlData.LvlDtl[1]: missing key HOD"},
             Case{"cells not a list", [](Json& j) { j["_CurrLvlData"]["LvlDtl"] = 3; },
                  "_CurrLvlData.LvlDtl: not an array"},
             Case{"date kind 4", [](Json& j) { j["_PrevDGClaimDateTime"]["kind"] = 4; },
                  "_PrevDGClaimDateTime.kind: 4 is out of range (0 to 3)"},
             Case{"negative ticks", [](Json& j) { j["_PrevDGClaimDateTime"]["ticks"] = -1; },
                  "_PrevDGClaimDateTime.ticks: -1 is out of range"},
             Case{"date as a number", [](Json& j) { j["_PrevDGClaimDateTime"] = 0; },
                  "_PrevDGClaimDateTime: not an object"},
             Case{"stack as an object", [](Json& j) { j["_UndoStack"] = Json::object(); },
                  "_UndoStack: neither an array nor null"},
         }) {
        // A fresh record each time keeps one case's damage out of the next.
        Json json = SaveToJson(Sample());
        c.apply(json);
        try {
            GameStateFromJson(json);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const SaveJsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.name << ": \"" << e.what() << "\"";
        }
    }
    EXPECT_THROW(SaveFromJson(Json::parse(R"({"coins": 5})")), SaveJsonError);
    EXPECT_THROW(SaveFromJson(Json::array()), SaveJsonError);
    // The preferences are read just as strictly: _SyncON is absent here.
    EXPECT_THROW(PrefsFromJson(Json::parse(R"({"_MusicON": true, "_SoundON": true})")),
                 SaveJsonError);
}

}  // namespace
}  // namespace qv
