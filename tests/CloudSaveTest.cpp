/*
 * Drives CloudSave against a scripted saved-games service that holds its answers until Deliver is
 * called, so a test can look at the front between the question and the answer. The fixture
 * supplies a fixed clock, a sync switch and a list that collects debug lines. The tests follow the
 * front from sign-in and load through conflict choice, upload and deletion. They judge it by its
 * load flags, the calls the service recorded, the exceptions reported to analytics and the debug
 * text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServiceDoubles.h"
#include "StateTestSupport.h"
#include "services/CloudSave.h"
#include "state/SaveCodec.h"

namespace qv {
namespace {

// Sets just the fields these tests compare; the rest keep their GameStateData defaults. Both level
// fields get the same value.
GameStateData Record(int openLevel, int score, int coins = 500) {
    GameStateData d;
    d.OpenLevel = openLevel;
    d.CurrLevel = openLevel;
    d.Score = score;
    d.Coins = coins;
    return d;
}

std::vector<std::uint8_t> Bytes(const GameStateData& d) {
    return EncodeSave(d);
}

class CloudSaveTest : public ::testing::Test {
  protected:
    // One Deliver is enough for the whole chain: sign-in, open and read have all been answered
    // when it returns, though each is asked for only after the one before.
    void StartAndDeliver() {
        front.Initialize();
        service.Deliver();
    }
    // Matches the start only, because many lines go on with a time or an error text that the tests
    // do not spell out.
    bool HasDbg(const std::string& start) const {
        for (const std::string& m : dbg)
            if (m.starts_with(start)) return true;
        return false;
    }
    test::ScriptedSavedGames service;
    test::RecordingAnalytics analytics;
    // The front reads this through a callback, so a test can flip it after the load. It and `dbg`
    // are declared before `front`, whose callbacks use them, and so they outlive it.
    bool syncOn = true;
    std::vector<std::string> dbg;
    CloudSave front{CloudServices{service, analytics,
                                  [] {
                                      // A fixed instant, given in ticks. The "2024-" that tests
                                      // expect in the debug line and in the upload's description
                                      // comes from it.
                                      return DateTime{638700000000000000, DateTime::KindUtc};
                                  }},
                    [this] { return syncOn; }, [this](const std::string& m) { dbg.push_back(m); }};
};

TEST_F(CloudSaveTest, StartSignsInThenFetchesTheSlotsRecord) {
    service.slot = Bytes(Record(30, 900));
    front.Initialize();
    EXPECT_FALSE(front.Loaded());  // the answers are still out
    service.Deliver();
    EXPECT_TRUE(front.Initialized());
    EXPECT_TRUE(front.Loaded());
    EXPECT_TRUE(front.LoadStatus());
    ASSERT_TRUE(front.GameState());
    EXPECT_EQ(front.GameState()->OpenLevel, 30);
    EXPECT_EQ(service.opened, std::vector<std::string>{"com.vesketo.quorvel"});
    EXPECT_TRUE(HasDbg("CloudSaveG: signed in"));
    EXPECT_TRUE(HasDbg("LoadState_OnDataRead: Successful. 2024-"));
}

// An empty slot is a successful load: Loaded and LoadStatus are both true, and only the missing
// GameState tells that there was no record.
TEST_F(CloudSaveTest, ANewSlotLoadsWithNoRecordAndQuietly) {
    StartAndDeliver();
    EXPECT_TRUE(front.Loaded());
    EXPECT_TRUE(front.LoadStatus());
    EXPECT_FALSE(front.GameState());
    EXPECT_TRUE(analytics.exceptions.empty());
}

TEST_F(CloudSaveTest, ASlotThatIsNotARecordLoadsWithNoRecordAndIsReported) {
    // Bytes that do not decode still count as a good load, since the service did answer. The
    // difference from an empty slot is the exception reported under ByteToType.
    service.slot = {'n', 'o', 't', ' ', 'n', 'r', 'b', 'f'};
    StartAndDeliver();
    EXPECT_TRUE(front.LoadStatus());
    EXPECT_FALSE(front.GameState());
    ASSERT_EQ(analytics.exceptions.size(), 1u);
    EXPECT_EQ(analytics.exceptions[0].first, "CloudSaveG.ByteToType");
    EXPECT_TRUE(HasDbg("CloudSaveG (ByteToType): "));
}

TEST_F(CloudSaveTest, ARefusedSignInLoadsNothingAndUploadsNothing) {
    // Loaded stays false here because no load was begun. A load that was begun and failed ends
    // with Loaded true and LoadStatus false instead.
    service.signInOk = false;
    StartAndDeliver();
    EXPECT_FALSE(front.Initialized());
    EXPECT_FALSE(front.Loaded());
    EXPECT_TRUE(service.opened.empty());
    front.SaveState(Record(5, 10));
    EXPECT_TRUE(service.commits.empty());
    EXPECT_TRUE(HasDbg("CloudSaveG: refused"));
}

TEST_F(CloudSaveTest, AnAlreadySignedInPlayerStartsNoLoad) {
    // With the player signed in beforehand, Initialize opens no slot, so Loaded stays false even
    // after the answers are delivered.
    service.signedIn = true;
    StartAndDeliver();
    EXPECT_FALSE(front.Loaded());
    EXPECT_TRUE(service.opened.empty());
}

// `open` and `read` are the service's answers to the two steps of a load, one of them failing in
// each case. `dbg` is the start of the line that names the failing step.
struct FailedLoadCase {
    const char* name;
    SavedGameStatus open, read;
    const char* dbg;
};

class CloudSaveFailedLoadTest : public CloudSaveTest,
                                public ::testing::WithParamInterface<FailedLoadCase> {};

TEST_P(CloudSaveFailedLoadTest, FailsTheLoadAndLeavesUploadsOff) {
    service.openStatus = GetParam().open;
    service.readStatus = GetParam().read;
    // The slot holds a good record, so a missing GameState can only come from the failed step.
    service.slot = Bytes(Record(30, 900));
    StartAndDeliver();
    EXPECT_TRUE(front.Loaded());
    EXPECT_FALSE(front.LoadStatus());
    EXPECT_FALSE(front.GameState());
    EXPECT_TRUE(HasDbg(GetParam().dbg));
    // After a failed load, a save must not reach the service: it would overwrite a cloud copy
    // whose contents were not seen.
    front.SaveState(Record(31, 950));
    service.Deliver();
    EXPECT_TRUE(service.commits.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CloudSaveFailedLoadTest,
    ::testing::Values(FailedLoadCase{"Open", SavedGameStatus::IoError, SavedGameStatus::Success,
                                     "LoadState_OnOpenComplete: IoError"},
                      FailedLoadCase{"Read", SavedGameStatus::Success, SavedGameStatus::IoError,
                                     "LoadState_OnDataRead: IoError"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloudSaveTest, AServiceThatThrowsFailsTheLoadWithItsLocation) {
    // The exception must not escape the front. It is reported under the place it was caught, and
    // the load ends as a failed one, so code waiting on Loaded can go on.
    service.throwOnOpen = true;
    StartAndDeliver();
    EXPECT_TRUE(front.Loaded());
    EXPECT_FALSE(front.LoadStatus());
    ASSERT_EQ(analytics.exceptions.size(), 1u);
    EXPECT_EQ(analytics.exceptions[0].first, "CloudSaveG.LoadState");
    EXPECT_TRUE(HasDbg("LoadState: service gone"));
}

TEST_F(CloudSaveTest, ALevelEndUploadsTheRecordWithItsDescription) {
    StartAndDeliver();
    // 420 coins differ from Record's default of 500, so the decoded slot shows that this very
    // record was uploaded.
    const GameStateData played = Record(31, 950, 420);
    front.SaveState(played);
    service.Deliver();
    ASSERT_EQ(service.commits.size(), 1u);
    EXPECT_TRUE(service.commits[0].starts_with("Saved game at (UTC): 2024-")) << service.commits[0];
    const GameStateData back = DecodeGameState(service.slot);
    EXPECT_EQ(back.OpenLevel, 31);
    EXPECT_EQ(back.Coins, 420);
    EXPECT_TRUE(HasDbg("SaveState_OnDataWritten: Cloud Save Successful. "));
}

TEST_F(CloudSaveTest, SyncSwitchedOffStopsUploadsAtOnce) {
    StartAndDeliver();
    // Switched off only after a good load, which shows that the switch is asked again at the save
    // and not remembered from the start.
    syncOn = false;
    front.SaveState(Record(31, 950));
    service.Deliver();
    EXPECT_TRUE(service.commits.empty());
}

TEST_F(CloudSaveTest, AFailedCommitIsOnlyShown) {
    StartAndDeliver();
    // Set after the load, so only the commit fails. LoadStatus stays true because a failed upload
    // does not undo the load.
    service.commitStatus = SavedGameStatus::IoError;
    front.SaveState(Record(31, 950));
    service.Deliver();
    EXPECT_TRUE(HasDbg("SaveState_OnDataWritten: Cloud Save Failed. IoError"));
    EXPECT_TRUE(front.LoadStatus());
}

TEST_F(CloudSaveTest, ResetDeletesTheSlot) {
    StartAndDeliver();
    front.DeleteState();
    service.Deliver();
    EXPECT_EQ(service.deleted, std::vector<std::string>{"com.vesketo.quorvel"});
}

struct ConflictCase {
    const char* name;
    std::optional<GameStateData> base, unmerged;  // none: the copy has no data
    ConflictChoice expected;
};

class CloudSaveConflictTest : public CloudSaveTest,
                              public ::testing::WithParamInterface<ConflictCase> {};

// The open level is compared first, so 30 with score 900 beats 25 with score 2000. Score decides
// only between equal levels, coins do not count, and a full tie keeps the base. A copy without
// data is passed as zero bytes and loses to the other.
TEST_P(CloudSaveConflictTest, ChoosesTheCopyFurtherAhead) {
    const ConflictCase& c = GetParam();
    service.conflict = {
        {"base", c.base ? Bytes(*c.base) : std::vector<std::uint8_t>{}},
        {"unmerged", c.unmerged ? Bytes(*c.unmerged) : std::vector<std::uint8_t>{}}};
    StartAndDeliver();
    ASSERT_EQ(service.choices.size(), 1u);
    EXPECT_EQ(service.choices[0], c.expected);
    EXPECT_TRUE(front.LoadStatus());
}

INSTANTIATE_TEST_SUITE_P(
    Copies, CloudSaveConflictTest,
    ::testing::Values(ConflictCase{"SameLevelSameScoreKeepsTheBase", Record(30, 900),
                                   Record(30, 900), ConflictChoice::Base},
                      ConflictCase{"HigherOpenLevelWins", Record(25, 2000), Record(30, 900),
                                   ConflictChoice::Unmerged},
                      ConflictCase{"BaseAheadWins", Record(30, 900), Record(25, 2000),
                                   ConflictChoice::Base},
                      ConflictCase{"SameLevelHigherScoreWins", Record(30, 800), Record(30, 900),
                                   ConflictChoice::Unmerged},
                      ConflictCase{"CoinsDoNotDecide", Record(30, 900, 10), Record(30, 900, 5000),
                                   ConflictChoice::Base},
                      ConflictCase{"EmptyBaseGivesTheOther", std::nullopt, Record(3, 1),
                                   ConflictChoice::Unmerged},
                      ConflictCase{"EmptyUnmergedGivesTheBase", Record(3, 1), std::nullopt,
                                   ConflictChoice::Base}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloudSaveTest, ACopyThatDoesNotReadChoosesNothingAndFailsTheLoad) {
    service.conflict = {{"base", Bytes(Record(30, 900))}, {"unmerged", {'x', 'y'}}};
    StartAndDeliver();
    // The service still gets exactly one answer, but an empty one: with one copy unreadable, the
    // front does not pick the readable one by default.
    ASSERT_EQ(service.choices.size(), 1u);
    EXPECT_FALSE(service.choices[0]);
    EXPECT_TRUE(front.Loaded());
    EXPECT_FALSE(front.LoadStatus());
    EXPECT_TRUE(HasDbg("LoadState_OnResolveConflict: unmerged does not read"));
    // Only the last report is checked, so one made earlier, while decoding, would not matter.
    EXPECT_EQ(analytics.exceptions.back().first, "CloudSaveG.LoadState_OnResolveConflict");
}

// After a good load, a second Initialize opens nothing, so the count stays at one.
TEST_F(CloudSaveTest, AGoodLoadIsNotRepeatedByASecondStart) {
    StartAndDeliver();
    front.Initialize();
    service.Deliver();
    EXPECT_EQ(service.opened.size(), 1u);
}

}  // namespace
}  // namespace qv
