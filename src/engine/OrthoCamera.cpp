/*
 * Maps points between world, viewport and pixel space, scaling about the camera's centre.
 */
#include "engine/OrthoCamera.h"

namespace qv {

Vec2 OrthoCamera::WorldToViewport(Vec3 world) const {
    const float height = 2.0f * orthoSize;
    const float width = height * Aspect();
    // The camera's centre lands on 0.5; with orthoSize 8, a point 8 units above it gives 8 / 16 +
    // 0.5 = 1, the top edge.
    return {(world.x - position.x) / width + 0.5f, (world.y - position.y) / height + 0.5f};
}

Vec3 OrthoCamera::WorldToScreen(Vec3 world) const {
    const Vec2 v = WorldToViewport(world);
    return {v.x * static_cast<float>(screenW), v.y * static_cast<float>(screenH),
            world.z - position.z};
}

Vec3 OrthoCamera::ScreenToWorld(Vec3 screen) const {
    const float height = 2.0f * orthoSize;
    const float width = height * Aspect();
    // Inverts WorldToScreen, adding back the camera's z that it subtracted.
    return {position.x + (screen.x / static_cast<float>(screenW) - 0.5f) * width,
            position.y + (screen.y / static_cast<float>(screenH) - 0.5f) * height,
            position.z + screen.z};
}

Vec3 OrthoCamera::ViewportToWorld(Vec3 viewport) const {
    return ScreenToWorld(ViewportToScreen(viewport));
}

}  // namespace qv
