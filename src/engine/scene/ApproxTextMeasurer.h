#pragma once
// A font-free text measure (0.6 em per character, 1.2 em per line) for runs without a font:
// the engine's own tests and a renderer whose backend set no measurer.

#include <algorithm>
#include <string_view>

#include "engine/scene/Label.h"

namespace qv {

class ApproxTextMeasurer final : public TextMeasurer {
  public:
    Vec2 Measure(std::string_view text, int pixelSize) const override {
        std::size_t longest = 0, current = 0, lines = 1;
        for (char c : text) {
            if (c == '\n') {
                ++lines;
                current = 0;
            } else if (c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
                longest = std::max(longest, ++current);
            }
        }
        return {0.6f * static_cast<float>(pixelSize * longest),
                1.2f * static_cast<float>(pixelSize * lines)};
    }
};

}  // namespace qv
