#pragma once
// Hands the results of work done off the main thread back to it. Any thread posts; the frame
// loop drains, so a service's callback always runs on the main thread, between controllers.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/Controller.h"

namespace qv {

class MainThreadQueue final : public Controller {
  public:
    std::string_view Name() const override { return "MainThreadQueue"; }
    /// From any thread: `fn` runs on the main thread at the next drain.
    void Post(std::function<void()> fn);
    /// Main thread: one more answer is awaited; the queue is drained every frame until it came.
    void Expect();
    /// Main thread: runs what was posted, in order. A callback that posts waits for the next drain.
    void Drain();
    /// Drains each frame while answers are awaited, then switches itself off.
    void Update(float dt) override;
    /// Answers still awaited.
    int Awaited() const { return awaited_; }
    /// Headless runs: each frame that awaits an answer waits for it (up to `limit`), so the same
    /// script gives the same frames however fast the disk is.
    void SettleEachFrame(std::chrono::milliseconds limit) { settleLimit_ = limit; }

  private:
    std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
    std::condition_variable postedOne_;
    std::chrono::milliseconds settleLimit_{0};
    int awaited_ = 0;  // main thread only
};

}  // namespace qv
