/*
 * Takes a snapshot of the engine as JSON: a walk down the scene tree gathers nodes and label texts
 * into two flat lists, which are joined with the frame number, the time, the screen size and the
 * caller's state.
 */
#include "app/SceneDump.h"

#include <cmath>

namespace qv {

namespace {

// Two decimals keep the file readable; the values are reproducible either way.
double Round2(float v) {
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

// Goes depth first, so a parent is listed before its children. An inactive node ends the walk for
// its whole subtree, and the root, having no parent, is not listed itself.
void Walk(const Scene& scene, const Node& n, nlohmann::json& nodes, nlohmann::json& labels) {
    if (!n.Active()) return;
    if (n.Parent()) {
        const Rect r = scene.ScreenRect(n);
        nodes.push_back(
            {{"path", n.Path()}, {"rect", {Round2(r.x), Round2(r.y), Round2(r.w), Round2(r.h)}}});
        if (n.label) labels.push_back({{"path", n.Path()}, {"text", n.label->text}});
    }
    for (const auto& c : n.Children()) Walk(scene, *c, nodes, labels);
}

}  // namespace

nlohmann::json DumpScene(const Engine& engine, const nlohmann::json& state) {
    nlohmann::json nodes = nlohmann::json::array(), labels = nlohmann::json::array();
    Walk(engine.scene, engine.scene.Root(), nodes, labels);
    return {{"frame", engine.loop.Frame()},
            {"time", std::round(engine.loop.Time() * 1e6) / 1e6},
            {"screen", {engine.scene.ScreenWidth(), engine.scene.ScreenHeight()}},
            {"nodes", std::move(nodes)},
            {"labels", std::move(labels)},
            {"state", state}};
}

}  // namespace qv
