// Saves that fail are never silent: the device log and the crash sink hear of every failure,
// and the player sees one small notice until a save goes through again.

#include <gtest/gtest.h>

#include <cerrno>

#include "StateTestSupport.h"

namespace qv::test {
namespace {

// Starts the state before each test, so the failures a test sets up hit later saves and not the
// first start.
class SaveProblemTest : public testing::Test {
  protected:
    void SetUp() override { rig.state.Initialize(); }
    StateRig rig;
};

// Pairs an errno value, which the store is told to fail with, with the exact notice the player
// should read.
struct FailureCase {
    int error;
    const char* notice;
};

TEST_F(SaveProblemTest, TheNoticeSaysWhyInThePlayersWords) {
    for (const FailureCase& c : {
             FailureCase{ENOSPC, "Progress can't be saved: the disk is full"},
             FailureCase{EDQUOT, "Progress can't be saved: the disk is full"},
             FailureCase{EROFS, "Progress can't be saved: the save folder is read-only"},
             FailureCase{EACCES, "Progress can't be saved: the save folder is read-only"},
             FailureCase{ENOENT, "Progress can't be saved: the save folder is missing"},
             FailureCase{EIO, "Progress can't be saved: the save file can't be written"},
         }) {
        rig.store.failWith = c.error;
        // Any change that saves would do. No save succeeds between the cases, so a new reason has
        // to replace the notice already showing.
        rig.state.DecrementCoins(1);
        EXPECT_EQ(rig.state.SaveProblem(), c.notice) << c.error;
        ASSERT_FALSE(rig.notice.shown.empty());
        EXPECT_EQ(rig.notice.shown.back(), c.notice) << c.error;
    }
}

TEST_F(SaveProblemTest, ShownOnceLoggedAtOnceAndGoneWhenASaveWorks) {
    const int savesBefore = rig.store.saves;
    rig.store.failWith = ENOSPC;
    rig.state.DecrementCoins(10);
    rig.state.DecrementCoins(10);
    rig.state.SetThemeIndex(2);

    EXPECT_EQ(rig.notice.shown,
              std::vector<std::string>{"Progress can't be saved: the disk is full"});
    EXPECT_EQ(rig.analytics.exceptions.size(), 3u) << "every failure reaches the crash sink";
    ASSERT_EQ(rig.log.lines.size(), 1u) << "the same error is logged once";
    EXPECT_NE(rig.log.lines[0].find("cannot write gamestate.dat.tmp"), std::string::npos)
        << rig.log.lines[0];
    // The store counts only saves that went through, so three failures leave its counter alone.
    EXPECT_EQ(rig.store.saves, savesBefore);
    EXPECT_EQ(rig.Data().Coins, 480) << "the record in memory keeps every change";

    rig.store.failWith = 0;
    rig.state.DecrementCoins(10);
    // The first save that works carries the whole record: 480 - 10 coins, and also the theme
    // chosen while saving failed.
    EXPECT_EQ(rig.store.held->Coins, 470);
    EXPECT_EQ(rig.store.held->ThemeIdx, 2);
    // The notice sink records a hide as a dash.
    EXPECT_EQ(rig.notice.shown.back(), "-");
    EXPECT_TRUE(rig.state.SaveProblem().empty());
    rig.state.DecrementCoins(10);
    EXPECT_EQ(rig.notice.shown.size(), 2u) << "nothing more to hide";

    // A later failure is news again.
    rig.store.failWith = EROFS;
    rig.state.DecrementCoins(10);
    EXPECT_EQ(rig.notice.shown.back(), "Progress can't be saved: the save folder is read-only");
    // One line stood here after the first three failures; the recovery and this new failure
    // together add two.
    EXPECT_EQ(rig.log.lines.size(), 3u);
}

TEST(SaveProblemStartTest, AFirstStartThatCannotSaveSaysSo) {
    // The fixture isn't used because its state is already initialized; here the error has to be in
    // place before Initialize().
    StateRig rig;
    rig.store.failWith = EROFS;
    rig.state.Initialize();
    EXPECT_EQ(rig.notice.shown,
              std::vector<std::string>{"Progress can't be saved: the save folder is read-only"});
}

}  // namespace
}  // namespace qv::test
