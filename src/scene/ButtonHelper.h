#pragma once
// Enabling a button and asking whether the pointer is over one: what the HUD, the board and the
// screens all do with the scene's buttons, kept below every one of them.

#include "engine/Vec.h"

namespace qv {

class Node;
class Scene;

struct ButtonHelper {
    /// Lets the button take touches or not. A child "SkinShadeOff" shades a disabled button: it
    /// is shown when the button is disabled and hidden when it is enabled.
    static void EnableButton(Node& Btn, bool Enable);
    /// True when an interface element under the screen position (pixels, y up) is tagged
    /// "BtnParts".
    static bool IsPointerOverButton(const Scene& scene, Vec2 Pos);
};

}  // namespace qv
