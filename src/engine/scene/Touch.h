#pragma once
// Touches as the game polls them each frame: pixel positions with the origin bottom-left, y up.

#include <vector>

#include "engine/Vec.h"

namespace qv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{};       ///< pixels, y up
    Vec2 deltaPosition{};  ///< pixels moved since the last frame
    TouchPhase phase = TouchPhase::Began;
};

/// Turns raw finger events into one list of touches per frame. A finger that went down and up
/// within one frame shows as Began in that frame and Ended in the next, so no tap is lost.
class TouchTracker {
  public:
    void Down(int finger, Vec2 position);
    void Move(int finger, Vec2 position);
    void Up(int finger, Vec2 position);
    void Cancel(int finger);

    /// Closes the frame: the touches to report for it, in the order the fingers went down.
    std::vector<Touch> NextFrame();
    bool AnyDown() const { return !fingers_.empty(); }

  private:
    struct Finger {
        int id;
        Vec2 position;
        Vec2 reported;
        bool began;  // not yet reported as Began
        bool ended;  // lifted; report Ended once it has been reported as Began
        bool canceled;
        bool moved;
        bool done;  // Ended or Canceled has been reported
    };
    Finger* FindFinger(int id);
    std::vector<Finger> fingers_;
};

}  // namespace qv
