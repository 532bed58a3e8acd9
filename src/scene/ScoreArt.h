#pragma once
// Scene content of the level-end score screen under "HUDRoot/PanelScore": the score hexagon
// (a tile whose last slice lands before the count), the pack's progress bar with its range
// label, the pack's gift box in four looks (one per colour theme), the gift coins, and the
// next-level button "BTNPLAYNEXTLEVELSCORE"; the screen's timelines and its three curves.
//
//   PanelRoot/ScoreGroup/HexRootAnim/HexRoot/{HexFull, HexSlice, HexFace}
//   PanelRoot/ScoreGroup/TextRoot/TextScore
//   PanelRoot/ProgressRoot/ProgressBarRoot/BarMask
//   PanelRoot/ProgressRoot/TextLevels
//   PanelRoot/ProgressRoot/GiftBoxRoot/{Box/Box1..4, BoxCover/BoxCover1..4, CoinGroup}
//   PanelRoot/ProgressRoot/GiftBoxRoot/CoinGroup/CoinsText/TextCoins
//   PanelRoot/BtnPlayNextLevel/TextPlayLevel

#include <memory>

#include "engine/anim/Curve.h"
#include "engine/anim/Timeline.h"
#include "engine/scene/Scene.h"

namespace qv {

struct ScoreRefs {
    Node* panelScore = nullptr;                            ///< "HUDRoot/PanelScore", built inactive
    std::shared_ptr<const Timeline> panelScoreShow;        ///< "PanelScoreShow"
    std::shared_ptr<const Timeline> panelScoreShowReplay;  ///< "PanelScoreShowReplay"
    std::shared_ptr<const Timeline> panelScoreHide;        ///< "PanelScoreHide"
    std::shared_ptr<const Timeline> panelScoreShowEx;      ///< "PanelScoreShowEx"
    std::shared_ptr<const Timeline> panelScoreBarShow;     ///< "PanelScoreBarShow"
    std::shared_ptr<const Timeline> panelScoreBtnShow;     ///< "PanelScoreBtnShow", held
    std::shared_ptr<const Timeline> panelScoreOpenGiftInit;  ///< "PanelScoreOpenGiftInit"
    Curve scoreCurve;  ///< 0 to 1 over 0..1: the count, the zoom and the bar fill
    Curve coinCurveX;  ///< horizontal easing of the gift-coin flight
    Curve coinCurveY;  ///< vertical easing of the flight, also its shrink
};

/// Adds the screen under "HUDRoot" (which must exist), drawn over what is there already. The
/// themed materials it uses start in the first theme's colours unless a theme wrote them first.
ScoreRefs BuildScoreArt(Scene& scene);

}  // namespace qv
