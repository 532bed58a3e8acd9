#pragma once
// A hand that taps a tile, over and over, until the player touches the tile: then it fades
// away. With TriggerNext "TAP" that ends its step; otherwise the step waits for a merge that
// completes a tile.

#include "tutorial/QVHelperAbstract.h"

namespace qv {

class QVHelperHand : public QVHelperAbstract {
  public:
    using QVHelperAbstract::QVHelperAbstract;
    static constexpr float DurationShow = 0.75f, DurationTap = 0.3f, DurationIdle = 1;

    void Init() override;
    void Step(float dt) override;
    void OnBeginTap(bool IsBtnTap) override;
    void OnMerge() override { isComplete_ = true; }
    void OnReload() override;
    void Show() override;
    void Hide() override;
    void Destroy() override;

  private:
    Node* hand_ = nullptr;
    Node* tapDisc_ = nullptr;
};

}  // namespace qv
