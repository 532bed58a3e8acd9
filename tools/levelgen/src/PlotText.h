#pragma once
// Labels for the plots: a 5 x 7 pixel font of capitals, digits and a little punctuation, drawn
// across or, for a y axis title, upwards.

#include <cstdint>
#include <string>

#include "PngWriter.h"

namespace qv::levelgen {

/// Pixels a label of `text` takes along its line at `scale`.
int TextLength(const std::string& text, int scale);

/// Draws `text` (lower case drawn as capitals; unknown characters as spaces) with its top-left
/// corner at (x, y), each font pixel a `scale` x `scale` square. An upward label starts at the
/// bottom-left corner (x, y) and runs towards the top of the image.
void DrawText(RgbImage& img, int x, int y, const std::string& text, std::uint32_t rgb,
              int scale = 2, bool upward = false);

}  // namespace qv::levelgen
