// The tutorial controller's sequencing with its hints, on a board of doubles: which step runs,
// when a step ends, what the board may do meanwhile, and the bulb's price and nagging.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "HelperScriptText.h"
#include "engine/Resources.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/scene/Scene.h"
#include "scene/TutorialArt.h"
#include "tutorial/QVHelperArrow.h"
#include "tutorial/QVHelperBulb.h"
#include "tutorial/QVHelperHand.h"
#include "tutorial/QVHelperRoot.h"

namespace qv {
namespace {

// One step of the simulated clock; Run turns seconds into a whole number of these.
constexpr float Frame = 1.0f / 60;

// A 3 x 3 board whose cells sit 200 pixels apart; the listed cells hold slices.
struct Board final : HelperBoard {
    // Keys are (row, column) counted from 1. Cell (1, 2) is on the board but empty, while a pair
    // not listed has no place at all.
    std::map<std::pair<int, int>, int> masks{{{1, 1}, 7}, {{1, 2}, 0}, {{2, 2}, 9}, {{3, 3}, 1}};
    Vec3 GetTilePPos(int r, int c) const override {
        // An unlisted cell answers with the default vector in place of a position. For the others
        // y falls as the row grows: (1, 1) lies at (300, 1300) and (3, 3) at (700, 900).
        if (!masks.contains({r, c})) return DefaultVect3;
        return {100.0f + 200.0f * static_cast<float>(c), 1500.0f - 200.0f * static_cast<float>(r),
                0};
    }
    // Gives 0 both for an empty cell and for an unlisted one, so only the position tells the two
    // apart.
    int GetSliceMask(int r, int c) const override {
        const auto m = masks.find({r, c});
        return m == masks.end() ? 0 : m->second;
    }
    float PTileEdge() const override { return 100; }
    int Cols() const override { return 3; }
};

// Records the mask updates in order, so marks.back() is what the board allows now. Tests also
// write `on` directly, to act as a screen that stops play.
struct Play final : HelperPlay {
    std::vector<std::pair<int, bool>> marks;  // flat index, every cell
    bool on = true;
    void UpdateToolMask(int flat, bool all) override { marks.emplace_back(flat, all); }
    void EnablePlay(bool e) override { on = e; }
    bool IsPlayOn() const override { return on; }
};

struct Overlay final : HelperOverlay {
    bool shown = false;
    int hides = 0;  // times it went from shown to hidden
    void ShowHelperOverlay(bool s) override {
        // Counts only a change from shown to hidden, so it must run before the flag is
        // overwritten. Hiding twice in a row adds one.
        hides += shown && !s;
        shown = s;
    }
    bool IsHelperOverlayShown() const override { return shown; }
};

struct Progress final : HelperProgress {
    int shownLevel = 0;
    int coins = 500;
    int GetHelperShownLevel() const override { return shownLevel; }
    void UpdateHelperShownLevel(int l) override { shownLevel = l; }
    bool CanBulb() const override { return coins >= 499; }
    // Takes the price without checking the balance. A second charge would bring the starting 500
    // coins to -498, so it cannot pass unnoticed.
    void DeductCoinsBulb() override { coins -= 499; }
};

struct Offer final : OutOfCoinsOffer {
    int shown = 0;
    void Show() override { ++shown; }
};

struct Device final : HelperDevice {
    int vibrations = 0;
    bool fails = false;
    void Vibrate() override {
        // Thrown before the count goes up, so a failed vibration is never counted as one.
        if (fails) throw std::runtime_error("no vibrator");
        ++vibrations;
    }
};

struct Crashes final : HelperCrashSink {
    std::vector<std::pair<std::string, std::string>> logged;
    void LogException(std::string_view where, std::string_view what) override {
        // The pair stores its own strings, because the views may not outlive the call.
        logged.emplace_back(where, what);
    }
};

// Finds no text at all; the script reaches the controller as a string through Initialize.
struct NoAssets final : ResourceStore {
    std::optional<std::string> LoadText(std::string_view) const override { return std::nullopt; }
};

using test::Hint;
using test::Level;
using test::Script;

// Puts the real controller and its art on top of the doubles above. Start or StartScript has to
// come before Run and the accessors, as they all go through root or a hint on show.
class TutorialStepsTest : public ::testing::Test {
  protected:
    TutorialStepsTest() {
        scene.AddCanvas("HUDRoot");
        art = BuildTutorialArt(scene);
    }
    /// One level (3 unless told) with the given hints.
    void Start(const std::vector<std::string>& hints, int lvl = 3) {
        StartScript(Script({Level(lvl, hints)}), lvl);
    }
    void StartScript(const std::string& script, int lvl) {
        // A test may start several scripts in turn. Each gets a new controller, while the art and
        // the doubles carry over, so their records keep growing unless the test resets them.
        root = std::make_unique<QVHelperRoot>(
            scene, assets, art,
            HelperPorts{&board, &play, &overlay, &progress, &offer, &device, &crashes});
        // The script has to be read before a level can be shown. A test that wants a level already
        // taught sets progress.shownLevel before this point.
        root->Initialize(script);
        root->ShowHelpers(lvl);
    }
    /// Frames of the controller (while it runs) and of the timelines, for `seconds`.
    void Run(float seconds) {
        // Rounds to the nearest frame: 0.28 seconds is 16.8 frames and runs 17. Adding the half
        // also keeps Run(Frame) at exactly one.
        for (int i = static_cast<int>(seconds / Frame + 0.5f); i > 0; --i) {
            // Asked anew each frame, since an update can end the last step and stop the controller
            // midway.
            if (root->IsProcessing()) root->Update(Frame);
            // Stops are collected while both players advance and delivered afterwards, so a
            // handler cannot change a timeline in the middle of its step. The list starts empty
            // each frame, so no stop is delivered twice.
            std::vector<TimelineEvent> events;
            for (Node* n : {art.helperBoxCaption, art.helperBulb})
                n->Player().Advance(Frame, events);
            for (const TimelineEvent& e : events) e.player->DeliverStopped(e.name);
        }
    }
    Node& Bulb() const { return *art.helperBulb; }
    // The pool's head counts the objects in use, so 0 means that no hint of this kind is up.
    bool Shows(const char* pool) { return root->Pool(pool).Head() > 0; }
    // Needs a timeline to have been started on the bulb, as the current one is dereferenced
    // unchecked.
    const std::string& BulbTimeline() const { return Bulb().Player().Current()->name; }
    // The current step must hold at least one hint. If the first is of another kind, the reference
    // cast throws and the test fails.
    template <class Kind>
    Kind& First() {
        return dynamic_cast<Kind&>(*root->CurrentStep().front());
    }

