#pragma once
// A word of praise on a ribbon when a level is completed.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Timeline.h"
#include "engine/core/Random.h"

namespace qv {

class Node;

class FeedbackHelper {
  public:
    static constexpr std::array<std::string_view, 11> PraiseWords{
        "Excellent!", "Outstanding!", "Wonderful!", "Fantastic!",   "Brilliant!", "Impressive!",
        "Amazing!",   "Incredible!",  "Splendid!",  "Spectacular!", "Marvellous!"};

    /// The ribbon plays the flash; the text node carries the label the word goes into. Both
    /// nodes must outlive the helper.
    FeedbackHelper(Node& FeedbackRibbon, Node& FeedbackText,
                   std::shared_ptr<const Timeline> FeedbackFlash)
        : ribbon_(FeedbackRibbon), text_(FeedbackText), flash_(std::move(FeedbackFlash)) {}

    /// Makes the random source (from `seed`, so a run repeats) and the word list.
    void Initialize(std::uint64_t seed);
    /// A word chosen uniformly at random goes on the ribbon and the flash plays once.
    void Flash();

  private:
    Node& ribbon_;
    Node& text_;
    std::shared_ptr<const Timeline> flash_;
    Random random_;
    std::vector<std::string> words_;
};

}  // namespace qv
