#pragma once
// The idle form of a port: one do-nothing object per port interface, which a controller's port
// points at until the controller that fills it exists. Start-up lists the ports still idle.

#include <initializer_list>
#include <string>
#include <string_view>

namespace qv {

/// The one idle object of `Port` (its own do-nothing defaults).
template <class Port>
Port* Idle() {
    static Port idle;
    return &idle;
}

/// A port of a controller by its member name, and whether it is still idle.
struct PortState {
    std::string_view name;
    bool idle = false;
};

template <class Port>
PortState Port_(std::string_view name, const Port* port) {
    return {name, port == Idle<Port>()};
}

/// "Group.Name" of every idle port, comma separated; empty when none is idle.
inline std::string IdlePorts(std::string_view group, std::initializer_list<PortState> ports) {
    std::string out;
    for (const PortState& p : ports) {
        if (!p.idle) continue;
        if (!out.empty()) out += ", ";
        out.append(group).append(".").append(p.name);
    }
    return out;
}

}  // namespace qv
