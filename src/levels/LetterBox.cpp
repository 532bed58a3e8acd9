/*
 * Picks the camera half-height that keeps the minimum world area visible, then passes it to the
 * camera; ComputeLetterBox must run before SetCameraOrtho.
 */
#include "levels/LetterBox.h"

#include <algorithm>

namespace qv {

void LetterBox::ComputeLetterBox(int screenW, int screenH, ScreenWMetrics& metrics) {
    screenW_ = screenW;
    screenH_ = screenH;
    const float aspect = static_cast<float>(screenW) / static_cast<float>(screenH);
    // 1080 by 1920 gives 8, a 9 by 16 world; 1080 by 2400 gives 10, so 9 by 20.
    orthoSize = std::max(9.0f / aspect * 0.5f, 8.0f);
    visibleHeight = 2.0f * orthoSize;
    visibleWidth = visibleHeight * aspect;
    metrics.Left = -visibleWidth / 2.0f;
    metrics.Right = visibleWidth / 2.0f;
    metrics.Top = visibleHeight / 2.0f;
    metrics.Bottom = -visibleHeight / 2.0f;
    metrics.Width = visibleWidth;
    metrics.Height = visibleHeight;
}

void LetterBox::SetCameraOrtho(OrthoCamera& cam) const {
    cam.orthoSize = orthoSize;
    cam.screenW = screenW_;
    cam.screenH = screenH_;
}

}  // namespace qv
