#pragma once
// Keyframed easing curves (cubic Hermite between keys), evaluated on 0..1.

#include <string_view>
#include <vector>

namespace qv {

struct CurveKey {
    float time = 0;  ///< position on the curve's axis, usually 0..1
    float value = 0;
    float inTangent = 0;   ///< slope arriving at the key
    float outTangent = 0;  ///< slope leaving the key
};

class Curve {
  public:
    Curve() = default;
    /// Keys must be in increasing time.
    explicit Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {}

    /// The value at t; before the first key the first value, after the last key the last value.
    float Evaluate(float t) const;
    const std::vector<CurveKey>& Keys() const { return keys_; }

    /// A straight line from (0, 0) to (1, 1).
    static Curve Linear();
    /// Keys at the given (time, value) points with smooth tangents (Catmull-Rom style slopes).
    static Curve Smooth(const std::vector<std::pair<float, float>>& points);

  private:
    std::vector<CurveKey> keys_;
};

/// The named curves scene content refers to: "linear", "easeIn", "easeOut", "easeInOut",
/// "overshoot", "bounce", "pulse" (1 -> 0 -> 1). An unknown name gives the linear curve.
const Curve& NamedCurve(std::string_view name);

}  // namespace qv
