/*
 * Collects closures from any thread in posted_ under mutex_ and runs them on the main thread,
 * while awaited_ keeps the frame updates on until the expected answers have come.
 */
#include "services/MainThreadQueue.h"

#include <utility>

namespace qv {

void MainThreadQueue::Post(std::function<void()> fn) {
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(fn));
    }
    postedOne_.notify_one();
}

void MainThreadQueue::Expect() {
    ++awaited_;
    SetProcessing(true);
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(posted_);
    }
    // Runs without the lock, so a callback may itself call Post.
    for (auto& fn : ready) {
        // A Post without an Expect must not take the count below zero.
        if (awaited_ > 0) --awaited_;
        fn();
    }
}

void MainThreadQueue::Update(float) {
    if (settleLimit_.count() > 0 && awaited_ > 0) {
        std::unique_lock lock(mutex_);
        postedOne_.wait_for(lock, settleLimit_, [this] { return !posted_.empty(); });
    }
    Drain();
    if (awaited_ == 0) SetProcessing(false);
}

}  // namespace qv
