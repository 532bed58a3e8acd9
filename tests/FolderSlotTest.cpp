/*
 * Runs the cloud save front against real files in a temporary folder: a test puts records there,
 * loads or saves through the front, then checks both the state it reports and the files left
 * behind. The slot answers through a queue that the test thread must drain, so each request is
 * followed by a wait before anything is asserted. When a conflict copy is settled, the higher
 * record ends up in the slot and the lower one in a `resolved` subfolder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "StateTestSupport.h"
#include "TempFolder.h"
#include "services/CloudSave.h"
#include "services/FolderSlot.h"
#include "state/SaveCodec.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// The other fields keep their defaults, so records given equal scores differ only in their level.
GameStateData Record(int openLevel, int score) {
    GameStateData d;
    d.OpenLevel = d.CurrLevel = openLevel;
    d.Score = score;
    return d;
}

TEST(FolderSlotNamesTest, KnowsTheSyncToolsConflictCopies) {
    constexpr std::string_view slot = "com.vesketo.quorvel";
    struct Case {
        const char* file;
        bool conflict;
    };
    // The rows that must not match are the slot itself, its metadata, an unfinished .tmp copy, a
    // marker with a shortened date part, another game's copy, and a slot name that merely starts
    // with the same letters.
    for (const Case& c : std::initializer_list<Case>{
             {"com.vesketo.quorvel.sync-conflict-20261224-101500-ABCDEFG.slot", true},
             {"com.vesketo.quorvel (conflicted copy 2026-12-24 101500).slot", true},
             {"com.vesketo.quorvel (Name's conflicted copy 2026-12-24).slot", true},
             {"com.vesketo.quorvel.slot", false},
             {"com.vesketo.quorvel.meta.json", false},
             {"com.vesketo.quorvel.sync-conflict-20261224-101500-ABCDEFG.slot.tmp", false},
             {"com.vesketo.quorvel.sync-conflict-2026-ABCDEFG.slot", false},
             {"other.game (conflicted copy 2026-12-24 101500).slot", false},
             {"com.vesketo.quorvelx (conflicted copy 2026-12-24 101500).slot", false},
         })
        EXPECT_EQ(FolderSlot::IsConflictCopy(c.file, slot), c.conflict) << c.file;
}

/// The cloud front over a folder slot in a real folder, its answers drained as frames would.
class FolderSlotTest : public ::testing::Test {
  protected:
    fs::path SlotFile() const { return folder.path / "com.vesketo.quorvel.slot"; }
    // Drains the queue on the test's own thread until no answer is awaited. With 5000 rounds of at
    // least 1 ms, a lost answer fails the test after some seconds instead of hanging it.
    void Settle() {
        // The worker answers through the queue; give it a generous bound, never a tight one.
        for (int i = 0; i < 5000 && queue.Awaited() > 0; ++i) {
            queue.Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(queue.Awaited(), 0) << "the folder slot never answered";
    }
    void Load() {
        front.Initialize();
        Settle();
    }
    void PutRecord(const fs::path& file, const GameStateData& d) {
        test::PutFile(file, EncodeSave(d));
    }

    // The order of these members matters: the slot is built from the folder and the queue, and the
    // front from the slot. Destruction runs backwards, so the folder and the queue are still there
    // while the slot goes down.
    test::TempFolder folder;
    MainThreadQueue queue;
    test::RecordingAnalytics analytics;
    std::vector<std::string> dbg;
    // A fixed time makes the saved description predictable; it falls in 2024, which the upload
    // test looks for.
    FolderSlot slot{folder.path, queue, [] {
                        return DateTime{638700000000000000, DateTime::KindUtc};
                    }};
    CloudSave front{CloudServices{slot, analytics, [] { return DateTime{638700000000000000}; }},
                    [] { return true; }, [this](const std::string& m) { dbg.push_back(m); }};
};

TEST_F(FolderSlotTest, AMissingFolderIsNoSignIn) {
    // Uses the fixture's queue, so Settle drains the answers of this slot as well.
    FolderSlot nowhere{folder.path / "not-there", queue, [] { return DateTime{}; }};
    CloudSave other{CloudServices{nowhere, analytics, [] { return DateTime{}; }},
                    [] { return true; }, [this](const std::string& m) { dbg.push_back(m); }};
    other.Initialize();
    Settle();
    EXPECT_FALSE(other.Initialized());
    EXPECT_FALSE(other.Loaded());
    EXPECT_NE(dbg.back().find("no folder"), std::string::npos);
}

TEST_F(FolderSlotTest, TheSlotFileIsReadAtStart) {
    PutRecord(SlotFile(), Record(30, 900));
    Load();
    ASSERT_TRUE(front.GameState());
    EXPECT_EQ(front.GameState()->OpenLevel, 30);
}

// Bytes that do not decode still count as a finished load: the status is true, there is no game
// state, and the failure is reported to analytics.
TEST_F(FolderSlotTest, ASlotThatIsNotARecordLoadsEmpty) {
    test::PutFile(SlotFile(), {0x00, 0x01, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x01});
    Load();
    EXPECT_TRUE(front.LoadStatus());
    EXPECT_FALSE(front.GameState());
    EXPECT_EQ(analytics.exceptions.at(0).first, "CloudSaveG.ByteToType");
}

TEST_F(FolderSlotTest, AnUploadWritesTheSlotAndItsMetadataAndNoTemporaryFile) {
    Load();
    front.SaveState(Record(12, 345));
    Settle();
    EXPECT_EQ(DecodeGameState(test::FileBytes(SlotFile())).OpenLevel, 12);
    const auto meta =
        nlohmann::json::parse(std::ifstream(folder.path / "com.vesketo.quorvel.meta.json"));
    EXPECT_TRUE(
        meta.at("description").get<std::string>().starts_with("Saved game at (UTC): 2024-"));
    EXPECT_TRUE(meta.at("savedAtUtc").get<std::string>().ends_with("Z"));
    // The whole folder is searched, so a leftover temporary file is found whatever its name.
    for (const auto& e : fs::directory_iterator(folder.path))
        EXPECT_FALSE(e.path().string().ends_with(".tmp")) << e.path();
}

struct CopyCase {
    const char* copyName;
    int baseLevel, copyLevel;
    int expected;  // the open level in the slot afterwards
};

class FolderSlotConflictTest : public FolderSlotTest,
                               public ::testing::WithParamInterface<CopyCase> {};

TEST_P(FolderSlotConflictTest, TheHigherRecordWinsAndTheLowerIsKeptInResolved) {
    const CopyCase& c = GetParam();
    PutRecord(SlotFile(), Record(c.baseLevel, 100));
    PutRecord(folder.path / c.copyName, Record(c.copyLevel, 100));
    Load();
    ASSERT_TRUE(front.GameState());
    EXPECT_EQ(front.GameState()->OpenLevel, c.expected);
    EXPECT_EQ(DecodeGameState(test::FileBytes(SlotFile())).OpenLevel, c.expected);
    EXPECT_FALSE(fs::exists(folder.path / c.copyName));
    // The loser is kept under the copy's file name even when it came from the slot: in the first
    // case level 30 moves into the slot, and the slot's old level 25 is found under this name.
    const fs::path kept = folder.path / "resolved" / c.copyName;
    ASSERT_TRUE(fs::exists(kept));
    // Whichever record lost, slot or copy, is the one kept.
    EXPECT_EQ(DecodeGameState(test::FileBytes(kept)).OpenLevel, std::min(c.baseLevel, c.copyLevel));
}

// Across the naming styles, the copy wins in the first and third rows and loses in the second, so
// both directions of the exchange are covered.
INSTANTIATE_TEST_SUITE_P(
    Styles, FolderSlotConflictTest,
    ::testing::Values(
        CopyCase{"com.vesketo.quorvel.sync-conflict-20261224-101500-ABCDEFG.slot", 25, 30, 30},
        CopyCase{"com.vesketo.quorvel (conflicted copy 2026-12-24 101500).slot", 30, 25, 30},
        CopyCase{"com.vesketo.quorvel (Name's conflicted copy 2026-12-24).slot", 20, 40, 40}));

TEST_F(FolderSlotTest, SeveralCopiesAreSettledOneByOne) {
    PutRecord(SlotFile(), Record(10, 100));
    PutRecord(folder.path / "com.vesketo.quorvel (conflicted copy 2026-12-24 101500).slot",
              Record(50, 100));
    PutRecord(folder.path / "com.vesketo.quorvel.sync-conflict-20261224-101500-ABCDEFG.slot",
              Record(20, 100));
    Load();
    ASSERT_TRUE(front.GameState());
    EXPECT_EQ(front.GameState()->OpenLevel, 50);
    // Two copies mean two settlements with one loser each. Whichever copy is taken first, levels
    // 10 and 20 are set aside and 50 stays in the slot.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path / "resolved"), {}), 2);
}

// Without a slot file there is no record to compare with, so the copy is taken as it is and the
// slot file is created from it.
TEST_F(FolderSlotTest, ACopyWithoutABaseBecomesTheSlot) {
    PutRecord(folder.path / "com.vesketo.quorvel (conflicted copy 2026-12-24 101500).slot",
              Record(7, 10));
    Load();
    ASSERT_TRUE(front.GameState());
    EXPECT_EQ(front.GameState()->OpenLevel, 7);
    EXPECT_TRUE(fs::exists(SlotFile()));
}

// Without a readable record on both sides no winner can be chosen, so the load fails and nothing
// is moved. This differs from an undecodable slot with no copies, which loads as empty.
TEST_F(FolderSlotTest, AnUnreadableCopyLeavesEveryFileWhereItWas) {
    PutRecord(SlotFile(), Record(10, 100));
    const fs::path copy =
        folder.path / "com.vesketo.quorvel (conflicted copy 2026-12-24 101500).slot";
    test::PutFile(copy, {'g', 'a', 'r', 'b', 'a', 'g', 'e'});
    Load();
    EXPECT_FALSE(front.LoadStatus());
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_FALSE(fs::exists(folder.path / "resolved"));
}

TEST_F(FolderSlotTest, ResetDeletesTheSlotButNotTheResolvedCopies) {
    PutRecord(SlotFile(), Record(10, 100));
    PutRecord(folder.path / "com.vesketo.quorvel.sync-conflict-20261224-101500-ABCDEFG.slot",
              Record(5, 100));
    // Loading settles the conflict first and so creates the `resolved` folder, which the reset
    // must then leave alone.
    Load();
    front.DeleteState();
    // The deletion is also answered through the queue, so the files are checked only after a
    // second wait.
    Settle();
    EXPECT_FALSE(fs::exists(SlotFile()));
    EXPECT_TRUE(fs::exists(folder.path / "resolved"));
}

}  // namespace
}  // namespace qv
