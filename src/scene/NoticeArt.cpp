#include "scene/NoticeArt.h"

#include <memory>

#include "engine/scene/Label.h"
#include "engine/scene/UiParts.h"
#include "scene/ArtKit.h"

namespace qv {

namespace {
// Over every screen, overlay and hint: whatever is up, the player must be able to read it.
constexpr int NoticeOrder = 450;
}  // namespace

NoticeRefs BuildNoticeArt(Scene& scene) {
    Node& strip = scene.Require("HUDRoot").AddChild("SaveNotice");
    // Just above the bottom bar: the tutorial's caption owns the space under the top bar.
    strip.rect = RectTransform{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 350}, {940, 64}};
    strip.opacity = std::make_unique<OpacityGroup>(OpacityGroup{1, false, false});
    Sprite& band =
        Shape(strip, ShapeKind::RoundedRect, {}, Color::Hex(0x5A1E1E).WithAlpha(0.9f), NoticeOrder);
    band.cornerRadius = 32;
    band.raycastTarget = false;
    Node& text = strip.AddChild("SaveNoticeText");
    text.rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, 0}};
    text.label = std::make_unique<Label>();
    text.label.Edit().fontSize = 30;
    text.label.Edit().color = Color::Hex(0xFFE3D6);
    text.label.Edit().sortingOrder = NoticeOrder + 1;
    strip.SetActive(false);
    return {&strip, &text};
}

}  // namespace qv
