/*
 * Keeps a map from touch identifiers to finger numbers, filled by Down and emptied by Release.
 */
#include "backend/web/FingerSlots.h"

#include <set>

namespace qv {

int FingerSlots::Down(long identifier) {
    if (const int known = Find(identifier); known >= 0) return known;
    std::set<int> taken;
    for (const auto& [id, finger] : fingers_) taken.insert(finger);
    // Searches upwards from 1: with fingers 1 and 3 held, the next touch gets 2.
    int free = 1;
    while (taken.contains(free)) ++free;
    fingers_[identifier] = free;
    return free;
}

int FingerSlots::Find(long identifier) const {
    const auto it = fingers_.find(identifier);
    return it == fingers_.end() ? -1 : it->second;
}

int FingerSlots::Release(long identifier) {
    const int finger = Find(identifier);
    fingers_.erase(identifier);
    return finger;
}

}  // namespace qv
