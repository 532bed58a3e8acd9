#pragma once
// The browser names each touch by an identifier that may be large and is reused freely; the
// engine wants small finger numbers. Finger 0 is the mouse; a touch gets the smallest number
// from 1 that no finger down holds, and gives it back when it lifts.

#include <map>

namespace qv {

class FingerSlots {
  public:
    /// The finger of a touch that goes down (or is already down).
    int Down(long identifier);
    /// The finger of a touch that is down; -1 for an identifier that never went down.
    int Find(long identifier) const;
    /// The finger of a touch that lifts or is cancelled, freeing its number; -1 when unknown.
    int Release(long identifier);

  private:
    std::map<long, int> fingers_;
};

}  // namespace qv
