#include "services/MainThreadQueue.h"

#include <utility>

namespace qv {

void MainThreadQueue::Post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(fn));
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
    for (auto& fn : ready) {
        if (awaited_ > 0) --awaited_;
        fn();
    }
}

void MainThreadQueue::Update(float) {
    Drain();
    if (awaited_ == 0) SetProcessing(false);
}

}  // namespace qv
