/*
 * Puts a randomly drawn word of praise on a label and plays the ribbon's flash over it; Initialize
 * must come before Flash.
 */
#include "shell/FeedbackHelper.h"

#include <stdexcept>

#include "engine/anim/TimelinePlayer.h"
#include "engine/scene/Node.h"

namespace qv {

void FeedbackHelper::Initialize(std::uint64_t seed) {
    random_.Seed(seed);
    words_.assign(PraiseWords.begin(), PraiseWords.end());
}

void FeedbackHelper::Flash() {
    // An empty word list doubles as the sign that Initialize has not run.
    if (words_.empty()) throw std::logic_error("FeedbackHelper.Flash before Initialize");
    if (!text_.label) throw SceneError("the praise text \"" + text_.Path() + "\" has no label");
    const int pick = random_.Range(0, static_cast<int>(words_.size()));
    text_.label.Edit().text = words_[static_cast<std::size_t>(pick)];
    ribbon_.Player().Play(flash_, WrapMode::None);
}

}  // namespace qv
