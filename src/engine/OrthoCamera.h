#pragma once
// An orthographic camera looking down the z axis, centred on (x, y); pixel y grows upwards.

#include "engine/Vec.h"

namespace qv {

struct OrthoCamera {
    float orthoSize = 8.0f;  ///< half the visible height, world units
    int screenW = 1080;      ///< pixels
    int screenH = 1920;      ///< pixels
    Vec3 position{0.0f, 0.0f, -10.0f};

    float Aspect() const { return static_cast<float>(screenW) / static_cast<float>(screenH); }

    /// Viewport coordinates (0..1 across the screen) of a world point.
    Vec2 WorldToViewport(Vec3 world) const;
    /// Pixel position of a world point; z of the result is `world.z` minus the camera's z.
    Vec3 WorldToScreen(Vec3 world) const;
    /// World point of a pixel position at distance `screen.z` in front of the camera.
    Vec3 ScreenToWorld(Vec3 screen) const;
    /// World point of a viewport position (0..1 across the screen) at distance `viewport.z`.
    Vec3 ViewportToWorld(Vec3 viewport) const;
    /// Viewport position of a pixel position (z kept).
    Vec3 ScreenToViewport(Vec3 screen) const {
        return {screen.x / static_cast<float>(screenW), screen.y / static_cast<float>(screenH),
                screen.z};
    }
    /// Pixel position of a viewport position (z kept).
    Vec3 ViewportToScreen(Vec3 viewport) const {
        return {viewport.x * static_cast<float>(screenW), viewport.y * static_cast<float>(screenH),
                viewport.z};
    }
};

}  // namespace qv
