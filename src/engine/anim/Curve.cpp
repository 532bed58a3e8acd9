/*
 * Evaluates keyframed curves as cubic Hermite segments and builds a table of named ones. Evaluate
 * holds the end values outside the key range; inside it, it blends the two keys around t from
 * their values and facing slopes. An empty curve returns t unchanged, which makes it linear.
 * NamedCurve builds its table on the first call and hands out references into it, so callers need
 * no copy.
 */
#include "engine/anim/Curve.h"

#include <map>
#include <string>

namespace qv {

float Curve::Evaluate(float t) const {
    if (keys_.empty()) return t;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // A numeric t now lies strictly between the first and last key, so there are at least two keys
    // and the scan stops at the last one at the latest.
    std::size_t i = 1;
    while (keys_[i].time < t) ++i;
    const CurveKey& k0 = keys_[i - 1];
    const CurveKey& k1 = keys_[i];
    const float dt = k1.time - k0.time;
    if (dt <= 0.0f) return k1.value;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of time, so dt scales them to the segment's 0..1 range. For
    // "easeIn" at t = 0.5, h01 is 0.5 and h11 is -0.125, giving 0.5 - 0.125 * 2 = 0.25.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

Curve Curve::Linear() {
    return Curve({{0, 0, 1, 1}, {1, 1, 1, 1}});
}

Curve Curve::Smooth(const std::vector<std::pair<float, float>>& points) {
    std::vector<CurveKey> keys;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        float slope = 0;
        // Inner keys take the slope between their neighbours; the end keys stay flat. For (0, 0),
        // (0.5, 0.8), (1, 1) the middle slope is (1 - 0) / (1 - 0) = 1. Neighbouring times must
        // differ, since they form the divisor.
        if (i > 0 && i + 1 < n)
            slope = (points[i + 1].second - points[i - 1].second) /
                    (points[i + 1].first - points[i - 1].first);
        keys.push_back({points[i].first, points[i].second, slope, slope});
    }
    return Curve(std::move(keys));
}

static std::map<std::string, Curve, std::less<>> BuildLibrary() {
    std::map<std::string, Curve, std::less<>> lib;
    lib["linear"] = Curve::Linear();
    lib["easeIn"] = Curve({{0, 0, 0, 0}, {1, 1, 2, 2}});
    lib["easeOut"] = Curve({{0, 0, 2, 2}, {1, 1, 0, 0}});
    lib["easeInOut"] = Curve({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // The value peaks at 1.1, so a tween eased by this passes its target by a tenth of the way
    // before settling.
    lib["overshoot"] = Curve({{0, 0, 3, 3}, {0.7f, 1.1f, 0, 0}, {1, 1, 0, 0}});
    // Three falls of shrinking height, each landing on 1 with a downward slope.
    lib["bounce"] = Curve({{0, 0, 0, 0},
                           {0.36f, 1, 5.5f, -2.7f},
                           {0.54f, 0.75f, 0, 0},
                           {0.72f, 1, 2.7f, -1.4f},
                           {0.86f, 0.94f, 0, 0},
                           {1, 1, 0.9f, 0}});
    lib["pulse"] = Curve({{0, 1, 0, 0}, {0.5f, 0, 0, 0}, {1, 1, 0, 0}});
    return lib;
}

const Curve& NamedCurve(std::string_view name) {
    static const auto library = BuildLibrary();
    auto it = library.find(name);
    // at() throws for a missing key, so the "linear" entry must stay in the table.
    return it == library.end() ? library.at("linear") : it->second;
}

}  // namespace qv
