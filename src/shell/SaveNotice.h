#pragma once
// Shows the game state's save problems in the notice strip over play and takes it away when
// saving works again.

#include <string_view>

#include "engine/scene/Node.h"
#include "state/GameStatePorts.h"

namespace qv {

class SaveNotice final : public StateNotice {
  public:
    /// `strip` and its label node `text` belong to the scene and must outlive the notice.
    SaveNotice(Node& strip, Node& text) : strip_(strip), text_(text) {}

    void ShowProblem(std::string_view Message) override;
    void HideProblem() override;

  private:
    Node& strip_;
    Node& text_;
};

}  // namespace qv
