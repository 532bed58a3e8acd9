#pragma once
// Pushes a colour theme into the shared materials that the board, the HUD, the screens and the
// merge particles are drawn with, so one write recolours all of them.

#include "engine/scene/Scene.h"
#include "scene/ThemeTable.h"

namespace qv {

class MaterialHelper {
  public:
    /// `scene` must outlive the helper; its materials are made on first use.
    explicit MaterialHelper(Scene& scene) : scene_(scene) {}

    /// Writes every themed material (and the clear colour behind the pictures) from `theme`;
    /// `themeIdx` picks the particles' tint.
    void UpdateTheme(const GameTheme& theme, int themeIdx);

  private:
    Scene& scene_;
};

}  // namespace qv
