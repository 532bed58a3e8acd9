#include "scene/NoticeArt.h"

#include <memory>

#include "engine/scene/Label.h"
#include "engine/scene/UiParts.h"
#include "scene/ArtKit.h"

namespace qv {

NoticeRefs BuildNoticeArt(Scene& scene) {
    Node& strip = scene.Require("HUDRoot").AddChild("SaveNotice");
    // Just below the top bar, clear of the board's first row on every shipped level.
    strip.rect = RectTransform{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -250}, {940, 64}};
    strip.opacity = std::make_unique<OpacityGroup>(OpacityGroup{1, false, false});
    Sprite& band = Shape(strip, ShapeKind::RoundedRect, {}, Color::Hex(0x5A1E1E).WithAlpha(0.9f));
    band.cornerRadius = 32;
    band.raycastTarget = false;
    Node& text = strip.AddChild("SaveNoticeText");
    text.rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, 0}};
    text.label = std::make_unique<Label>();
    text.label->fontSize = 30;
    text.label->color = Color::Hex(0xFFE3D6);
    strip.SetActive(false);
    return {&strip, &text};
}

}  // namespace qv
