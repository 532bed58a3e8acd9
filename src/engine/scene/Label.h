#pragma once
// A text label. Its pixels come from the backend's font; its size for layout from TextMeasurer.

#include <memory>
#include <string>
#include <string_view>

#include "engine/Vec.h"
#include "engine/core/Color.h"
#include "engine/core/Material.h"

namespace qv {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

/// Measures text the way the backend will draw it.
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    /// Width and height in pixels of `text` (lines split at '\n'; '\r' ignored) at `pixelSize`.
    virtual Vec2 Measure(std::string_view text, int pixelSize) const = 0;
};

struct Label {
    std::string text;
    float fontSize = 36.0f;  ///< local units (canvas units on the interface)
    bool bold = false;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    Color color{};  ///< tint; multiplied with the material's colour when there is one
    std::shared_ptr<Material> material;
    int sortingLayer = 0;
    int sortingOrder = 0;
    bool masked = false;         ///< drawn only inside the masks that reach it
    bool raycastTarget = false;  ///< labels do not catch touches unless asked to
    bool autoWidth = false;      ///< a horizontal layout sizes this node to the text's width
    Vec2 size{4.0f, 1.0f};       ///< world labels: the box the text is aligned in, local units

    Color EffectiveColor() const { return material ? color * material->MainColor() : color; }
};

}  // namespace qv
