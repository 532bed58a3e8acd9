#pragma once
// The runner's dump as a web page hands it out: every position and size in CSS pixels with the
// origin at the page's top-left corner and y down, the way a page (and a test tapping it) sees
// the canvas.

#include <nlohmann/json.hpp>

namespace qv {

struct PageGeometry {
    float pixelRatio = 1;     ///< drawing-buffer pixels per CSS pixel
    float screenHeight = 0;   ///< drawing-buffer height in pixels
    float left = 0, top = 0;  ///< the canvas's top-left corner on the page, CSS pixels
};

/// `dump` as DumpScene gives it (pixels, origin bottom-left, y up), in page coordinates; adds
/// "pixelRatio".
nlohmann::json ToPageCoordinates(nlohmann::json dump, const PageGeometry& page);

}  // namespace qv
