#pragma once
// Parts the modal cards share (the gift panel and the two offers): the dimmed screen with the
// panel's fader and timeline player, a raised pill button, the round close button, a coin, and
// the pop-in and fade-out timelines.

#include <memory>
#include <string>

#include "engine/anim/Timeline.h"
#include "engine/scene/Scene.h"

namespace qv {

/// A panel filling "HUDRoot" with a dimmed backdrop that takes the touches meant for what is
/// behind it; faded out and inactive. Its content goes under the returned node.
Node& ModalPanel(Scene& scene, const char* name, int order);

/// A raised pill: "Base" below, "Skin" (the face that takes touches) with "Gloss" and the
/// hidden off shade "SkinShadeOff".
Node& PillButton(Node& parent, const char* name, const char* tag, Vec2 pos, Vec2 size, Color face,
                 Color base, int order);

/// The round close button "BtnClose" at the card's top-right corner.
void CloseButton(Node& card, const char* tag, Vec2 cardSize, int order);

/// The panel fades in as its "ContentRoot" pops up to full size; the hide fades and shrinks it.
std::shared_ptr<Timeline> ModalShowTimeline(const char* name);
std::shared_ptr<Timeline> ModalHideTimeline(const char* name);

}  // namespace qv
