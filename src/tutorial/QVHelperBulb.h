#pragma once
// The bulb hint button. When the hint still has to be bought it comes up 20 s into its step,
// with a buzz of the phone, and then shakes every 6 s until it is tapped; a bought one just
// stands there. It never ends its step itself.

#include "tutorial/QVHelperAbstract.h"

namespace qv {

class QVHelperBulb final : public QVHelperAbstract {
  public:
    QVHelperBulb(QVHelperRoot& HelperRoot, JSHelperTypeData Data);
    static constexpr float DurationInit = 20, DurationZoom = 0.3f, DurationInitVibrate = 0.6f,
                           DurationIdle = 5, DurationVibrate = 1;

    void Init() override;
    void Step(float dt) override;
    void OnBeginTap(bool IsBtnTap) override;
    void OnReload() override;
    void Show() override;
    void Hide() override;
    void Destroy() override;

    bool ButtonTapped() const { return buttonTapped_; }

  private:
    bool buttonTapped_ = false;
};

}  // namespace qv
