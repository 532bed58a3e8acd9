#pragma once
// A hint that only carries its step's caption. With TriggerNext "TAP" the next touch on an
// allowed cell, a merge or a restart ends its step; otherwise it never does.

#include "tutorial/QVHelperAbstract.h"

namespace qv {

class QVHelperInfo final : public QVHelperAbstract {
  public:
    using QVHelperAbstract::QVHelperAbstract;
    void Init() override { isComplete_ = false; }
    void Step(float) override {}
    void OnBeginTap(bool) override { Answer(); }
    void OnMerge() override { Answer(); }
    void OnReload() override { Answer(); }
    void Destroy() override { helperRoot_ = nullptr; }

  private:
    void Answer();
};

}  // namespace qv
