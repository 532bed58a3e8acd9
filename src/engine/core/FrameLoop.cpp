/*
 * Runs controllers, delayed calls and end-of-frame callbacks on game time that is fed in.
 * UpdateControllers advances the time that RunDueCalls then compares against, so it comes first in
 * a frame; RunEndOfFrame closes it, and Skip accounts for time between frames. Changes to the
 * controllers or their processing flags mark the processed list as out of date, and the next walk
 * rebuilds it. The loop keeps plain pointers, so a controller must be removed before it is
 * destroyed.
 */
#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace qv {

void Controller::SetProcessing(bool on) {
    if (processing_ == on) return;
    processing_ = on;
    // Before Add there is no loop to tell; Add marks the list dirty itself, so an earlier request
    // still counts.
    if (loop_) loop_->ProcessingChanged();
}

void FrameLoop::Add(Controller& c, int priority) {
    c.loop_ = this;
    Entry e{&c, priority, seq_++, false};
    // upper_bound lands after equal priorities, which keeps ties in order of adding: a new 0 among
    // 0, 0, 5 goes to index 2.
    auto at =
        std::upper_bound(controllers_.begin(), controllers_.end(), e,
                         [](const Entry& a, const Entry& b) { return a.priority < b.priority; });
    controllers_.insert(at, e);
    dirty_ = true;
}

void FrameLoop::Remove(Controller& c) {
    std::erase_if(controllers_, [&](const Entry& e) { return e.c == &c; });
    // Blank the slot instead of erasing it: UpdateControllers may be walking this list by index,
    // and a shift would make it miss the next controller.
    std::replace(processed_.begin(), processed_.end(), &c, static_cast<Controller*>(nullptr));
    std::erase(waited_, &c);
    c.loop_ = nullptr;
    dirty_ = true;
}

void FrameLoop::Start() {
    // Initialize may add controllers; walk by index and take them in as they come.
    for (std::size_t i = 0; i < controllers_.size(); ++i) {
        if (controllers_[i].initialized) continue;
        // Set the flag and copy the pointer before the call, because an Add inside Initialize can
        // reallocate or shift the entries. The flag keeps a shifted entry from being initialized
        // twice.
        controllers_[i].initialized = true;
        Controller* c = controllers_[i].c;
        Guard((std::string(c->Name()) + ".Initialize").c_str(), [c] { c->Initialize(); });
    }
}

int FrameLoop::After(double seconds, std::function<void()> fn, std::string name) {
    const int id = nextId_++;
    // A negative delay counts as 0, so the call is due at the current time and runs in the next
    // RunDueCalls.
    calls_.push_back({time_ + std::max(0.0, seconds), seq_++, id, std::move(name), std::move(fn)});
    return id;
}

int FrameLoop::Cancel(std::string_view name) {
    const std::size_t before = calls_.size();
    std::erase_if(calls_, [&](const Call& c) { return c.name == name; });
    return static_cast<int>(before - calls_.size());
}

bool FrameLoop::Cancel(int id) {
    return std::erase_if(calls_, [&](const Call& c) { return c.id == id; }) > 0;
}

bool FrameLoop::IsScheduled(std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return c.name == name; });
}

void FrameLoop::AtEndOfFrame(std::function<void()> fn) {
    endOfFrame_.push_back(std::move(fn));
}

void FrameLoop::Guard(const char* where, const std::function<void()>& fn) const {
    try {
        fn();
    } catch (const std::exception& e) {
        // Without a sink the error is dropped. Exceptions not derived from std::exception pass
        // through to the caller.
        if (errors_) errors_(where, e.what());
    }
}

void FrameLoop::UpdateControllers(float dt) {
    time_ += dt;
    ++frame_;
    if (dirty_) {
        // The processed set changes only here, between walks.
        processed_.clear();
        for (const Entry& e : controllers_)
            if (e.c->processing_) processed_.push_back(e.c);
        dirty_ = false;
    }
    std::vector<Controller*> waited;
    waited.swap(waited_);
    const float slept = static_cast<float>(skipped_);
    skipped_ = 0;
    for (std::size_t i = 0; i < processed_.size(); ++i) {
        Controller* c = processed_[i];
        // Remove left a null here. A controller that was merely switched off during this walk is
        // still updated, as the list is rebuilt between walks.
        if (!c) continue;
        const bool wasWaiting = std::find(waited.begin(), waited.end(), c) != waited.end();
        // With dt = 0.016 and 2 s slept, a controller that was processing through the wait gets
        // 2.016; one switched on afterwards gets 0.016.
        const float step = wasWaiting ? dt + slept : dt;
        try {
            c->Update(step);
        } catch (const std::exception& e) {
            if (errors_) errors_(std::string(c->Name()) + ".Update", e.what());
        }
    }
}

void FrameLoop::RunDueCalls() {
    // Due calls are moved out before they run, so their functions can schedule or cancel without
    // disturbing this loop. A call they add waits for the next RunDueCalls, and one already moved
    // out can no longer be cancelled.
    std::vector<Call> due;
    for (auto it = calls_.begin(); it != calls_.end();) {
        // The margin absorbs rounding in the summed time: ten skips of 0.1 add up to slightly less
        // than 1.0, yet a call due at 1.0 still runs.
        if (it->due <= time_ + 1e-9) {
            due.push_back(std::move(*it));
            it = calls_.erase(it);
        } else {
            ++it;
        }
    }
    // std::sort does not keep equal elements in order, so seq settles calls due at the same
    // moment.
    std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (Call& c : due) Guard("FrameLoop.DelayedCall", c.fn);
}

bool FrameLoop::HasBusyController() const {
    return std::any_of(controllers_.begin(), controllers_.end(),
                       [](const Entry& e) { return e.c->processing_ && !e.c->WaitsForInput(); });
}

void FrameLoop::Skip(double seconds) {
    if (seconds <= 0) return;
    time_ += seconds;
    // Record the waiting controllers on the first Skip since the last update; later ones just add
    // seconds. Skips of 1 and 0.5 list a controller once and give it 1.5 extra.
    if (skipped_ == 0)
        for (Controller* c : processed_)
            if (c && c->processing_) waited_.push_back(c);
    skipped_ += seconds;
}

double FrameLoop::NextDue() const {
    double next = std::numeric_limits<double>::infinity();
    for (const Call& c : calls_) next = std::min(next, c.due);
    return next;
}

void FrameLoop::RunEndOfFrame() {
    std::vector<std::function<void()>> now;
    // Swapping first lets a callback call AtEndOfFrame without growing the vector being walked.
    now.swap(endOfFrame_);
    for (auto& fn : now) Guard("FrameLoop.EndOfFrame", fn);
}

}  // namespace qv
