/*
 * Rewrites its own copy of a dump from drawing-buffer pixels to page coordinates. Positions are
 * scaled, flipped vertically and moved by the canvas's corner; sizes and steps are differences, so
 * they are only scaled, with a step's y negated.
 */
#include "app/PageDump.h"

#include <cmath>

namespace qv {

namespace {

double Round2(double v) {
    return std::round(v * 100.0) / 100.0;
}

}  // namespace

nlohmann::json ToPageCoordinates(nlohmann::json dump, const PageGeometry& page) {
    const double s = page.pixelRatio > 0 ? page.pixelRatio : 1.0;
    const double h = page.screenHeight;
    const auto x = [&](double px) { return Round2(page.left + px / s); };
    // With a height of 800, a ratio of 2 and a top of 10, py 600 becomes 10 + (800 - 600) / 2 =
    // 110.
    const auto y = [&](double py) { return Round2(page.top + (h - py) / s); };
    if (dump.contains("screen") && dump["screen"].is_array() && dump["screen"].size() == 2)
        dump["screen"] = {Round2(dump["screen"][0].get<double>() / s),
                          Round2(dump["screen"][1].get<double>() / s)};
    if (dump.contains("nodes"))
        for (nlohmann::json& node : dump["nodes"]) {
            nlohmann::json& r = node["rect"];
            const double rx = r[0], ry = r[1], rw = r[2], rh = r[3];
            // With y up the top edge is ry + rh, which becomes the page's y. The four numbers are
            // copied out first because this assignment replaces r.
            r = {x(rx), y(ry + rh), Round2(rw / s), Round2(rh / s)};
        }
    if (dump.contains("state")) {
        nlohmann::json& state = dump["state"];
        if (state.contains("cells"))
            for (nlohmann::json& cell : state["cells"]) {
                if (cell.contains("px")) cell["px"] = x(cell["px"].get<double>());
                if (cell.contains("py")) cell["py"] = y(cell["py"].get<double>());
            }
        if (state.contains("axisSteps"))
            for (auto& [axis, step] : state["axisSteps"].items())
                step = {Round2(step[0].get<double>() / s), Round2(-step[1].get<double>() / s)};
    }
    dump["pixelRatio"] = s;
    return dump;
}

}  // namespace qv
