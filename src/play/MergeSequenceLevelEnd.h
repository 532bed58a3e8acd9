#pragma once
// The level-end hand-over while there is no score screen: when the game state has moved on to
// the next level it asks the score screen to show; this one builds the next level's board at
// once, so that level follows level.

#include "render/GameRenderer.h"
#include "state/GameStatePorts.h"

namespace qv {

class MergeSequenceLevelEnd final : public StateScoreScreen {
  public:
    /// The game state is made before the board builder; the builder is attached once it exists
    /// and must outlive the hand-over. Without one, Show does nothing.
    void Attach(GameRenderer& renderer) { renderer_ = &renderer; }

    /// Tears the finished board down and builds the live board (the next level's).
    void Show() override;

  private:
    GameRenderer* renderer_ = nullptr;
};

}  // namespace qv
