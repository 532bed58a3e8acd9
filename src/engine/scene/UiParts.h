#pragma once
// Small parts of interface nodes: opacity groups, masks and buttons.

namespace qv {

/// Alpha that multiplies down the tree; switches touches for everything below it.
struct OpacityGroup {
    float alpha = 1.0f;          ///< 0..1
    bool interactable = true;    ///< buttons below take presses
    bool blocksRaycasts = true;  ///< things below take part in the hit test
};

/// Makes the node's sprite shape limit the drawing of other nodes.
struct Mask {
    enum class Scope {
        Marked,      ///< masked sprites and labels below this node
        Everything,  ///< every node below this node (a scroll view's viewport)
        Global,      ///< masked sprites anywhere in the scene (lanes sliding over their cells)
    };
    Scope scope = Scope::Marked;
    bool showGraphic = false;  ///< also draw the mask's own sprite
};

/// A pressable node. A tap that begins and ends on it goes to the scene's button handler with
/// the node; the node's tag tells the game which button it was.
struct Button {
    bool interactable = true;
};

}  // namespace qv
