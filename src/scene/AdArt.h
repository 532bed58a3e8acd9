#pragma once
// Scene content of the house adverts, over everything else: "HUDRoot/AdRoot/BannerStrip" (a
// bottom strip with "TextBanner"), ".../AdFull" (a full-screen advert: "Panel/TextAdTitle",
// "Panel/TextAdBody", "Panel/TextAdCountdown" and the close button "BtnAdClose", tagged
// "BTNADCLOSE"), and the banner's two backdrops "HUDRoot/AdBGLight" and "HUDRoot/AdBGBlack".
// All start hidden.

#include "engine/scene/Scene.h"

namespace qv {

struct AdArtRefs {
    Node* adBGLight = nullptr;
    Node* adBGBlack = nullptr;
};

AdArtRefs BuildAdArt(Scene& scene);

/// Keeps the banner and its backdrops inside the screen's width: the strip shrinks as a whole
/// onto a narrower screen, leaving room for its frame. BuildAdArt calls it; call it again after
/// a resize.
void FitAdsToScreen(Scene& scene);

/// How far up from the screen's bottom edge the banner and its backdrops reach while they show,
/// in the HUD's canvas units; 0 when none shows.
float BannerCover(const Scene& scene);

}  // namespace qv
