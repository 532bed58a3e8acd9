/*
 * Gathers finger events as they arrive and turns them into one phase per tracked finger each
 * frame. Down, Move, Up and Cancel just record into the finger's entry; NextFrame reads those
 * records, builds the touches and drops the fingers whose end it has reported.
 */
#include "engine/scene/Touch.h"

#include <algorithm>

namespace qv {

TouchTracker::Finger* TouchTracker::FindFinger(int id) {
    // Lifted fingers are skipped, so an id that comes down again before its end was reported gets
    // a fresh entry.
    for (Finger& f : fingers_)
        if (f.id == id && !f.ended) return &f;
    return nullptr;
}

void TouchTracker::Down(int finger, Vec2 position) {
    if (FindFinger(finger)) return;
    fingers_.push_back({finger, position, position, true, false, false, false, false});
}

void TouchTracker::Move(int finger, Vec2 position) {
    if (Finger* f = FindFinger(finger)) {
        f->position = position;
        f->moved = true;
    }
}

void TouchTracker::Up(int finger, Vec2 position) {
    if (Finger* f = FindFinger(finger)) {
        f->position = position;
        f->ended = true;
    }
}

void TouchTracker::Cancel(int finger) {
    if (Finger* f = FindFinger(finger)) {
        f->ended = true;
        f->canceled = true;
    }
}

std::vector<Touch> TouchTracker::NextFrame() {
    std::vector<Touch> out;
    for (Finger& f : fingers_) {
        Touch t{f.id,
                f.position,
                {f.position.x - f.reported.x, f.position.y - f.reported.y},
                TouchPhase::Stationary};
        if (f.began) {
            t.phase = TouchPhase::Began;
            f.began = false;
        } else if (f.ended) {
            t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            f.done = true;
        } else if (f.moved && (t.deltaPosition.x != 0 || t.deltaPosition.y != 0)) {
            t.phase = TouchPhase::Moved;
        }
        f.moved = false;
        // The next delta counts from here: reported at x 10, then moved to 12 and 15, the finger
        // shows a delta of 5.
        f.reported = f.position;
        out.push_back(t);
    }
    std::erase_if(fingers_, [](const Finger& f) { return f.done; });
    return out;
}

}  // namespace qv
