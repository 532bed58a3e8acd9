#pragma once
// Timelines as data: a name, a duration and tracks of keyframes over node properties. Scene
// content builds them in code with the helpers below; a TimelinePlayer plays them.

#include <array>
#include <string>
#include <vector>

#include "engine/anim/Curve.h"

namespace qv {

class Node;

enum class TrackProperty {
    Active,            ///< value[0] >= 0.5 means active; steps, never blends
    Position,          ///< local position x, y, z (world nodes)
    AnchoredPosition,  ///< anchored position x, y (interface nodes)
    Rotation,          ///< Euler angles x, y, z in degrees
    Scale,             ///< local scale x, y, z
    Size,              ///< rectangle size x, y (interface) or sprite size (world)
    Color,             ///< r, g, b, a of the node's sprite or label
    Alpha,             ///< value[0]: the opacity group's alpha, else the sprite's or label's alpha
};

using TrackValue = std::array<float, 4>;

struct TimelineKey {
    float time = 0;  ///< seconds from the timeline's start
    TrackValue value{};
    Curve ease;  ///< easing towards the next key over 0..1; empty = linear
};

struct Track {
    std::string path;  ///< node path relative to the player's node; empty = that node
    TrackProperty property = TrackProperty::Position;
    std::vector<TimelineKey> keys;  ///< increasing time

    /// The value at time t (seconds): held before the first and after the last key.
    TrackValue Sample(float t) const;
    /// Writes `value` into the property of `node`.
    void Apply(Node& node, const TrackValue& value) const;
};

struct Timeline {
    std::string name;
    float duration = 0;  ///< seconds
    std::vector<Track> tracks;

    /// Adds a track and widens the duration to cover its last key.
    Timeline& Add(Track track);
};

/// A two-key track from `from` to `to` between `start` and `start + length` seconds.
Track Tween(std::string path, TrackProperty property, TrackValue from, TrackValue to, float start,
            float length, const Curve& ease = {});
/// An Active track that switches at the given time (inactive before it when `active`).
Track SwitchActive(std::string path, bool active, float at);

}  // namespace qv
