#pragma once
// An arrow from one tile to another with a dot that runs along it, showing a slide. Every cell
// is allowed while it shows; a touch sends it away.

#include "tutorial/QVHelperAbstract.h"

namespace qv {

class QVHelperArrow final : public QVHelperAbstract {
  public:
    using QVHelperAbstract::QVHelperAbstract;
    static constexpr float DurationShow = 0.75f, DurationMoveDot = 1, DurationIdle = 1;

    void Init() override;
    void Step(float dt) override;
    void OnBeginTap(bool IsBtnTap) override;
    void OnReload() override;
    void Show() override;
    void Hide() override;
    void Destroy() override;

    int PixelOff() const { return pixelOff_; }

  private:
    int pixelOff_ = 0;  ///< the head's distance from the start, canvas units
    Node* root_ = nullptr;
    Node* dot_ = nullptr;
    Node* line_ = nullptr;
};

}  // namespace qv
