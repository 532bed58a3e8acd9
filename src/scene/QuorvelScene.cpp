#include "scene/QuorvelScene.h"

#include <memory>

#include "engine/scene/Label.h"
#include "scene/GameScene.h"

namespace qv {

namespace {

// The debug line sits in a group that players never see; the debug toggle can show it.
Node& DebugLine(Node& hud) {
    Node& group = hud.AddChild("DbgGroup");
    group.rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    group.SetActive(false);
    Node& line = group.AddChild("TxtDbgMngr");
    line.rect = RectTransform{{0, 1}, {1, 1}, {0.5f, 1}, {0, -236}, {-80, 40}};
    line.label = std::make_unique<Label>();
    line.label.Edit().fontSize = 26;
    line.label.Edit().hAlign = HAlign::Left;
    line.label.Edit().color = Color{1, 1, 1, 0.7f};
    // The services' own line (adverts, cloud save) under the game controller's.
    Node& services = group.AddChild("TxtDbg");
    services.rect = RectTransform{{0, 1}, {1, 1}, {0.5f, 1}, {0, -280}, {-80, 40}};
    services.label = std::make_unique<Label>(*line.label);
    return line;
}

}  // namespace

SceneRefs BuildQuorvelScene(Scene& scene, const ScreenWMetrics& world) {
    SceneRefs refs;
    refs.board = BuildGameScene(scene, world);
    refs.lane = BuildLaneArt(scene);
    refs.effects = BuildEffectsArt(scene);
    refs.hud = BuildHudArt(scene);
    refs.tools = BuildToolArt(scene);
    refs.tutorial = BuildTutorialArt(scene);
    refs.score = BuildScoreArt(scene);
    refs.entry = BuildEntryArt(scene);
    refs.levels = BuildLevelsArt(scene);
    refs.settings = BuildSettingsArt(scene);
    refs.overlays = BuildOverlayArt(scene, world);  // over the effects and the HUD's buttons
    refs.gift = BuildGiftArt(scene);
    refs.outOfMerges = BuildOutOfMergesArt(
        scene, scene.Require("HUDRoot/HUDButtons/HUDOthers/NonToolRoot/TextMerges"));
    refs.outOfCoins = BuildOutOfCoinsArt(scene, *refs.hud.CoinIconHUD);
    refs.sync = BuildSyncArt(scene);
    refs.notice = BuildNoticeArt(scene);  // over the overlays: seen on every screen
    refs.prompts = BuildPromptArt(scene);
    refs.ads = BuildAdArt(scene);  // adverts over everything
    refs.txtDbgMngr = &DebugLine(scene.Require("HUDRoot/HUDButtons"));
    refs.txtDbg = &scene.Require("HUDRoot/HUDButtons/DbgGroup/TxtDbg");
    return refs;
}

}  // namespace qv
