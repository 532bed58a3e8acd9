#pragma once
// The one clock the frame loop reads. The desktop uses the steady clock; the headless runner and
// tests step a manual clock by a fixed frame time, so runs repeat exactly.

#include <chrono>

namespace qv {

class Clock {
  public:
    virtual ~Clock() = default;
    /// Seconds since an arbitrary start.
    virtual double Now() const = 0;
};

class ManualClock final : public Clock {
  public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

  private:
    double now_ = 0;
};

class SteadyClock final : public Clock {
  public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace qv
