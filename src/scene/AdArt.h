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

}  // namespace qv
