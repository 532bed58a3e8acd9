#pragma once
// Damage boxes may overlap; drawn one triangle at a time across them, a pixel in two boxes would
// take each blend twice. Cut them apart first.

#include <vector>

#include "engine/render/DrawList.h"

namespace qv {

/// Boxes inside `frame` that cover exactly what `boxes` cover there, no two overlapping.
void DisjointBoxes(const std::vector<PixelBox>& boxes, const PixelBox& frame,
                   std::vector<PixelBox>& out);

}  // namespace qv
