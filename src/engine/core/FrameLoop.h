#pragma once
// Controllers in a stable order, the processed set, delayed calls (by name too) and
// end-of-frame callbacks. Nothing here reads a wall clock: time advances by the frame times fed in.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Controller.h"

namespace qv {

class FrameLoop {
  public:
    /// Where a caught error goes: the place ("GameLogic.Update") and the message.
    using ErrorSink = std::function<void(const std::string& where, const std::string& what)>;

    /// Adds a controller; `priority` orders updates (lower first), ties in order of adding.
    void Add(Controller& c, int priority = 0);
    /// Forgets a controller (safe during a walk: it is skipped from then on).
    void Remove(Controller& c);
    /// Calls Initialize on every controller added so far, once each.
    void Start();

    /// Runs `fn` once, `seconds` from now (game time); a name lets it be cancelled. Returns an id.
    int After(double seconds, std::function<void()> fn, std::string name = {});
    /// Cancels every pending call of that name; returns how many.
    int Cancel(std::string_view name);
    bool Cancel(int id);
    bool IsScheduled(std::string_view name) const;
    /// Runs `fn` at the end of the current frame (one added while those run waits a frame).
    void AtEndOfFrame(std::function<void()> fn);

    /// Phase 1 of a frame: advances time and updates the processed controllers.
    void UpdateControllers(float dt);
    /// Phase 2: runs the delayed calls that are due.
    void RunDueCalls();
    /// Last phase: runs the end-of-frame callbacks.
    void RunEndOfFrame();

    double Time() const { return time_; }  ///< seconds of game time
    std::uint64_t Frame() const { return frame_; }
    /// How many controllers the last walk updated.
    std::size_t ProcessedCount() const { return processed_.size(); }
    /// True when some controller has its processing on (or asked for it since the last walk)
    /// and does more than wait for input.
    bool HasBusyController() const;
    /// True when end-of-frame callbacks wait for the next frame.
    bool HasEndOfFrameWork() const { return !endOfFrame_.empty(); }
    /// Game time of the earliest pending delayed call; infinity when none.
    double NextDue() const;
    /// Moves game time on by `seconds` without a frame (time the window spent waiting while
    /// nothing moved), so delayed calls come due on the clock's time; the controllers that were
    /// processing through the wait get those seconds in their next update.
    void Skip(double seconds);
    void SetErrorSink(ErrorSink sink) { errors_ = std::move(sink); }
    /// Runs `fn`, reporting an exception to the error sink under `where` instead of throwing.
    void Guard(const char* where, const std::function<void()>& fn) const;

  private:
    friend class Controller;
    void ProcessingChanged() { dirty_ = true; }

    struct Entry {
        Controller* c;
        int priority;
        std::uint64_t seq;
        bool initialized;
    };
    struct Call {
        double due;
        std::uint64_t seq;
        int id;
        std::string name;
        std::function<void()> fn;
    };
    std::vector<Entry> controllers_;
    std::vector<Controller*> processed_;
    bool dirty_ = false;
    std::vector<Call> calls_;
    std::vector<std::function<void()>> endOfFrame_;
    double time_ = 0;
    double skipped_ = 0;
    std::vector<Controller*> waited_;  // processing while the skipped time passed
    std::uint64_t frame_ = 0;
    std::uint64_t seq_ = 0;
    int nextId_ = 1;
    ErrorSink errors_;
};

}  // namespace qv
