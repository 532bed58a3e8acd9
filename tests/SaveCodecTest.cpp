/*
 * Checks the codec that turns save records into .NET binary serialization streams and back.
 * Streams from Mono are held against JSON descriptions and against the codec's own bytes, while
 * Sample and Board build records for round trips. Edit opens an encoded sample as an object model,
 * so a test can change one thing and write it out again for the decoder to accept or refuse. The
 * last tests set the direct reader against the general one, which goes through the document model.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/nrbf/DocumentWriter.h"
#include "engine/nrbf/Reader.h"
#include "levels/LevelHelper.h"
#include "state/DirectStateReader.h"
#include "state/SaveCodec.h"
#include "state/SaveJson.h"

namespace qv {
namespace {

using ByteVector = std::vector<std::uint8_t>;
using nlohmann::json;

std::string FixturePath(const std::string& name) {
    return std::string(QV_FIXTURE_DIR) + "/nrbf/" + name;
}

// A missing file gives an empty vector, which the decoder refuses, so a wrong name shows up as an
// error.
ByteVector Fixture(const std::string& name) {
    std::ifstream in(FixturePath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Parsing throws on a missing or empty file, so a lost description cannot pass as an empty one.
json FixtureJson(const std::string& name) {
    std::ifstream in(FixturePath(name));
    return json::parse(in);
}

// The common form in which records are compared. Plain json keeps its keys sorted, so the order of
// members plays no part, and a failed check prints both sides readably.
json JsonOf(const SaveRecord& record) {
    return json(SaveToJson(record));
}

// Builds a board whose bytes depend on the seed and the position, so swapped cells or snapshots
// show. The casts wrap at 256, so seeds that are 256 apart give the same board.
JSLvlData Board(int seed, int rows, int cols) {
    JSLvlData board;
    board.LvlHdr = {static_cast<std::uint8_t>(seed), static_cast<std::uint8_t>(rows),
                    static_cast<std::uint8_t>(cols), 1, 5};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // For seed 1, row 1, column 2 the base is 31 + 7 + 6 = 44, so the cell's bytes run
            // from 44 for b(0) to 55 for b(11), apart from the fixed 1.
            auto b = [&](int k) {
                return static_cast<std::uint8_t>(seed * 31 + r * 7 + c * 3 + k);
            };
            board.LvlDtl.push_back(
                {{b(0), b(1), b(2), 1}, {b(3), b(4), b(5), b(6), b(7), b(8), b(9), b(10), b(11)}});
        }
    return board;
}

// Every member different from its first-start value and from every other member.
GameStateData Sample() {
    GameStateData d;
    int next = 1;
    // The type of each member picks its branch at compile time. Members that are neither int nor
    // bool pass through untouched and are set by hand below.
    ForEachSavedMember(d, [&](std::string_view, auto& member) {
        using T = std::remove_reference_t<decltype(member)>;
        // One counter serves both kinds: an int reached first gets 1037, one reached second gets
        // 1074, and a bool is true where the counter is even.
        if constexpr (std::is_same_v<T, int>) member = 1000 + 37 * next++;
        if constexpr (std::is_same_v<T, bool>) member = next++ % 2 == 0;
    });
    // Set after the loop, which would otherwise overwrite them. A negative number and the smallest
    // int check the sign and the full width.
    d.RatingAttempts = -999;
    d.Score = std::numeric_limits<int>::min();
    d.AdsConsent = EnumAdsConsent::NonPersonalised;
    // Too large and too finely set for a double, which near this size holds only multiples of 128,
    // so a detour through floating point would show.
    d.PrevDGClaimDateTime = {637000000000000123, DateTime::KindLocal};
    d.CurrLevelData = Board(1, 2, 3);
    // Other tests count on this shape: three snapshots, the middle one with a header but no cells.
    d.UndoStack =
        std::vector<JSLvlData>{Board(2, 2, 3), JSLvlData{{9, 0, 0, 1, 7}, {}}, Board(3, 1, 1)};
    return d;
}

TEST(SaveCodecTest, ReadsMonoStreamsAsMonoDescribesThem) {
    // Each name stands for a stream and the description of what it holds. The one with trailing
    // bytes must decode as if the stream ended where its document does.
    for (const char* name : {"first_start", "null_undo", "trailing_bytes", "prefs", "date_kinds"}) {
        SaveRecord record = DecodeSave(Fixture(std::string(name) + ".dat"));
        EXPECT_EQ(JsonOf(record), FixtureJson(std::string(name) + ".json")) << name;
    }
    // Objects referred to twice decode once per place; the null tile array reads as empty.
    json expected = FixtureJson("shared_refs.json");
    // Makes sure that the fixture really has a null here before the expectation is changed to the
    // empty array that the decoder gives.
    ASSERT_TRUE(expected["_CurrLvlData"]["LvlDtl"][1]["HID"].is_null());
    expected["_CurrLvlData"]["LvlDtl"][1]["HID"] = json::array();
    EXPECT_EQ(JsonOf(DecodeSave(Fixture("shared_refs.dat"))), expected);
}

TEST(SaveCodecTest, WritesTheBytesMonoWrites) {
    for (const char* name :
         {"first_start.dat", "null_undo.dat", "prefs.dat", "date_kinds.dat", "long_undo.dat"}) {
        // Decoding and encoding again must give back the same bytes, so ids, record order and
        // array capacities all have to match. The stream with shared objects is left out, because
        // a record holds copies and no longer knows what was shared.
        ByteVector mono = Fixture(name);
        EXPECT_EQ(EncodeSave(DecodeSave(mono)), mono) << name;
    }
    ByteVector withTail = Fixture("trailing_bytes.dat");
    // The document knows where its stream ends. What lies behind is not part of the record, so the
    // encoded bytes must equal the front part alone.
    std::size_t stream = nrbf::ReadDocument(withTail).StreamLength;
    ASSERT_LT(stream, withTail.size());
    EXPECT_EQ(EncodeSave(DecodeSave(withTail)),
              ByteVector(withTail.begin(), withTail.begin() + stream));
}

TEST(SaveCodecTest, LongUndoStackOfMono) {
    GameStateData d = DecodeGameState(Fixture("long_undo.dat"));
    ASSERT_TRUE(d.UndoStack);
    // One merge was spent per snapshot: from 240 down to 41 makes 200 of them.
    ASSERT_EQ(d.UndoStack->size(), 200u);
    // Bottom first: the first snapshot pushed carries merges 240, the last 41.
    EXPECT_EQ(d.UndoStack->front().LvlHdr[4], 240);
    EXPECT_EQ(d.UndoStack->back().LvlHdr[4], 41);
    EXPECT_EQ(d.UndoStack->back().LvlDtl.size(), 63u);
    EXPECT_EQ(d.Coins, 12345);
    EXPECT_EQ(d.RatingDownCntr, 11);
}

TEST(SaveCodecTest, LayoutOfTheGameStateStream) {
    GameStateData d = Sample();
    // Leaves the live board without cells, so that it and the middle snapshot both have an empty
    // list; the last check compares the arrays of the two.
    d.CurrLevelData.LvlDtl.clear();
    ByteVector bytes = EncodeSave(d);
    nrbf::Document doc = nrbf::ReadDocument(bytes);

    const auto& root = std::get<nrbf::ClassObject>(doc.Root().Body);
    EXPECT_EQ(doc.RootId(), 1);
    EXPECT_EQ(doc.ClassOf(root).Name, "GameStateData");
    EXPECT_EQ(doc.LibraryName(doc.ClassOf(root).Library), GameLibraryName);
    ASSERT_EQ(doc.Libraries().size(), 2u);
    EXPECT_EQ(doc.Libraries()[1].Name,
              "System, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089");

    // Finds a member's value by its name in the object's class. The name must exist there, since
    // the index is used without a check.
    auto member = [&](const nrbf::ClassObject& c, std::string_view name) -> const nrbf::Value& {
        return c.Members[*doc.ClassOf(c).MemberIndex(name)];
    };
    // Follows a reference to its object. A null or a value written in place throws here instead of
    // being followed.
    auto target = [&](const nrbf::Value& v) -> const nrbf::Object& {
        return *doc.Find(std::get<nrbf::Reference>(v).Id);
    };
    // The enum is a value type written in place under a negative id, after the two libraries.
    const nrbf::Object& consent = target(member(root, "_AdsConsent"));
    EXPECT_TRUE(consent.Inline);
    EXPECT_EQ(consent.Id, -4);
    // The board and the stack follow the root as records of their own, in order of reference.
    EXPECT_EQ(target(member(root, "_CurrLvlData")).Id, 5);
    const auto& stack = std::get<nrbf::ClassObject>(target(member(root, "_UndoStack")).Body);
    EXPECT_EQ(doc.LibraryName(doc.ClassOf(stack).Library), doc.Libraries()[1].Name);
    const auto& snapshots = std::get<nrbf::ObjectArray>(target(member(stack, "_array")).Body);
    EXPECT_EQ(snapshots.Length, 4);  // capacity: the three snapshots and one null
    // The array's stated length is 4, but the null at the end is not kept as an item.
    EXPECT_EQ(snapshots.Items.size(), 3u);
    EXPECT_EQ(snapshots.Element.TypeName, "JSLvlData");

    // List<T> is a system class; the empty cell lists share one empty array.
    const auto& live = std::get<nrbf::ClassObject>(target(member(root, "_CurrLvlData")).Body);
    const auto& liveCells = std::get<nrbf::ClassObject>(target(member(live, "LvlDtl")).Body);
    EXPECT_EQ(doc.ClassOf(liveCells).Library, 0);
    // Position 1 is the sample's snapshot without cells.
    const auto& emptySnapshot = std::get<nrbf::ClassObject>(target(snapshots.At(1)).Body);
    const auto& emptyCells =
        std::get<nrbf::ClassObject>(target(member(emptySnapshot, "LvlDtl")).Body);
    EXPECT_EQ(std::get<nrbf::Reference>(member(emptyCells, "_items")),
              std::get<nrbf::Reference>(member(liveCells, "_items")));
}

TEST(SaveCodecTest, RoundTripsEveryMember) {
    GameStateData d = Sample();
    // The largest tick count together with the highest of the four kinds that two bits can hold,
    // so the date fills its whole field.
    d.PrevDGClaimDateTime = {DateTime::MaxTicks, 3};  // local, in an ambiguous hour
    d.AdsConsent = static_cast<EnumAdsConsent>(7);    // an enum holds any number
    EXPECT_EQ(JsonOf(DecodeSave(EncodeSave(d))), JsonOf(d));
    // A missing stack is not the same as an empty one and has to come back missing.
    d.UndoStack.reset();
    EXPECT_EQ(JsonOf(DecodeSave(EncodeSave(d))), JsonOf(d));
    // Unequal flags, so a reader that mixes up the first with another one is caught.
    GamePrefsData prefs{false, true, true};
    EXPECT_EQ(JsonOf(DecodeSave(EncodeSave(prefs))), JsonOf(prefs));
}

// Edits of the object model of a sample save, written back as a stream.
struct Edit {
    // Starts from the sample unless another document is given in braces, as the test of the huge
    // record does.
    nrbf::Document doc = nrbf::ReadDocument(EncodeSave(Sample()));

    // Writes the changed model out as it stands, without going through the save encoder, which
    // could not produce most of these layouts.
    ByteVector Bytes() const {
        nrbf::ByteBuffer out;
        nrbf::WriteDocument(doc, out);
        return {out.Bytes().begin(), out.Bytes().end()};
    }
    nrbf::ClassObject& ClassObjectOf(nrbf::ObjectId id) {
        return std::get<nrbf::ClassObject>(doc.ObjectAt(*doc.IndexOf(id)).Body);
    }
    nrbf::Value& Member(nrbf::ObjectId id, std::string_view name) {
        nrbf::ClassObject& c = ClassObjectOf(id);
        return c.Members[*doc.ClassOf(c).MemberIndex(name)];
    }
    // One step along a reference, returning the id so that steps can be chained. It throws once
    // the member has been set to null, so edits further down a path come before those that cut it.
    nrbf::ObjectId Target(nrbf::ObjectId id, std::string_view name) {
        return std::get<nrbf::Reference>(Member(id, name)).Id;
    }
    // The way to the live cells: root, board, cell list, then the list's item array. The reference
    // reaches into the document, so changes to it appear in Bytes.
    nrbf::ObjectArray& LiveCellArray() {
        nrbf::ObjectId list = Target(Target(doc.RootId(), "_CurrLvlData"), "LvlDtl");
        return std::get<nrbf::ObjectArray>(doc.ObjectAt(*doc.IndexOf(Target(list, "_items"))).Body);
    }
    // A prefix is enough because the names of generic classes go on with their type arguments. The
    // first match is returned; none throws, so an edit cannot quietly do nothing.
    nrbf::ClassInfo& Class(std::string_view prefix) {
        for (nrbf::ClassInfo& c : doc.Classes())
            if (c.Name.starts_with(prefix)) return c;
        throw std::logic_error("no class " + std::string(prefix));
    }
    // A name may be spelled in libraries, in classes and in the types of members, so it is
    // replaced in all three to keep the stream consistent.
    void RenameEverywhere(std::string_view from, std::string_view to) {
        auto replace = [&](std::string& s) {
            // Goes on behind the inserted text, so a replacement that contains the searched words
            // does not loop.
            for (std::size_t at = s.find(from); at != std::string::npos;
                 at = s.find(from, at + to.size()))
                s.replace(at, from.size(), to);
        };
        for (nrbf::Library& l : doc.Libraries()) replace(l.Name);
        for (nrbf::ClassInfo& c : doc.Classes()) {
            replace(c.Name);
            for (nrbf::MemberType& t : c.MemberTypes) replace(t.TypeName);
        }
    }
};

TEST(SaveCodecTest, AcceptsOtherLayoutsOfTheSameRecord) {
    json expected = JsonOf(Sample());
    struct Variant {
        const char* name;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing.
        void (*apply)(Edit&);
    };
    for (const Variant& v : {
             Variant{"list as a class of mscorlib, stack as a system class",
                     [](Edit& e) {
                         // The number 5000 is well above the ids that the small sample uses, so
                         // the new library collides with nothing.
                         e.doc.AddLibrary(5000,
                                          "mscorlib, Version=4.0.0.0, Culture=neutral, "
                                          "PublicKeyToken=b77a5c561934e089");
                         e.Class("System.Collections.Generic.List`1").Library = 5000;
                         // Library 0 marks a system class, so the two edits swap how the list and
                         // the stack are declared.
                         e.Class("System.Collections.Generic.Stack`1").Library = 0;
                     }},
             Variant{"other library names and versions",
                     [](Edit& e) {
                         e.RenameEverywhere("Assembly-CSharp, Version=0.0.0.0",
                                            "Quorvel, Version=2.3.4.5");
                         e.RenameEverywhere("System, Version=4.0.0.0",
                                            "System.Collections, Version=8.0.0.0");
                     }},
             Variant{"untyped class records",
                     [](Edit& e) {
                         // Without declared types the reader has to judge each member by the value
                         // it finds.
                         for (nrbf::ClassInfo& c : e.doc.Classes()) {
                             c.Typed = false;
                             c.MemberTypes.clear();
                         }
                     }},
             Variant{"item arrays as object arrays",
                     [](Edit& e) {
                         // The declared type becomes a general object array while the arrays stay
                         // as they are, so the reader must not insist on the more exact
                         // declaration.
                         for (nrbf::ClassInfo& c : e.doc.Classes())
                             for (nrbf::MemberType& t : c.MemberTypes)
                                 if (t.TypeName.ends_with("[]"))
                                     t = {nrbf::BinaryType::ObjectArray, {}, {}, 0};
                     }},
         }) {
        Edit edit;
        v.apply(edit);
        EXPECT_EQ(JsonOf(DecodeSave(edit.Bytes())), expected) << v.name;
    }
}

TEST(SaveCodecTest, NullMembersReadAsEmpty) {
    Edit edit;
    nrbf::ObjectId root = edit.doc.RootId();
    // Taken from the cell array before the board is cut off further down, while the path from the
    // root still leads there.
    nrbf::ObjectId firstCell = std::get<nrbf::Reference>(edit.LiveCellArray().Items[0].Item).Id;
    edit.Member(firstCell, "HID") = nrbf::Null{};
    GameStateData withNullTile = DecodeGameState(edit.Bytes());
    EXPECT_TRUE(withNullTile.CurrLevelData.LvlDtl[0].HID.empty());
    // The cell's other array must survive, so the null empties one member and does not drop the
    // cell.
    EXPECT_EQ(withNullTile.CurrLevelData.LvlDtl[0].HOD, Sample().CurrLevelData.LvlDtl[0].HOD);

    // Both members become null but read differently: the board turns into one without header or
    // cells, while the stack stays missing.
    edit.Member(root, "_CurrLvlData") = nrbf::Null{};
    edit.Member(root, "_UndoStack") = nrbf::Null{};
    GameStateData d = DecodeGameState(edit.Bytes());
    EXPECT_TRUE(d.CurrLevelData.LvlHdr.empty());
    EXPECT_TRUE(d.CurrLevelData.LvlDtl.empty());
    EXPECT_FALSE(d.UndoStack);
    EXPECT_EQ(d.Coins, Sample().Coins);
}

TEST(SaveCodecTest, RefusesStreamsThatHoldNoSaveRecord) {
    struct Case {
        const char* name;
        void (*apply)(Edit&);
        const char* message;
    };
    // Each case changes one thing in a sound sample and names a part of the message it expects, so
    // a refusal for some other reason fails the test.
    for (const Case& c : {
             Case{"root of another class", [](Edit& e) { e.Class("GameStateData").Name = "Other"; },
                  "the root object is Other"},
             Case{"member missing",
                  [](Edit& e) { e.Class("GameStateData").MemberNames[0] = "_Gold"; },
                  "GameStateData: no member _Coins"},
             Case{"member of another type",
                  [](Edit& e) {
                      // The declared type and the value change together. The stream stays well
                      // formed, and it is the record's own check that must object.
                      e.Class("GameStateData").MemberTypes[0].Primitive =
                          nrbf::PrimitiveType::Boolean;
                      e.Member(e.doc.RootId(), "_Coins") = nrbf::Primitive::Boolean(true);
                  },
                  "_Coins: not a primitive"},
             Case{"board of another class", [](Edit& e) { e.Class("JSLvlData").Name = "Board"; },
                  "_CurrLvlData: a Board where a JSLvlData belongs"},
             Case{"list of another element",
                  [](Edit& e) { e.RenameEverywhere("List`1[[JSHexData", "List`1[[JSLvlData"); },
                  "where a List<JSHexData> belongs"},
             Case{"stack of another element",
                  [](Edit& e) { e.RenameEverywhere("Stack`1[[JSLvlData", "Stack`1[[JSHexData"); },
                  "where a Stack<JSLvlData> belongs"},
             Case{"null cell within the count",
                  [](Edit& e) {
                      // The sample has 6 cells in an array of 8. With one item erased 5 are left,
                      // the list still counts 6, and its last place is null.
                      e.LiveCellArray().Items.erase(e.LiveCellArray().Items.begin() + 1);
                  },
                  "a null item within the count"},
             Case{"count beyond the array",
                  [](Edit& e) {
                      nrbf::ObjectId list =
                          e.Target(e.Target(e.doc.RootId(), "_CurrLvlData"), "LvlDtl");
                      // The array's length stays 8, so the count must be checked against it before
                      // items are read.
                      e.Member(list, "_size") = nrbf::Primitive::Int32(200);
                  },
                  "a count of 200 for an array of 8"},
             Case{"undo count at the bottom of int",
                  [](Edit& e) {
                      // A check against the upper limit alone would let a negative count through.
                      // The array holds 4 places for the sample's three snapshots.
                      e.Member(e.Target(e.doc.RootId(), "_UndoStack"), "_size") =
                          nrbf::Primitive::Int32(std::numeric_limits<std::int32_t>::min());
                  },
                  "a count of -2147483648 for an array of 4"},
         }) {
        Edit edit;
        c.apply(edit);
        try {
            DecodeSave(edit.Bytes());
            // Reached when the decoder took the stream. Errors of other types are not caught here
            // and fail the test as well.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const SaveReadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.name << ": \"" << e.what() << "\"";
        }
    }
    // No bytes at all, and then each kind of record given to the reader of the other kind.
    EXPECT_THROW(DecodeSave({}), SaveReadError);
    EXPECT_THROW(DecodeGameState(EncodeSave(GamePrefsData{})), SaveReadError);
    EXPECT_THROW(DecodePrefs(EncodeSave(GameStateData{})), SaveReadError);
}

TEST(SaveCodecTest, AnUndoStackKeepsItsNewestSnapshots) {
    GameStateData d;
    d.UndoStack.emplace();
    // With 120 more than the limit, the snapshots 0 to 119 must go, which leaves Board(120) at the
    // bottom and the last one pushed on top.
    const int pushed = static_cast<int>(GameStateData::MaxUndoSnapshots) + 120;
    for (int i = 0; i < pushed; ++i) d.UndoStack->push_back(Board(i, 1, 2));
    const GameStateData back = DecodeGameState(EncodeSave(d));
    ASSERT_EQ(back.UndoStack->size(), GameStateData::MaxUndoSnapshots);
    EXPECT_EQ(back.UndoSnapshotsLeftOut, 120u) << "told, for the game state to log";
    EXPECT_TRUE(SameBytes(back.UndoStack->front(), Board(120, 1, 2))) << "the oldest go";
    EXPECT_TRUE(SameBytes(back.UndoStack->back(), Board(pushed - 1, 1, 2))) << "the top stays";
}

TEST(SaveCodecTest, ABoardWithMoreCellsThanAnyLevelIsNotDecodedCellByCell) {
    GameStateData d;
    d.CurrLevelData = Board(3, 40, 40);  // 1,600 cells, more than the largest drawable board
    // Exactly at the limit, so the test covers both sides: this board is decoded in full, the one
    // above loses its cells.
    d.UndoStack =
        std::vector<JSLvlData>{Board(4, LevelHelper::MaxBoardRows, LevelHelper::MaxBoardCols)};
    const GameStateData back = DecodeGameState(EncodeSave(d));
    // The header survives although the cells are left out, so the size the board claims can still
    // be read.
    EXPECT_EQ(back.CurrLevelData.LvlHdr, d.CurrLevelData.LvlHdr);
    EXPECT_TRUE(back.CurrLevelData.LvlDtl.empty()) << "left for the game state to judge";
    EXPECT_EQ(back.UndoStack->front().LvlDtl.size(),
              LevelHelper::MaxBoardRows * LevelHelper::MaxBoardCols)
        << "the largest board reads whole";
}

TEST(SaveCodecTest, RefusesASmallStreamThatWouldDecodeHuge) {
    // As many cells as the largest drawable board (so all are decoded) that are all one cell
    // with a 50,000-byte tile array: 60 kB of stream, 12.8 MB of record.
    GameStateData d;
    d.CurrLevelData.LvlDtl.resize(LevelHelper::MaxBoardRows * LevelHelper::MaxBoardCols);
    d.CurrLevelData.LvlDtl[0].HID.assign(50000, 1);
    // Replaces the default sample with a document made from this record.
    Edit edit{nrbf::ReadDocument(EncodeSave(d))};
    nrbf::ObjectArray& cells = edit.LiveCellArray();
    // Makes all items refer to the first cell. The stream then holds the 50,000 bytes once, but
    // decoding would copy them for each place that refers to them.
    for (nrbf::ArrayItem& item : cells.Items) item.Item = cells.Items[0].Item;
    ByteVector bytes = edit.Bytes();
    // Proves that the stream really is small; with a separate copy for each cell it would be far
    // above this.
    ASSERT_LT(bytes.size(), 300000u);
    try {
        DecodeSave(bytes);
        ADD_FAILURE() << "accepted";
    } catch (const SaveReadError& e) {
        // The message is checked so that a refusal for a damaged stream does not count.
        EXPECT_NE(std::string(e.what()).find("shared too often"), std::string::npos) << e.what();
    }
}

// The direct reader must answer for every layout the writers make (else loading is slow for
// nothing) and give what the general way gives.
TEST(SaveCodecTest, TheDirectReaderTakesTheWritersLayouts) {
    // Relies on a new state having a stack already, empty but not null, since the snapshots are
    // pushed without creating one.
    GameStateData deepest;
    for (std::size_t i = 0; i < GameStateData::MaxUndoSnapshots; ++i)
        deepest.UndoStack->push_back(Board(static_cast<int>(i), 2, 2));
    GameStateData nullUndo = Sample();
    nullUndo.UndoStack.reset();
    struct Case {
        const char* name;
        ByteVector bytes;
    };
    for (const Case& c : {
             Case{"ours", EncodeSave(Sample())},
             Case{"ours, null undo stack", EncodeSave(nullUndo)},
             Case{"ours, the deepest stack kept", EncodeSave(deepest)},
             Case{"ours, first start", EncodeSave(GameStateData{})},
             Case{"Mono, first start", Fixture("first_start.dat")},
             Case{"Mono, shared objects", Fixture("shared_refs.dat")},
             Case{"Mono, null undo stack", Fixture("null_undo.dat")},
             Case{"Mono, bytes after the stream", Fixture("trailing_bytes.dat")},
             Case{"Mono, dates", Fixture("date_kinds.dat")},
             Case{"Mono, 200 snapshots", Fixture("long_undo.dat")},
         }) {
        std::optional<GameStateData> direct = ReadGameStateDirectly(c.bytes);
        // An empty result means that the direct reader gave up and left the stream to the general
        // way. That is allowed elsewhere but is a failure for these layouts.
        ASSERT_TRUE(direct) << c.name;
        EXPECT_EQ(JsonOf(*direct), JsonOf(DecodeSaveFromDocument(c.bytes))) << c.name;
    }
}

// Wherever the direct reader answers for a damaged stream, the general way reads the same
// record from it; where the general way refuses one, so does the direct reader.
TEST(SaveCodecTest, TheDirectReaderAnswersOnlyWhereTheGeneralWayAgrees) {
    for (const ByteVector& sound : {EncodeSave(Sample()), Fixture("shared_refs.dat")}) {
        std::size_t answered = 0;
        // Giving up is fine for a damaged stream and ends the check. An answer is counted and must
        // match what the general way decodes.
        auto check = [&](const ByteVector& bytes, std::size_t at) {
            std::optional<GameStateData> direct = ReadGameStateDirectly(bytes);
            if (!direct) return;
            ++answered;
            try {
                // The encoding holds every saved member: equal bytes, equal records.
                EXPECT_EQ(EncodeSave(DecodeSaveFromDocument(bytes)), EncodeSave(*direct))
                    << "byte " << at;
            } catch (const SaveReadError& e) {
                ADD_FAILURE() << "byte " << at << ": the general way refuses: " << e.what();
            }
        };
        // Six damaged streams per position: one cut off before it, beginning with no bytes at all,
        // and five with that byte replaced. Where the byte already had the value, the stream stays
        // sound and an answer is expected.
        for (std::size_t at = 0; at < sound.size(); ++at) {
            check(ByteVector(sound.begin(), sound.begin() + at), at);  // cut short
            for (std::uint8_t value : {0x00, 0x02, 0x0A, 0x80, 0xFF}) {
                ByteVector bytes = sound;
                bytes[at] = value;
                check(bytes, at);
            }
        }
        // Guards against a test that passes because the direct reader gives up on everything: of
        // six streams per byte, more than one in six must be answered.
        EXPECT_GT(answered, sound.size()) << "values in the records read as they are";
    }
}

}  // namespace
}  // namespace qv
