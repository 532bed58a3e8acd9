#pragma once
// A still arrow that points at a tile and pulses. The masked one dims the board and allows only
// its tile; the other one leaves the board as it is and goes at any touch, on the board or not.

#include "tutorial/QVHelperAbstract.h"

namespace qv {

class QVHelperArrowStaticMask : public QVHelperAbstract {
  public:
    using QVHelperAbstract::QVHelperAbstract;
    static constexpr float DurationShow = 0.75f, DurationAnim = 0.5f, DurationIdle = 1;

    void Init() override;
    void Step(float dt) override;
    void OnBeginTap(bool IsBtnTap) override;
    void OnReload() override;
    void Show() override;
    void Hide() override;
    void Destroy() override;

  protected:
    /// Whether the arrow dims the board (and so shows the dimming again when the board is back).
    virtual bool Masked() const { return true; }
    /// Takes the arrow and starts it; false when the cell has no drawn tile.
    bool Place();

  private:
    Node* root_ = nullptr;
};

class QVHelperArrowStaticNoMask final : public QVHelperArrowStaticMask {
  public:
    using QVHelperArrowStaticMask::QVHelperArrowStaticMask;
    void Init() override;
    void OnBeginTap(bool IsBtnTap) override;

  protected:
    bool Masked() const override { return false; }
};

}  // namespace qv
