#pragma once
// The visible world rectangle: at least 9 units wide and 16 high, centred on the origin.

#include "engine/OrthoCamera.h"

namespace qv {

/// The visible world, world units.
struct ScreenWMetrics {
    float Left = 0;
    float Right = 0;
    float Top = 0;
    float Bottom = 0;
    float Width = 0;
    float Height = 0;
};

class LetterBox {
  public:
    /// Fills `metrics` and the three values below for a screen of w × h pixels.
    void ComputeLetterBox(int screenW, int screenH, ScreenWMetrics& metrics);
    /// Sets the camera's half-height and screen size to what ComputeLetterBox found.
    void SetCameraOrtho(OrthoCamera& cam) const;

    float orthoSize = 0;
    float visibleHeight = 0;
    float visibleWidth = 0;

  private:
    int screenW_ = 0;
    int screenH_ = 0;
};

}  // namespace qv
