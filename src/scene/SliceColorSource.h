#pragma once
// The port through which the board, the merges and the paint tool ask the active theme for the
// colour of a slice. It sits with the scene content because the themes implement it.

#include "engine/core/Color.h"

namespace qv {

/// The colour a slice colour code is drawn in (the active theme's).
class SliceColorSource {
  public:
    virtual ~SliceColorSource() = default;
    /// 1, 2, 4, 8: the theme's four slice colours; any other code white.
    virtual Color GetSliceColor(int ClrBit) const = 0;
};

}  // namespace qv
