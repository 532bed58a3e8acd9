/*
 * Checks that a flash puts a praise word into a label and starts a clip on the ribbon's player,
 * using a small node tree built by hand. Initialize is called before Flash, and its seed fixes the
 * sequence of words, so a run can be repeated exactly.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/TimelinePlayer.h"
#include "engine/scene/Node.h"
#include "shell/FeedbackHelper.h"

namespace qv {
namespace {

struct Ribbon {
    Ribbon() {
        text.label = std::make_unique<Label>();
        auto t = std::make_shared<Timeline>();
        t->name = "FeedbackFlash";
        t->Add(Tween("", TrackProperty::Alpha, {0}, {1}, 0, 0.5f));
        flash = t;
    }
    // Must stay declared before `text`, which binds to a child that this node owns.
    Node ribbon{"FeedbackRibbon"};
    Node& text = ribbon.AddChild("FeedbackText");
    std::shared_ptr<const Timeline> flash;
};

// Builds its own ribbon and helper on each call, so two runs share no state and differ only by
// seed and count.
std::vector<std::string> Words(std::uint64_t seed, int count) {
    Ribbon r;
    FeedbackHelper helper(r.ribbon, r.text, r.flash);
    helper.Initialize(seed);
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) {
        helper.Flash();
        words.push_back(r.text.label->text);
    }
    return words;
}

TEST(FeedbackHelper, TheElevenWordsInTheirOrder) {
    const std::vector<std::string> expected = {
        "Excellent!", "Outstanding!", "Wonderful!", "Fantastic!",   "Brilliant!", "Impressive!",
        "Amazing!",   "Incredible!",  "Splendid!",  "Spectacular!", "Marvellous!"};
    EXPECT_EQ(std::vector<std::string>(FeedbackHelper::PraiseWords.begin(),
                                       FeedbackHelper::PraiseWords.end()),
              expected);
}

TEST(FeedbackHelper, FlashPutsAWordOnTheRibbonAndPlaysItsFlashOnce) {
    Ribbon r;
    FeedbackHelper helper(r.ribbon, r.text, r.flash);
    helper.Initialize(7);
    helper.Flash();
    const auto& words = FeedbackHelper::PraiseWords;
    EXPECT_NE(std::find(words.begin(), words.end(), r.text.label->text), words.end());
    ASSERT_NE(r.ribbon.player, nullptr);
    EXPECT_EQ(r.ribbon.player->Current(), r.flash.get());
    EXPECT_EQ(r.ribbon.player->Wrap(), WrapMode::None);
    std::vector<TimelineEvent> events;
    // 0.6 s passes the end of the 0.5 s fade, so the unlooped clip stops and reports one event
    // under its name.
    r.ribbon.player->Advance(0.6f, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "FeedbackFlash");
}

TEST(FeedbackHelper, EveryWordComesUpAboutEquallyOften) {
    std::map<std::string, int> seen;
    for (const std::string& w : Words(2026, 1100)) ++seen[w];
    ASSERT_EQ(seen.size(), 11u);
    // 1100 draws over 11 words average 100 each; the wide bounds allow for chance, and the fixed
    // seed keeps the counts the same on each run.
    for (const auto& [word, count] : seen) {
        EXPECT_GT(count, 60) << word;
        EXPECT_LT(count, 140) << word;
    }
}

TEST(FeedbackHelper, TheSeedDecidesTheWords) {
    EXPECT_EQ(Words(5, 30), Words(5, 30));
    EXPECT_NE(Words(5, 30), Words(6, 30));
}

TEST(FeedbackHelper, ATextWithoutLabelIsASceneError) {
    Node ribbon("FeedbackRibbon");
    Node& text = ribbon.AddChild("FeedbackText");
    FeedbackHelper helper(ribbon, text, nullptr);
    helper.Initialize(1);
    // The missing label is noticed only at the flash; construction and Initialize accept such a
    // node.
    EXPECT_THROW(helper.Flash(), SceneError);
}

}  // namespace
}  // namespace qv
