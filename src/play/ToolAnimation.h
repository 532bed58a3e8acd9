#pragma once
// Small pieces of the tool animations: the turn of a rotated tile's copy, the colours of a
// painted copy's slices, and the fade of a revealed tile's cover.

#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Node.h"

namespace qv {

/// One slice of a tile copy during the paint animation.
struct PaintSrcInfo {
    Color ColorS;             ///< the slice's colour before painting
    Node* SliceSR = nullptr;  ///< the slice's sprite on the copy
};

/// The turn about the view axis, in degrees, at `s` (0..1) of the normalised interpolation
/// between the turns `FromDeg` and `ToDeg` (as two rotations would be blended): exactly
/// `FromDeg` at 0 and `ToDeg` at 1, a little faster in the middle than a linear blend.
float NlerpTurnDegrees(float FromDeg, float ToDeg, float s);

/// Fades a tile's cover and the marks drawn on it together, from the opacities they had when
/// the fade began. Nodes are only touched between Begin and End.
class CoverFade {
  public:
    /// Remembers the cover and every sprite below it with its present opacity.
    void Begin(Node& Cover);
    /// The cover's colour becomes (1, 1, 1, Alpha); the marks on it take their own opacity
    /// times Alpha.
    void Set(float Alpha);
    /// Forgets the nodes; they keep the last opacity set.
    void End() { parts_.clear(); }
    bool Active() const { return !parts_.empty(); }
    Node* Cover() const { return parts_.empty() ? nullptr : parts_.front().node; }

  private:
    struct Part {
        Node* node;
        float alpha;
    };
    std::vector<Part> parts_;  ///< the cover first
};

}  // namespace qv
