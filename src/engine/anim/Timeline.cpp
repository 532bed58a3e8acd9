/*
 * Samples keyframe tracks and writes the results into scene nodes. Sample turns a time into four
 * floats, and Apply passes on as many of them as the track's property needs. Add, Tween and
 * SwitchActive build the data that Sample later reads, and both Sample and Add rely on keys in
 * increasing time.
 */
#include "engine/anim/Timeline.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace qv {

TrackValue Track::Sample(float t) const {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    std::size_t i = 1;
    while (keys[i].time < t) ++i;
    const TimelineKey& k0 = keys[i - 1];
    const TimelineKey& k1 = keys[i];
    // Hold the earlier key's value instead of blending. Between 1 at 0 s and 0 at 2 s, a blend
    // would cross Apply's 0.5 threshold at 1 s, a second too early.
    if (property == TrackProperty::Active) return k0.value;
    const float span = k1.time - k0.time;
    const float u = span > 0 ? (t - k0.time) / span : 1.0f;
    // The easing belongs to the earlier key of the pair. From 10 at 1 s to 20 at 3 s with
    // "easeIn", t = 2 gives u = 0.5, e = 0.25 and a value of 12.5. A curve that exceeds 1 carries
    // the value beyond the later key.
    const float e = k0.ease.Evaluate(u);
    TrackValue out{};
    for (std::size_t c = 0; c < out.size(); ++c)
        out[c] = k0.value[c] + (k1.value[c] - k0.value[c]) * e;
    return out;
}

void Track::Apply(Node& node, const TrackValue& v) const {
    switch (property) {
        case TrackProperty::Active:
            node.SetActive(v[0] >= 0.5f);
            break;
        case TrackProperty::Position:
            node.SetLocalPosition({v[0], v[1], v[2]});
            break;
        case TrackProperty::AnchoredPosition:
            // A node without a rect is left as it is.
            if (node.rect) node.rect.Edit().anchoredPosition = {v[0], v[1]};
            break;
        case TrackProperty::Rotation:
            node.SetLocalEuler({v[0], v[1], v[2]});
            break;
        case TrackProperty::Scale:
            node.SetLocalScale({v[0], v[1], v[2]});
            break;
        case TrackProperty::Size:
            node.SetSize({v[0], v[1]});
            break;
        case TrackProperty::Color:
            node.SetColor({v[0], v[1], v[2], v[3]});
            break;
        case TrackProperty::Alpha:
            node.SetAlpha(v[0]);
            break;
    }
}

Timeline& Timeline::Add(Track track) {
    // Read the last key before the move below empties the track. The duration can grow here but
    // not shrink: with 2 s set, a track ending at 1.5 s leaves it at 2.
    if (!track.keys.empty()) duration = std::max(duration, track.keys.back().time);
    tracks.push_back(std::move(track));
    return *this;
}

Track Tween(std::string path, TrackProperty property, TrackValue from, TrackValue to, float start,
            float length, const Curve& ease) {
    Track t{std::move(path), property, {}};
    t.keys.push_back({start, from, ease});
    // The last key's ease is not read, because Sample takes the easing from the earlier key of a
    // pair.
    t.keys.push_back({start + length, to, {}});
    return t;
}

Track SwitchActive(std::string path, bool active, float at) {
    Track t{std::move(path), TrackProperty::Active, {}};
    const float on = active ? 1.0f : 0.0f;
    // Sample holds the first key's value back to time 0, so without this opposite key the node
    // would have its final state from the start. For active = true and at = 1.5 the keys are 0 at
    // 0 s and 1 at 1.5 s.
    if (at > 0) t.keys.push_back({0, {1.0f - on, 0, 0, 0}, {}});
    t.keys.push_back({at, {on, 0, 0, 0}, {}});
    return t;
}

}  // namespace qv