    Scene scene;
    TutorialArtRefs art;
    NoAssets assets;
    Board board;
    Play play;
    Overlay overlay;
    Progress progress;
    Offer offer;
    Device device;
    Crashes crashes;
    // Declared last and so destroyed first, while the scene, the art and the doubles it points to
    // still exist.
    std::unique_ptr<QVHelperRoot> root;
};

TEST_F(TutorialStepsTest, AHandOnACellWithoutSlicesEndsItsStepAFrameLater) {
    Start({Hint("HAND", 1, 1, 2), Hint("HAND", 2, 2, 2)});
    // The hand is complete as soon as it starts, yet the step number moves on only in the next
    // update.
    ASSERT_EQ(root->SeqPtr(), 1);
    EXPECT_TRUE(root->CurrentStep().front()->IsComplete());
    EXPECT_FALSE(Shows("HAND"));
    Run(Frame);
    EXPECT_EQ(root->SeqPtr(), 2);
    EXPECT_TRUE(Shows("HAND"));
    EXPECT_EQ(play.marks.back(), (std::pair{4, false}));  // only (2, 2): flat index 1 x 3 + 1
}

TEST_F(TutorialStepsTest, ATapHandEndsItsStepAfterItsFadeAndAMergeHandOnlyAtACompletedTile) {
    struct Case {
        const char* trigger;
        bool endsByTap;
    };
    for (const Case c : {Case{"TAP", true}, Case{"MERGE", false}}) {
        SCOPED_TRACE(c.trigger);
        Start({Hint("HAND", 1, 1, 1, c.trigger), Hint("HAND", 2, 2, 2)});
        // Long enough for the fade-in to finish, so the tap meets a hand that is fully up.
        Run(2);
        root->OnBeginTap();
        EXPECT_TRUE(play.marks.back().second) << "every cell is free once the hand is answered";
        // 17 frames after the tap the step still runs; the two frames that follow take it past the
        // end of the fade.
        Run(0.28f);
        EXPECT_EQ(root->SeqPtr(), 1);
        Run(0.04f);
        EXPECT_EQ(root->SeqPtr(), c.endsByTap ? 2 : 1);
        if (c.endsByTap) continue;
        Run(3);
        EXPECT_EQ(root->SeqPtr(), 1) << "a faded hand still waits for its merge";
        // The merge is only noted here; the step changes in the update of the next frame.
        root->OnMerge();
        Run(Frame);
        EXPECT_EQ(root->SeqPtr(), 2);
    }
}

TEST_F(TutorialStepsTest, TheDimmingStaysBetweenStepsOnlyWhenTheNextStartsWithAHandOrAnArrow) {
    struct Case {
        const char* next;
        bool stays;
    };
    for (const Case c : {Case{"HAND", true}, Case{"ARROW", true}, Case{"ARROWSTATICNOMASK", false},
                         Case{"INFO", false}}) {
        SCOPED_TRACE(c.next);
        // Clears the count of the case before, as the same overlay serves all four.
        overlay = Overlay{};
        Start({Hint("HAND", 1, 1, 1, "TAP"), Hint(c.next, 2, 2, 2, "TAP", "Next", 3, 3)});
        Run(1);
        ASSERT_TRUE(overlay.shown);
        root->OnBeginTap();
        Run(0.5f);
        ASSERT_EQ(root->SeqPtr(), 2);
        // Counting the hides catches a dimming that goes off for a single frame between the steps,
        // which the final state alone would not show.
        EXPECT_EQ(overlay.hides, c.stays ? 0 : 1);
    }
}

TEST_F(TutorialStepsTest, TheLastStepRecordsTheLevelAsTaughtAndRunsNoMore) {
    Start({Hint("HAND", 1, 1, 1, "TAP"), Hint("INFO", 2, 0, 0, "TAP", "Well done")});
    Run(1);
    root->OnBeginTap();
    Run(0.5f);
    ASSERT_EQ(root->SeqPtr(), 2);
    EXPECT_EQ(root->Caption(), "Well done");
    // Reaching the last step is not enough: the level is recorded only once that step has ended.
    EXPECT_EQ(progress.shownLevel, 0);
    root->OnBeginTap();
    Run(Frame);
    EXPECT_TRUE(root->CurrentStep().empty());
    EXPECT_EQ(progress.shownLevel, 3);
    EXPECT_FALSE(root->IsProcessing());
}

TEST_F(TutorialStepsTest, AKindTheGameDoesNotKnowGivesNoHintAndTheNextStepRuns) {
    Start({Hint("POINTER", 1, 1, 1), Hint("HAND", 2, 2, 2)});
    // The step left empty is passed over at once, with no frame run, unlike a hand that finds no
    // slices.
    EXPECT_EQ(root->SeqPtr(), 2);
    EXPECT_EQ(root->CurrentStep().size(), 1u);
}

TEST_F(TutorialStepsTest, TheMovingArrowReachesTheEndCellAndItsDotRunsAlongIt) {
    // From (1, 1) at (300, 1300) to (3, 3) at (700, 900): 565.7 pixels down to the right.
    Start({Hint("ARROW", 1, 1, 1, "TAP", "Slide", 3, 3)});
    const Node& arrow = *root->Pool("ARROW").Objects().front();
    // 400 pixels across and 400 down make 565.7, rounded to 566.
    const int off = First<QVHelperArrow>().PixelOff();
    EXPECT_EQ(off, 566);  // the canvas is one unit a pixel on this screen
    EXPECT_FLOAT_EQ(arrow.Require("Root/Head").rect->anchoredPosition.x, 566);
    // The line stops 10 short of the head's position.
    EXPECT_FLOAT_EQ(arrow.Require("Root/Line").rect->sizeDelta.x, 566 - 10);
    // 315 degrees is 45 below the horizontal, pointing right and down.
    EXPECT_NEAR(arrow.Require("Root").LocalEuler().z, 315, 0.01);
    EXPECT_TRUE(overlay.shown);
    // Unlike a hand, the arrow leaves every cell free, as its slide needs more than one.
    EXPECT_EQ(play.marks.back(), (std::pair{0, true}));
    Run(0.75f + 0.5f);  // fade in, then half of the dot's run
    const Node& dot = arrow.Require("Root/Dot");
    EXPECT_NEAR(dot.rect->anchoredPosition.x, 283, 20);  // within a frame of half-way
    EXPECT_GT(dot.opacity->alpha, 0.5f);
}

TEST_F(TutorialStepsTest, ALockedBulbCostsItsPriceOnceAndASecondTapClosesTheCaptionForFree) {
    Start({Hint("BULB", 1, 0, 0, "NONE", "Start with the top tile")});
    EXPECT_TRUE(Bulb().Active());
    EXPECT_TRUE(Bulb().Require("BtnBulb/BGLocked/IconCoin").Active());
    root->OnBulbBtnClick();
    // 500 less the price of 499.
    EXPECT_EQ(progress.coins, 1);
    EXPECT_FALSE(root->IsBulbLocked());
    EXPECT_FALSE(Bulb().Require("BtnBulb/BGLocked/IconCoin").Active());
    // Paying for the bulb records the level as taught at once, without waiting for its steps to
    // end.
    EXPECT_EQ(progress.shownLevel, 3);
    EXPECT_TRUE(root->WasBulbCaptionShown());
    EXPECT_EQ(root->Caption(), "Start with the top tile");
    root->OnBulbBtnClick();
    EXPECT_EQ(progress.coins, 1);
    EXPECT_FALSE(root->WasBulbCaptionShown());
    EXPECT_EQ(root->Caption(), "");
    EXPECT_EQ(offer.shown, 0);
}

TEST_F(TutorialStepsTest, ALockedBulbWithoutTheCoinsOpensTheOfferAndStaysLocked) {
    // One coin below the price, the nearest balance that must be refused.
    progress.coins = 498;
    Start({Hint("BULB", 1, 0, 0, "NONE", "Start with the top tile")});
    root->OnBulbBtnClick();
    EXPECT_EQ(offer.shown, 1);
    EXPECT_EQ(progress.coins, 498);
    EXPECT_TRUE(root->IsBulbLocked());
    EXPECT_EQ(progress.shownLevel, 0);
    EXPECT_FALSE(root->WasBulbCaptionShown());
}

TEST_F(TutorialStepsTest, ALockedBulbComesUpAfterTwentySecondsAndNagsUntilARestart) {
    Start({Hint("BULB", 1, 0, 0, "NONE", "Start here")});
    // Ends just short of the 20 seconds; the next 0.2 crosses them, and the one vibration falls in
    // between.
    Run(19.9f);
    EXPECT_EQ(device.vibrations, 0);
    Run(0.2f);
    EXPECT_EQ(device.vibrations, 1);
    Run(0.3f);
    EXPECT_FLOAT_EQ(Bulb().opacity->alpha, 1);
    EXPECT_TRUE(Bulb().opacity->interactable);
    Run(0.7f);
    EXPECT_EQ(BulbTimeline(), "QVHelperBulbVibrate");
    Run(6);
    EXPECT_EQ(First<QVHelperBulb>().Action(), "IDLE");  // shaken again at 6 s, resting since

    root->OnReload();
    EXPECT_EQ(First<QVHelperBulb>().Action(), "");
    EXPECT_EQ(BulbTimeline(), "QVHelperBulbHide");
    // Covers two more of the six-second rounds, in which a bulb that still nagged would have been
    // shaken again.
    Run(12);
    EXPECT_EQ(BulbTimeline(), "QVHelperBulbHide") << "no more shaking after the restart";
    EXPECT_FALSE(Bulb().Active());
}

TEST_F(TutorialStepsTest, ARestartClosesAnOpenBulbCaption) {
    progress.shownLevel = 3;  // a replay: the bulb is free
    Start({Hint("BULB", 1, 0, 0, "NONE", "Start here")});
    root->OnBulbBtnClick();
    ASSERT_TRUE(root->WasBulbCaptionShown());
    root->OnReload();
    EXPECT_FALSE(root->WasBulbCaptionShown());
    EXPECT_EQ(root->Caption(), "");
}

TEST_F(TutorialStepsTest, AFailedVibrationGoesToTheCrashSinkAndTheBulbComesUpAnyway) {
    device.fails = true;
    Start({Hint("BULB", 1, 0, 0, "NONE", "Start here")});
    // Past the failed vibration and the fade-in that follows it. A single entry in the log means
    // the call was not tried again.
    Run(20.5f);
    ASSERT_EQ(crashes.logged.size(), 1u);
    EXPECT_EQ(crashes.logged[0].first, "QVHelperBulb.Step(Vibrate)");
    EXPECT_EQ(crashes.logged[0].second, "no vibrator");
    EXPECT_FLOAT_EQ(Bulb().opacity->alpha, 1);
}

TEST_F(TutorialStepsTest, TheBulbWaitsWhileAScreenStopsBoardPlay) {
    Start({Hint("BULB", 1, 0, 0, "NONE", "Start here")});
    play.on = false;
    // Longer than the bulb's 20-second wait, so it would have vibrated by now if time counted
    // while play is off.
    Run(25);
    EXPECT_EQ(device.vibrations, 0);
    play.on = true;
    Run(20.1f);
    EXPECT_EQ(device.vibrations, 1);
}

TEST_F(TutorialStepsTest, ATaughtLevelKeepsOnlyItsBulbAndAReplayRunsItWithTheBulbFree) {
    progress.shownLevel = 5;
    // Both levels count as taught. LEVEL3 has no bulb and is dropped. LEVEL4 has one and keeps its
    // hands too: hand and bulb in step 1, a hand in step 2.
    StartScript(Script({Level(3, {Hint("HAND", 1, 1, 1)}),
                        Level(4, {Hint("HAND", 1, 1, 1), Hint("BULB", 1, 0, 0, "NONE", "Tip"),
                                  Hint("HAND", 2, 2, 2)})}),
                3);
    EXPECT_FALSE(root->GetHelperData().Helpers.contains("LEVEL3"));
    EXPECT_TRUE(root->CurrentStep().empty());
    EXPECT_FALSE(Shows("HAND"));

    root->ShowHelpers(4);
    EXPECT_EQ(root->SeqMax(), 2);
    ASSERT_EQ(root->CurrentStep().size(), 2u);
    EXPECT_TRUE(Shows("HAND"));
    EXPECT_FALSE(root->IsBulbLocked());
    // No frame has run yet: a free bulb is fully visible at once instead of after 20 seconds.
    EXPECT_FLOAT_EQ(Bulb().opacity->alpha, 1);
    EXPECT_FALSE(Bulb().Require("BtnBulb/BGLocked/IconCoin").Active());
    Run(25);
    EXPECT_EQ(device.vibrations, 0) << "a free bulb does not nag";
    root->OnBulbBtnClick();
    EXPECT_EQ(progress.coins, 500);
}

TEST_F(TutorialStepsTest, HintsFadeWithTheBoardUnderAScreenAndComeBackAfterIt) {
    Start({Hint("HAND", 1, 1, 1, "MERGE", "Tap the tile"), Hint("INFO", 2, 0, 0)});
    Run(1.5f);
    Node& hand = *root->Pool("HAND").Objects().front();
    ASSERT_FLOAT_EQ(hand.opacity->alpha, 1);
    play.on = false;  // the screen stops board play, then covers the board
    root->Hide();
    Run(0.2f);
    // Falls in the middle of the fade-out, which must carry on from where it is and reach 0 in the
    // time left.
    root->Hide();  // the cover says it too
    Run(Frame);
    EXPECT_LT(hand.opacity->alpha, 0.5f) << "a second word to hide must not flash the hand back";
    Run(0.3f);
    EXPECT_FLOAT_EQ(hand.opacity->alpha, 0);
    EXPECT_FALSE(overlay.shown);
    EXPECT_FALSE(art.helperBoxCaption->Active());
    EXPECT_FALSE(play.on) << "putting the hints away must not wake the board under the screen";

    root->Show();
    Run(1);
    EXPECT_FLOAT_EQ(hand.opacity->alpha, 1);
    EXPECT_TRUE(overlay.shown);
    EXPECT_TRUE(art.helperBoxCaption->Active());
    EXPECT_EQ(art.helperBoxCaption->Require("Box/TextCaption").label->text, "Tap the tile");
    // Going away and coming back is not an answer to the hint, so the same step is still running.
    EXPECT_EQ(root->SeqPtr(), 1);
}

TEST_F(TutorialStepsTest, AHintStillFadingInIsNotFadedInAgainWhenTheBoardComesBack) {
    Start({Hint("HAND", 1, 1, 1)});
    Run(0.3f);
    // Both calls come before the next frame. ActionEx still reads HIDE, while Action keeps its own
    // fade-in going and reaches TAP after 0.3 + 0.6 seconds.
    root->Hide();
    root->Show();
    EXPECT_EQ(First<QVHelperHand>().ActionEx(), "HIDE");
    Run(0.6f);
    EXPECT_EQ(First<QVHelperHand>().Action(), "TAP") << "the fade-in runs on under the screen";
}

TEST_F(TutorialStepsTest, AStaticArrowWithoutMaskGoesAtAnyTouchAndLeavesTheBoardFree) {
    Start({Hint("ARROWSTATICNOMASK", 1, 2, 2, "TAP", "There"), Hint("HAND", 2, 1, 1)});
    EXPECT_FALSE(overlay.shown);
    EXPECT_TRUE(play.marks.empty());
    // The variant without a mask draws its object from the plain static arrow's pool. Cell (2, 2)
    // lies at (500, 1100), and an offset of 40 gives 20 across and 34.641 down.
    const Vec3 at = root->Pool("ARROWSTATIC").Objects().front()->WorldPosition();
    EXPECT_NEAR(at.x, 500 + 20, 0.01);  // 0.4 of the edge, 60 degrees below to the right
    EXPECT_NEAR(at.y, 1100 - 34.641, 0.01);
    Run(1);
    root->OnBeginTapAnyWhere();
    Run(0.35f);
    EXPECT_EQ(root->SeqPtr(), 2);
}

TEST_F(TutorialStepsTest, AnInfoWithTapEndsAtTheNextTouchAndOneWithoutNeverEnds) {
    Start({Hint("INFO", 1, 0, 0, "TAP", "Read me"), Hint("INFO", 2, 0, 0, "NONE", "And me")});
    EXPECT_EQ(root->Caption(), "Read me");
    root->OnBeginTap();
    Run(Frame);
    ASSERT_EQ(root->SeqPtr(), 2);
    // With the trigger NONE neither a touch, a merge nor time ends the hint, so the step stays
    // until something puts the whole sequence away.
    root->OnBeginTap();
    root->OnMerge();
    Run(5);
    EXPECT_EQ(root->SeqPtr(), 2);
}

TEST_F(TutorialStepsTest, TheLevelsEndPutsEverythingAwayAndAWinInTheLastStepTeachesIt) {
    Start({Hint("HAND", 1, 1, 1, "TAP"), Hint("HAND", 2, 2, 2)});
    Run(1);
    root->OnBeginTap();
    Run(0.5f);
    ASSERT_EQ(root->SeqPtr(), 2);
    // Called in step 2 of 2, so the level is recorded although the last hand was never answered.
    root->Destroy();  // the winning merge
    EXPECT_EQ(progress.shownLevel, 3);
    EXPECT_FALSE(overlay.shown);
    EXPECT_FALSE(root->IsProcessing());
    EXPECT_FALSE(Shows("HAND"));
    EXPECT_TRUE(root->CurrentStep().empty());
}

TEST_F(TutorialStepsTest, AWinBeforeTheLastStepDoesNotTeachTheLevel) {
    Start({Hint("HAND", 1, 1, 1), Hint("HAND", 2, 2, 2)});
    // Still in step 1 of 2, so the level is not recorded and its hints can come again.
    root->Destroy();
    EXPECT_EQ(progress.shownLevel, 0);
}

TEST_F(TutorialStepsTest, ANewLevelEndsTheRunningSequenceAndReturnsItsObjects) {
    StartScript(Script({Level(3, {Hint("HAND", 1, 1, 1)}), Level(4, {Hint("HAND", 1, 2, 2)})}), 3);
    Node& first = *root->Pool("HAND").Objects().front();
    root->ShowHelpers(4);
    // Still one object in use: the old hand went back to the pool before level 4 took one.
    EXPECT_EQ(root->Pool("HAND").Head(), 1);
    EXPECT_TRUE(first.Active());  // the same object, now on level 4's cell
    EXPECT_NEAR(first.WorldPosition().x, 500, 0.01);
}

TEST_F(TutorialStepsTest, ARestartPutsTheStepAwayWithoutStartingTheNextOne) {
    Start({Hint("HAND", 1, 1, 1, "TAP"), Hint("ARROWSTATICNOMASK", 2, 2, 2)});
    Run(1);
    // Ends the step by another path than a tap: the hint goes, but step 2 does not follow and
    // nothing is recorded.
    root->OnReload();
    Run(0.5f);
    EXPECT_TRUE(root->CurrentStep().empty()) << "the rebuilt board starts the level's steps";
    EXPECT_FALSE(Shows("ARROWSTATIC"));
    EXPECT_FALSE(overlay.shown);
    EXPECT_EQ(progress.shownLevel, 0);
    // Because the level was not recorded as taught, its script is still there and starts again
    // from step 1.
    root->ShowHelpers(3);
    EXPECT_EQ(root->SeqPtr(), 1);
    EXPECT_TRUE(Shows("HAND"));
}

}  // namespace
}  // namespace qv
