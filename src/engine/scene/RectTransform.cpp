/*
 * Works out pixels per canvas unit by blending the width and height ratios in log space.
 */
#include "engine/scene/RectTransform.h"

#include <cmath>

namespace qv {

float Canvas::ScaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const float w = std::log2(screenSize.x / referenceResolution.x);
    const float h = std::log2(screenSize.y / referenceResolution.y);
    // Ratios of 2 and 0.5 with match 0.5 have logs 1 and -1, which blend to 0, a scale of 1.
    return std::exp2(w + (h - w) * match);
}

}  // namespace qv
