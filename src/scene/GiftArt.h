#pragma once
// Scene content of the daily and level gift panel "HUDRoot/PanelDailyGift": a card with the
// caption, the single level-gift box and the four daily boxes (each in four looks, one per
// colour theme, with a lid that hinges open), the four item slots, the claim button and the
// close button; the panel's timelines and the box animations' curves.
//
//   ContentRoot/Box/TextCaption
//   ContentRoot/Box/GiftBox | GiftBoxTL | GiftBoxTR | GiftBoxBR | GiftBoxBL    the boxes
//       ContentRoot/BoxRoot/Box1..Box4, ContentRoot/CoverRoot/Cover1..Cover4  looks and lid
//   ContentRoot/Box/GiftToolReveal | GiftToolRotate | GiftToolPaint | GiftCoin
//       Background/Text                                                        the quantity
//   ContentRoot/Box/TextHint    the invitation to pick a box, where the claim button comes
//   ContentRoot/Box/BtnClaim    "BTNDAILYGIFTCLAIM"
//   ContentRoot/Box/BtnClose    "BTNCLOSEDAILYGIFT"

#include <memory>

#include "engine/anim/Curve.h"
#include "engine/anim/Timeline.h"
#include "engine/scene/Scene.h"

namespace qv {

struct GiftArtRefs {
    Node* panel = nullptr;  ///< "HUDRoot/PanelDailyGift", built inactive
    std::shared_ptr<const Timeline> panelDailyGiftShow, panelDailyGiftHide;
    /// Each 0 -> 1 over 0..1.
    Curve hideCurve, positionCurve, openCurve, moveXCurve, moveYCurve, zoomIn, btnClaimShow;
};

struct GiftArt {
    static constexpr int PanelOrder = 70;  ///< over the HUD, the tool caption and the overlays
};

/// Adds the panel under "HUDRoot" (which must exist).
GiftArtRefs BuildGiftArt(Scene& scene);

}  // namespace qv
