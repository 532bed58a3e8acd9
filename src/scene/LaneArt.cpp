/*
 * Adds a bar, two empty carrier groups and a measuring square to an existing GameRoot, which keeps
 * owning them; all four start inactive, and the returned pointers are how they are reached later.
 */
#include "scene/LaneArt.h"

#include <memory>

#include "scene/BoardArt.h"

namespace qv {

LaneRefs BuildLaneArt(Scene& scene) {
    Node& gameRoot = scene.Root().Require("GameRoot");
    LaneRefs refs;

    Node& bar = gameRoot.AddChild("SlideLane");
    bar.sprite = std::make_unique<Sprite>();
    bar.sprite.Edit().shape = ShapeKind::RoundedRect;
    bar.sprite.Edit().size = {1.0f, LaneArt::BarThickness};
    // Half the 0.42 thickness gives a radius of 0.21, which rounds both ends into half circles.
    bar.sprite.Edit().cornerRadius = LaneArt::BarThickness * 0.5f;
    bar.sprite.Edit().color = Color{1.0f, 1.0f, 1.0f, 0.28f};
    bar.sprite.Edit().sortingOrder = BoardArt::ProxyOrder - 1;
    bar.SetActive(false);
    refs.slideLane = &bar;

    refs.slideGrpA = &gameRoot.AddChild("SlideGrpA");
    refs.slideGrpB = &gameRoot.AddChild("SlideGrpB");
    refs.slideGrpA->SetActive(false);
    refs.slideGrpB->SetActive(false);

    Node& ref = gameRoot.AddChild("MinMoveRef");
    ref.sprite = std::make_unique<Sprite>();
    ref.sprite.Edit().size = {LaneArt::MinMoveSize, LaneArt::MinMoveSize};
    ref.SetActive(false);
    refs.minMoveRef = &ref;
    return refs;
}

}  // namespace qv
