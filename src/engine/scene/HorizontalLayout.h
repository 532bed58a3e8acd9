#pragma once
// Lays out the active children of an interface node left to right, centred vertically.

namespace qv {

class Node;
class TextMeasurer;

struct HorizontalLayout {
    float spacing = 0;       ///< canvas units between children
    float paddingLeft = 0;   ///< canvas units
    float paddingRight = 0;  ///< canvas units
    bool fitWidth = false;   ///< the node's own width becomes the children's span plus padding
    bool center = true;      ///< centre the row in the node; false = start at the left padding
    /// With fitWidth, canvas units the node may not grow past: its autoWidth labels are drawn
    /// smaller until the row fits. 0 = no bound.
    float maxWidth = 0;
};

/// Places the children now (sizing labels marked autoWidth to their text first, and scaling
/// them down when the row would pass maxWidth).
void RebuildLayout(Node& node, const TextMeasurer* measurer);

}  // namespace qv
