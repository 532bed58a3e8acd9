#pragma once
// A vertical scroll view: the node is the viewport, `content` (a child anchored at the top)
// slides up and down under a finger and keeps gliding after release.

#include <vector>

#include "engine/scene/Touch.h"

namespace qv {

class Node;

class ScrollView {
  public:
    explicit ScrollView(Node& viewport) : viewport_(&viewport) {}

    Node* content = nullptr;          ///< the sliding child; its pivot and anchors at the top
    float decelerationRate = 0.135f;  ///< share of the velocity kept after one second

    /// 1 = top, 0 = bottom; 1 when the content fits.
    float NormalizedPosition() const;
    void SetNormalizedPosition(float v);
    /// Canvas units per second; positive while the content moves up.
    float Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = 0; }
    bool Dragging() const { return finger_ >= 0; }

    /// Engine: follows a finger that began inside the viewport, then glides.
    void Update(const std::vector<Touch>& touches, float dt);

  private:
    float Range() const;
    float Offset() const;
    void SetOffset(float y);

    Node* viewport_;
    int finger_ = -1;
    float velocity_ = 0;
    float lastLocalY_ = 0;
};

}  // namespace qv
