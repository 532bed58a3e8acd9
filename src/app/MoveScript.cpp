/*
 * Builds one line of runner script from a solution move: it finds the move's cell in the dump,
 * starts at that cell's pixel position, and writes either a tap there or a drag whose end is
 * worked out from the dump's step for the move's axis.
 */
#include "app/MoveScript.h"

#include <sstream>
#include <stdexcept>

namespace qv {

std::string MoveScriptLine(const nlohmann::json& dump, const nlohmann::json& move,
                           float dragSeconds) {
    const int row = move.at(1).get<int>(), col = move.at(2).get<int>();
    const nlohmann::json* cell = nullptr;
    for (const nlohmann::json& c : dump.at("cells"))
        if (c.at("row") == row && c.at("col") == col && c.contains("px")) cell = &c;
    if (!cell)
        throw std::out_of_range("no drawn cell at " + std::to_string(row) + "," +
                                std::to_string(col));
    const float x = cell->at("px").get<float>(), y = cell->at("py").get<float>();
    std::ostringstream line;
    if (move.at(0) == "tap") {
        line << "tap " << x << " " << y;
    } else {
        const nlohmann::json& step = dump.at("axisSteps").at(std::to_string(move.at(3).get<int>()));
        const float k = move.at(4).get<float>();
        // The end is the start plus k steps: from x 100 with a step of 50 and a k of -2, the drag
        // ends at x 0.
        line << "drag " << x << " " << y << " " << x + k * step.at(0).get<float>() << " "
             << y + k * step.at(1).get<float>() << " " << dragSeconds;
    }
    return line.str();
}

}  // namespace qv
