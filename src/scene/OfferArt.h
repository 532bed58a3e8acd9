#pragma once
// Scene content of the two offers, each a card over a dimmed screen:
//   HUDRoot/PanelOutOfMerges
//     ContentRoot/Box/VGroup/Move1/Btn, .../Move2/Btn   "BTNOOMMERGE1", "BTNOOMMERGE2"; each
//                                                       with Skin/SkinShadeOff (the off shade)
//     ContentRoot/Box/AdStrip/Btn                       "BTNOOMMERGEAD", reward icon Skin/IconC
//     ContentRoot/Box/AdStrip/Strip/TextLabelEx         the advert's error text
//     ContentRoot/Box/BtnReplay, ContentRoot/Box/BtnClose   "BTNOOMREPLAY", "BTNOOMCLOSE"
//     IconRewardAdProxy                                 the icon that flies to the merges counter
//   HUDRoot/PanelOutOfCoins
//     ContentRoot/Box/AdStrip/BtnCoins                  "BTNOOCCOINAD", reward icon Skin/IconC
//     ContentRoot/Box/AdStrip/Strip/TextLabelEx
//     ContentRoot/Box/BtnClose                          "BTNOOCCLOSE"
//     IconRewardAdProxy                                 the icon that flies to the coin counter

#include <memory>

#include "engine/anim/Curve.h"
#include "engine/anim/Timeline.h"
#include "engine/scene/Scene.h"

namespace qv {

struct OfferArtRefs {
    Node* panel = nullptr;  ///< built inactive
    std::shared_ptr<const Timeline> show, hide;
    Node* adStrip = nullptr;
    std::shared_ptr<const Timeline> adStripFlash;  ///< on the strip: the error text flashes
    Node* rewardIcon = nullptr;                    ///< on the strip's advert button
    Node* iconRewardAdProxy = nullptr;
    Node* rewardTargetRef = nullptr;
    Curve rewardCurveX, rewardCurveY;  ///< each 0 -> 1 over 0..1
};

struct OfferArt {
    static constexpr int PanelOrder = 70;  ///< over the HUD and the overlays
};

/// Both add their panel under "HUDRoot"; the HUD (its merges counter and coin icon) must exist.
OfferArtRefs BuildOutOfMergesArt(Scene& scene, Node& mergesCounter);
OfferArtRefs BuildOutOfCoinsArt(Scene& scene, Node& coinIcon);

}  // namespace qv
