/*
 * Builds the game's parts, joins them to each other and then steers play between them.
 * Construction lays out the scene; Start makes the controllers, connects them through port structs
 * and puts them on the frame loop. With cloud sync on, the start pauses until the sync wait hands
 * back, then goes on in ContinueStart to the entry screen or the first board. From then on button
 * tags are routed to panels, tools and board commands, while screen and banner changes refit the
 * view and rebuild a board in play. The engine holds callbacks into this object, so the destructor
 * detaches them first.
 */
#include "shell/Manager.h"

#include <algorithm>
#include <string>

#include "engine/core/UpperCase.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleEffect.h"
#include "levels/LevelHelper.h"
#include "play/GameLogic.h"
#include "play/MergeSequence.h"
#include "play/PanelTool.h"
#include "render/GameRenderer.h"
#include "rewards/PanelDailyGift.h"
#include "rewards/PanelOutOfCoins.h"
#include "rewards/PanelOutOfMerges.h"
#include "rules/MergeHelper.h"
#include "rules/MergeSequenceStats.h"
#include "rules/TouchInfo.h"
#include "scene/AdArt.h"
#include "scene/EffectsArt.h"
#include "scene/GameScene.h"
#include "scene/HudArt.h"
#include "screens/PanelEntry.h"
#include "screens/PanelLevels.h"
#include "screens/PanelScore.h"
#include "screens/PanelSettings.h"
#include "services/ADSHelper.h"
#include "services/AdEnums.h"
#include "services/AdMobProvider.h"
#include "services/CloudSave.h"
#include "services/PanelGDPR.h"
#include "services/PanelRating.h"
#include "services/RewardAds.h"
#include "shell/AudioHelper.h"
#include "shell/BGHelper.h"
#include "shell/FeedbackHelper.h"
#include "shell/GameSyncWait.h"
#include "shell/HUDButtons.h"
#include "shell/MaterialHelper.h"
#include "shell/QVUtils.h"
#include "shell/SaveNotice.h"
#include "shell/SliderCode.h"
#include "shell/ThemeHelper.h"
#include "shell/TutorialLinks.h"
#include "state/CoinsHelper.h"
#include "state/GamePrefs.h"
#include "state/GameState.h"
#include "state/GameStateFile.h"
#include "tutorial/QVHelperRoot.h"

namespace qv {

/// The play controller's note of a merge attempt, stamped with the device's local time.
class MergeStartClock final : public MergeStartNote {
  public:
    // Both references are kept, so the stats and the device services must outlive this note. The
    // time is read at the moment of the attempt, not when the note is made.
    MergeStartClock(MergeSequenceStats& stats, const DeviceServices& device)
        : stats_(stats), device_(device) {}
    void SetMergeStart() override { stats_.SetMergeStart(device_.LocalNow()); }

  private:
    MergeSequenceStats& stats_;
    const DeviceServices& device_;
};

/// The screens during which the board takes no touches, whatever turns play on meanwhile.
class ModalScreens final : public PlayScreens {
  public:
    // Asks the gift panel afresh at each call, so no flag has to be kept in step when the gift
    // opens or closes.
    explicit ModalScreens(const PanelDailyGift& gift) : gift_(gift) {}
    bool IsBoardInert() const override { return gift_.IsShowing(); }

  private:
    const PanelDailyGift& gift_;
};

// Asked live, because analytics is initialized asynchronously and may become ready frames after
// the board has been connected to this gateway.
bool Manager::GatewayReadiness::FBReady() const {
    return analytics.Ready();
}

// Makes the view and the scene but no controllers: those stay null until Start, which is why the
// entry points that can be called earlier test their pointers first.
Manager::Manager(ManagerPlatform platform)
    : platform_(platform), analyticsReadiness_(platform_.analytics) {
    Scene& scene = platform_.engine.scene;
    // The view comes first because it fills in world_, which the scene is then built to fit.
    SetUpView(scene, letterBox_, world_, metrics_);
    sceneRefs_ = BuildQuorvelScene(scene, world_);
    if (platform_.colourTuner) tunerRefs_ = BuildTunerArt(scene);
}

// The loop, the button callback and the error reporter hold plain references to this object or its
// parts. They are cut here in the body, while the parts are still alive, since the members are
// destroyed only after it ends.
Manager::~Manager() {
    // The engine may outlive the game: nothing of ours may be called after this.
    platform_.engine.onButton = nullptr;
    platform_.engine.ReportErrorsTo(nullptr);
    FrameLoop& loop = platform_.engine.loop;
    Controller* ours[] = {logic_.get(),      sequence_.get(),    bg_.get(),
                          panelScore_.get(), panelLevels_.get(), panelSettings_.get(),
                          hud_.get(),        panelOOM_.get(),    panelOOC_.get(),
                          audio_.get(),      tutorial_.get(),    tuner_.get(),
                          ads_.get()};
    // A game that was built but not started has null pointers here, and so may one without adverts
    // or the colour tuner.
    for (Controller* c : ours)
        if (c) loop.Remove(*c);
    if (started_) loop.Remove(*this);
    QVUtils::SetDeviceLog(nullptr);
    // The few process-wide records point into this run's scene; a game started afresh in the
    // same process must find them empty.
    TouchInfo::Clear();
    TouchInfo::SlideLaneList.clear();
    ToolAction::Clear();
}

// A second call does nothing, so the parts are built and added to the loop once. The log and the
// error reporter are set before anything else, so that trouble during the build is recorded too.
void Manager::Start() {
    if (started_) return;
    started_ = true;
    QVUtils::SetDeviceLog(&platform_.engine.Log());
    QVUtils::Log("QuorvelBoot");
    Analytics& crashes = platform_.analytics;
    platform_.engine.ReportErrorsTo([&crashes](const std::string& where, const std::string& what) {
        crashes.LogException(where, what);
    });
    // Analytics first of all: its answer comes in a later frame, when everything else is up.
    platform_.analytics.Initialize([this] { SetUserPropsFirebase(); });
    // From here on the controllers exist. The sync wait and ContinueStart both use them, so
    // neither can come before this call.
    InitializeGame();
    if (prefs_->SyncON()) {
        syncWait_->Begin();  // the cloud fetch comes first; the start goes on when it is over
        return;
    }
    ContinueStart(false);
}

// Reached straight from Start with AfterSync false, or from the sync wait with true. The score is
// read here and not earlier because a sync may first have put the cloud's record in place of the
// local one through ResolveGameState.
void Manager::ContinueStart(bool AfterSync) {
    // A returning player is greeted by the entry screen; a new one gets level 1 at once, the
    // first day's gift marked as claimed.
    if (state_->Data().Score > 0) {
        panelEntry_->Show();
        return;
    }
    state_->UpdateGiftClaimState(true, platform_.device.LocalNow(), false);
    // The gift is marked as claimed before the board is drawn, as the renderer has the gift panel
    // among its ports and would otherwise meet a gift still open.
    RenderFirstBoard();
    if (!AfterSync) SetUserPropsFirebase();
}

// Returns true when the cloud record has replaced the local one, false when the local one stays
// and nothing is touched. The comparison comes before SaveState, since the caller passes the
// state's own data as LocalData.
bool Manager::ResolveGameState(const GameStateData& LocalData, const GameStateData& CloudData) {
    QVUtils::Log("Sync Game - Cloud Level (" + std::to_string(CloudData.OpenLevel) +
                 "), Local Level (" + std::to_string(LocalData.OpenLevel) + ")");
    if (LocalRecordStays(LocalData, CloudData)) return false;
    state_->SaveState(CloudData);
    // The HUD, the entry screen and the level list were set up from the old record, so they are
    // told to read again; otherwise they would go on showing the old coins, tools and levels.
    hud_->SyncCoins();
    hud_->SyncMerges();
    hud_->SyncToolCnt();
    panelEntry_->RefreshGameState();
    panelLevels_->InitializeEx();
    return true;
}

void Manager::SetServiceDbgText(const std::string& Msg) {
    QVUtils::Log(Msg);
    // The log gets the message in either case; a scene without the debug line or its label just
    // shows nothing.
    if (Node* line = sceneRefs_.txtDbg; line && line->label) line->label.Edit().text = Msg;
}

// Empty text means that no sync is under way. Update and WaitsForInput test the sync wait's action
// in the same way to know whether it needs frames.
std::string Manager::SyncAction() const {
    return syncWait_ ? syncWait_->Action() : std::string();
}

// Read from the preferences at each call, so a switch in the settings counts at once.
bool Manager::CloudLink::SyncON() const {
    return manager.prefs_->SyncON();
}

void Manager::InterCloseLink::HideScoreScreen() {
    manager.panelScore_->Hide();
}

void Manager::InterCloseLink::ResetPlayTime() {
    manager.logic_->ResetGamePlayTime();
}

void Manager::BannerLink::BannerAreaChanged() {
    // The board is rebuilt only if the banner covers a different height than before; a report
    // without a change costs no rebuild.
    if (manager.FitBannerMargin()) manager.RebuildBoardInPlay();
}

void Manager::CloudLink::SaveState(const GameStateData& Data) {
    // cloud_ is null when sync was off at the start or the platform has no saved games; the record
    // is then not sent.
    if (manager.cloud_) manager.cloud_->SaveState(Data);
}

// Works in stages: make the parts, connect them, then initialize them and add them to the loop.
// Parts refer to each other in circles, so constructors take what already exists and the Connect
// calls supply the rest. Moving a make_unique above one whose object it dereferences would hand
// over a null reference.
void Manager::InitializeGame() {
    // Processing stays off until the last line, so this object gets no updates while its parts are
    // half built.
    SetProcessing(false);
    Engine& engine = platform_.engine;
    FrameLoop& loop = engine.loop;
    Scene& scene = engine.scene;

    // The player's folder is made on first start; without it nothing could be saved.
    std::filesystem::create_directories(platform_.dataDir);
    // The preferences come before the other parts because the cloud and the audio depend on them.
    prefs_ = std::make_unique<GamePrefs>(platform_.dataDir, platform_.analytics);
    prefs_->Initialize();
    // Decided once per run: if sync is off now, cloud_ stays null even when the player switches it
    // on later. The switch is passed as a callback as well, so turning sync off takes effect
    // without rebuilding the cloud part.
    if (prefs_->SyncON() && platform_.savedGames) {
        const DeviceServices& device = platform_.device;
        cloud_ = std::make_unique<CloudSave>(
            CloudServices{*platform_.savedGames, platform_.analytics,
                          [&device] {
                              // The device's clock, as UTC: the debug lines only show it.
                              DateTime t = device.LocalNow();
                              t.Kind = DateTime::KindUtc;
                              return t;
                          }},
            [this] { return prefs_->SyncON(); },
            [this](const std::string& m) { SetServiceDbgText(m); });
        cloud_->Initialize();
    }

    // The visible world and the camera were set when the scene was built for this screen.
    ResizeParticles();

    // The controllers are made first and connected to each other, then started in order.
    levels_ = std::make_unique<LevelHelper>(platform_.resources);
    stateFile_ = std::make_unique<GameStateFile>(platform_.dataDir);
    matHelper_ = std::make_unique<MaterialHelper>(scene);
    themes_ = std::make_unique<ThemeHelper>(
        *matHelper_,
        ThemeSwitchRefs{
            .gameOverlayThemeSwitchGO = scene.Find("GameRoot/GameOverlayThemeSwitch"),
            .gameOverlayThemeSwitchShow = sceneRefs_.overlays.gameOverlayThemeSwitchShow,
            .gameOverlayThemeSwitchHide = sceneRefs_.overlays.gameOverlayThemeSwitchHide});
    // Holds on to the level helper and the state file made above, and is itself handed to most of
    // the parts below, so it has to stand between them.
    state_ = std::make_unique<GameState>(*levels_, *stateFile_, platform_.analytics, engine.Log());
    renderer_ = std::make_unique<GameRenderer>(scene, loop, *state_, metrics_, *themes_,
                                               platform_.analytics, sceneRefs_.board);
    merges_ = std::make_unique<MergeHelper>();
    stats_ = std::make_unique<MergeSequenceStats>(*state_);
    mergeStart_ = std::make_unique<MergeStartClock>(*stats_, platform_.device);
    coins_ = std::make_unique<CoinsHelper>();
    audio_ = std::make_unique<AudioHelper>(platform_.music, platform_.effects, *prefs_);
    hud_ = std::make_unique<HUDButtons>(engine, *state_, sceneRefs_.hud);
    bg_ = std::make_unique<BGHelper>(scene, world_, *state_, *renderer_, sceneRefs_.overlays);
    panelTool_ = std::make_unique<PanelTool>(*themes_, sceneRefs_.tools.panelToolShow,
                                             sceneRefs_.tools.panelToolHide);
    panelDailyGift_ =
        std::make_unique<PanelDailyGift>(scene, loop, *state_, platform_.device, engine.GetRandom(),
                                         sceneRefs_.gift, *sceneRefs_.hud.CoinIconHUD);
    // The callback goes through Restart, so a restart offered by this panel obeys the same guards
    // as the restart button.
    panelOOM_ = std::make_unique<PanelOutOfMerges>(scene, sceneRefs_.outOfMerges, *state_, *stats_,
                                                   [this] { Restart(); });
    // The three zeros are the tool counts, so this animates a gift of coins alone. hud_ is looked
    // up when the callback runs, not when it is made.
    panelOOC_ = std::make_unique<PanelOutOfCoins>(scene, sceneRefs_.outOfCoins, [this](int coins) {
        hud_->AnimGiftItems(0, 0, 0, coins, true);
    });
    // The advert controller answers the offers through the router. Until it is connected no
    // rewarded advert shows, and the offers say so.
    offerRouter_ = std::make_unique<RewardOfferRouter>(panelOOM_.get(), panelOOC_.get());
    rewardAds_ = std::make_unique<NoRewardAds>(*offerRouter_);
    modalScreens_ = std::make_unique<ModalScreens>(*panelDailyGift_);
    tutorial_ = std::make_unique<QVHelperRoot>(scene, platform_.resources, sceneRefs_.tutorial);
    hintsOnBoardBack_ = std::make_unique<HintsOnBoardBack>(*tutorial_);
    // The ports take plain pointers, so the objects behind them must have been made by now; logic_
    // does not own them.
    logic_ = std::make_unique<GameLogic>(
        engine, *state_, metrics_, *renderer_, *merges_, sceneRefs_.lane,
        PlayPorts{.Tutorial = tutorial_.get(),
                  .Hud = hud_.get(),
                  .Screens = modalScreens_.get(),
                  .OutOfMerges = panelOOM_.get(),
                  .MergeStart = mergeStart_.get(),
                  .Sound = audio_.get(),
                  .Overlay = bg_.get()},
        MakeToolRefs(sceneRefs_.tools, *coins_, *panelTool_, *themes_));
    feedback_ = std::make_unique<FeedbackHelper>(*sceneRefs_.effects.feedbackRibbon,
                                                 *sceneRefs_.effects.feedbackText,
                                                 sceneRefs_.effects.feedbackFlash);
    const EffectRefs& fx = sceneRefs_.effects;
    // The sequence gets lambdas where the play controller gets interfaces. They capture this
    // object and find audio_, hud_ and tutorial_ at call time.
    sequence_ = std::make_unique<GameMergeSequence>(
        *state_, *renderer_, *merges_, *stats_, *themes_, metrics_,
        MergeSequenceRefs{.hexRoot = sceneRefs_.board.hexRoot,
                          .tileTemplate = sceneRefs_.board.tileTemplate,
                          .particleMergeDots = fx.particleMergeDots,
                          .particleMergeFinalDots = fx.particleMergeFinalDots,
                          .particleMergeLevelOverDots = fx.particleMergeLevelOverDots},
        MergeSequencePorts{.PlaySound = [this](EnumSoundEnum s) { audio_->PlaySound(s); },
                           .Flash =
                               [this] {
                                   // The ribbon is placed anew before each flash, so that it fits
                                   // the view as it is at that moment even after a resize.
                                   PlaceFeedbackRibbon(platform_.engine.scene);
                                   feedback_->Flash();
                               },
                           .GiftCoinsMerge = [this](Vec3 at) { hud_->AnimGiftCoinsMerge(at); },
                           .DestroyTutorialHelpers = [this] { tutorial_->Destroy(); },
                           .TutorialOnMerge = [this] { tutorial_->OnMerge(); }});
    // Adverts need both the platform's service and its configuration. Without either one ads_
    // stays null, and later uses must test it or fall back on a substitute.
    if (platform_.ads && platform_.config) {
        ads_ = std::make_unique<ADSHelper>(
            loop, scene, AdBackdrops{sceneRefs_.ads.adBGLight, sceneRefs_.ads.adBGBlack},
            [this] {
                // The provider is made by this factory when the advert controller asks for one.
                // Consent is handed over as a callback, so a later change by the player is seen
                // without making a new provider.
                return std::make_unique<AdMobProvider>(
                    *platform_.ads, *platform_.config, platform_.analytics,
                    [this] { return state_->Data().AdsConsent; });
            },
            [this](const std::string& m) { SetServiceDbgText(m); });
    }
    panelGDPR_ = std::make_unique<PanelGDPR>(sceneRefs_.prompts.panelGDPRShow,
                                             sceneRefs_.prompts.panelGDPRHide, [this] {
                                                 if (ads_) ads_->UpdateGDPRConsent();
                                             });
    panelRating_ = std::make_unique<PanelRating>(
        sceneRefs_.prompts.panelRatingShow, sceneRefs_.prompts.panelRatingHide, platform_.device,
        platform_.analytics, platform_.config ? platform_.config->StorePage : std::string());
    // Without adverts the score screen gets an idle object in that port and not a null pointer, so
    // it needs no test of its own.
    panelScore_ = std::make_unique<PanelScore>(
        scene, sceneRefs_.score,
        ScorePorts{.Overlay = bg_.get(),
                   .Hud = hud_.get(),
                   .Sound = audio_.get(),
                   .Ads = ads_ ? static_cast<ScoreAdverts*>(ads_.get()) : Idle<ScoreAdverts>(),
                   .Themes = themes_.get(),
                   .Cloud = &cloudLink_,
                   .Play = logic_.get()});

    panelEntry_ = std::make_unique<PanelEntry>(state_->Data(), sceneRefs_.entry);
    // Level select is laid out on the HUD's first idle frame; its groups report the choice.
    panelLevels_ = std::make_unique<PanelLevels>(
        engine, *state_, *themes_, sceneRefs_.levels, ScreenPorts{},
        LevelGroupPorts{.OnLevelSelect = [this](int level) { OnLevelSelect(level); },
                        .Sound = audio_.get()});
    panelSettings_ =
        std::make_unique<PanelSettings>(engine, *prefs_, state_->Data(), sceneRefs_.settings);
    // Has to follow the making of the entry, level and settings screens, since it connects all
    // three. The level list was made with empty screen ports and gets its real ones here.
    ConnectScreens();

    saveNotice_ = std::make_unique<SaveNotice>(*sceneRefs_.notice.saveNotice,
                                               *sceneRefs_.notice.saveNoticeText);
    // The second half of the wiring: the state was made before the HUD, the screens and the notice
    // existed, so it can be told about them only now. The same holds for the renderer, the HUD and
    // the backgrounds below.
    state_->Connect(StatePorts{.Hud = hud_.get(),
                               .Buttons = hud_.get(),
                               .LevelSelect = panelLevels_.get(),
                               .ScoreScreen = panelScore_.get(),
                               .Notice = saveNotice_.get()});
    renderer_->Connect(BoardPorts{.Play = logic_.get(),
                                  .Merges = sequence_.get(),
                                  .Overlay = bg_.get(),
                                  .Consent = panelGDPR_.get(),
                                  .Gift = panelDailyGift_.get(),
                                  .Rating = panelRating_.get(),
                                  .Tutorial = tutorial_.get(),
                                  .Tools = hud_.get(),
                                  .Readiness = &analyticsReadiness_});
    hud_->Connect(HudPorts{.Overlay = bg_.get(),
                           .LevelSelect = panelLevels_.get(),
                           .Sound = audio_.get(),
                           .Theme = themes_.get()});
    bg_->Connect(
        BGPorts{.Play = logic_.get(), .Tutorial = hintsOnBoardBack_.get(), .Hud = hud_.get()});
    // The links keep references to many parts at once, so they are made after the last of those.
    // The tutorial itself was made earlier, because the play controller needed it, and gets its
    // links here.
    tutorialLinks_ = std::make_unique<TutorialLinks>(
        TutorialLinkRefs{*renderer_, metrics_, *logic_, *bg_, *panelSettings_, *state_, *coins_,
                         platform_.device, platform_.analytics});
    tutorial_->Connect(tutorialLinks_->Ports(panelOOC_.get()));
    panelScore_->Attach(*state_, *renderer_);
    panelScore_->SetButtonCoinIcon(sceneRefs_.hud.CoinIconHUD);

    // The play controller, then the merge sequence, then the screens, as a frame runs.
    loop.Add(*logic_);
    // The level data is handed over as a callback that returns a reference: choosing another level
    // changes what is current, and the callback finds the new one.
    merges_->Initialize([this]() -> JSLvlData& { return state_->CurrLevelData(); }, *sequence_);
    loop.Add(*sequence_);
    sequence_->Initialize();
    renderer_->Initialize();
    state_->Initialize();
    themes_->Initialize();
    loop.Add(*bg_);
    bg_->Initialize();
    panelEntry_->Initialize();
    loop.Add(*panelLevels_);  // it builds its pool when the HUD has measured it
    loop.Add(*panelScore_);
    panelScore_->Initialize();
    loop.Add(*panelSettings_);
    panelSettings_->Initialize();
    // While the tuner is open the play logic is stopped, so touches on its sliders do not also
    // play the board.
    if (platform_.colourTuner) {
        tuner_ = std::make_unique<SliderCode>(engine, tunerRefs_, [this](bool paused) {
            paused ? logic_->StopLogic() : logic_->StartLogic();
        });
        loop.Add(*tuner_);
    }
    panelTool_->Initialize(scene.Root(),
                           PanelToolPorts{.Overlay = bg_.get(), .Marks = logic_.get()});
    // One switch for the board's touches, copied into the ports of the daily gift and of both coin
    // and merge offers.
    auto boardTouch = [this](bool on) { on ? logic_->StartLogic() : logic_->StopLogic(); };
    panelDailyGift_->Initialize(GiftPanelPorts{
        .Sound = audio_.get(),
        .BoardTouch = boardTouch,
        .GiftItems = [this](int r, int o, int p, int c) { hud_->AnimGiftItems(r, o, p, c, true); },
        .OpenersDone = [this] { renderer_->ShowLevelHelpers(); }});
    loop.Add(*hud_);
    hud_->Initialize();
    hud_->SyncToolCnt();
    // Both offers share these ports. With no advert controller they are given the substitute made
    // above, so the pointer is not null in either case.
    const OfferPorts offerPorts{
        .Sound = audio_.get(),
        .BoardTouch = boardTouch,
        .Ads = ads_ ? static_cast<RewardAds*>(ads_.get()) : rewardAds_.get()};
    loop.Add(*panelOOC_);
    panelOOC_->Connect(offerPorts);
    loop.Add(*panelOOM_);
    panelOOM_->Connect(offerPorts);
    feedback_->Initialize(platform_.seed);
    loop.Add(*audio_);
    audio_->Initialize();
    themes_->SetLevelTheme(state_->Data().CurrLevel, true, false);
    loop.Add(*tutorial_);
    tutorial_->Initialize();
    // The coins helper learns of the state only here; the checks such as CanUndo and CanReveal
    // that button taps rely on come after this.
    coins_->Initialize(*state_);
    // The consent and the rating prompt share one base and take the same ports, so one loop sets
    // up both.
    for (PromptPanel* p : {static_cast<PromptPanel*>(panelGDPR_.get()),
                           static_cast<PromptPanel*>(panelRating_.get())})
        p->Initialize(
            scene.Require("HUDRoot"), *state_,
            PromptPorts{.Play = logic_.get(), .Tutorial = tutorial_.get(), .Tools = hud_.get()});
    // Connected before it is initialized, so that offers, the score screen and the banner margin
    // can already be reached if the start of the adverts reports back.
    if (ads_) {
        ads_->Connect(AdPorts{.Offers = offerRouter_.get(),
                              .InterClose = &interCloseLink_,
                              .BannerArea = &bannerLink_});
        ads_->PreInitialize(*state_);
        loop.Add(*ads_);
        ads_->Initialize();
    }
    // Placed after the last Connect call; any earlier, ports that are merely waiting for their
    // turn would be listed as idle.
    LogIdlePorts();

    // Plain pointers that own nothing: they are good for as long as this object lives.
    scriptRefs_ = ScriptRefs{.letterBox = &letterBox_,
                             .levelHelper = levels_.get(),
                             .themeHelper = themes_.get(),
                             .gameLogic = logic_.get(),
                             .mergeHelper = merges_.get(),
                             .mergeSequence = sequence_.get(),
                             .gameRndr = renderer_.get(),
                             .gameState = state_.get(),
                             .gamePrefs = prefs_.get(),
                             .matHelper = matHelper_.get(),
                             .bgHelper = bg_.get(),
                             .audioHelper = audio_.get(),
                             .panelEntry = panelEntry_.get(),
                             .panelLevels = panelLevels_.get(),
                             .panelScore = panelScore_.get(),
                             .panelSettings = panelSettings_.get(),
                             .panelTool = panelTool_.get(),
                             .panelDailyGift = panelDailyGift_.get(),
                             .panelOOC = panelOOC_.get(),
                             .panelOOM = panelOOM_.get(),
                             .feedbackHelper = feedback_.get(),
                             .coinsHelper = coins_.get(),
                             .hudBtns = hud_.get(),
                             .helperRoot = tutorial_.get()};

    // The cloud pointer may be null here. Start calls Begin only when sync is on, and the wait
    // then ends in ContinueStart with AfterSync true.
    syncWait_ = std::make_unique<GameSyncWait>(
        *sceneRefs_.sync.textGameSync, scene.Require("GameRoot/GameOverlayThemeSwitch"),
        cloud_.get(),
        GameSyncWait::Steps{.ResolveGameState =
                                [this](const GameStateData& cloud) {
                                    return ResolveGameState(state_->Data(), cloud);
                                },
                            .ContinueStart = [this] { ContinueStart(true); }});

    // Taps are let in last, when the parts that OnButtonClick reaches for have been made and
    // connected.
    engine.onButton = [this](Node& button) { OnButtonClick(button); };
    loop.Add(*this);
    SetProcessing(true);
}

// The board is built first and the cover is taken away afterwards, so the player does not see an
// empty scene.
void Manager::RenderFirstBoard() {
    renderer_->RenderLevel(false);
    bg_->GameThemeOverlayHide(BGHelper::SourceManager, true);
}

// The sync wait is not on the frame loop itself; this call drives it, and only while it has an
// action under way.
void Manager::Update(float dt) {
    if (syncWait_ && !syncWait_->Action().empty()) syncWait_->Update(dt);
    // Measuring memory every frame would cost a still screen its rest; only a shown line asks.
    if (!DebugLineShown()) return;
    sceneRefs_.txtDbgMngr->label.Edit().text = DebugLine();
}

// True when a frame would change nothing here: no debug line to refresh and no sync to advance. It
// has to name the same conditions as Update, or one of them would stall on a still screen.
bool Manager::WaitsForInput() const {
    return !DebugLineShown() && !(syncWait_ && !syncWait_->Action().empty());
}

bool Manager::DebugLineShown() const {
    const Node* line = sceneRefs_.txtDbgMngr;
    // A line under a hidden parent counts as hidden, whatever its own flag says.
    return line && line->ActiveInHierarchy() && line->label;
}

std::string Manager::DebugLine() const {
    const GameStateData& d = state_->Data();
    // The memory figure is divided by 1024 for display, so 2048 is shown as 2 Kb.
    return "Ads(I=" + std::to_string(d.InterAdsShown) + ", R=" + std::to_string(d.RewardAdsShown) +
           "), Mem: " + std::to_string(platform_.device.MemoryInUse() / 1024) + " Kb";
}

// Called when analytics has answered and again from a first start without sync. Repeating it does
// no harm: it sends the current values once more. It reads prefs_ and state_, so both must exist
// by then.
void Manager::SetUserPropsFirebase() {
    Analytics& a = platform_.analytics;
    a.SetUserProperty("reviewer", "False");
    a.SetUserProperty("cloudsyncgplay", prefs_->SyncON() ? "True" : "False");
    a.SetUserProperty("npa", ToString(state_->Data().AdsConsent));
}

// Spreads the background effects over the visible world. It reads world_, so it has to run after
// SetUpView; a path that is missing or has no particles is passed over.
void Manager::ResizeParticles() {
    for (const char* path : BackgroundParticlePaths) {
        Node* n = platform_.engine.scene.Find(path);
        if (n && n->particles) n->particles->emissionScale = {world_.Width, world_.Height};
    }
}

// The order matters: the view gives the new world size, the HUD and the adverts are fitted to it,
// and only then is the banner's cover measured. The answer of FitBannerMargin is ignored because
// the board is rebuilt in any case. A resize may arrive before Start, hence the test of bg_.
void Manager::OnScreenResized() {
    SetUpView(platform_.engine.scene, letterBox_, world_, metrics_);
    ResizeParticles();
    FitHudToScreen(platform_.engine.scene);
    FitAdsToScreen(platform_.engine.scene);
    FitBannerMargin();
    if (bg_) bg_->ScaleOverlays();
    RebuildBoardInPlay();
}

// Returns true only when the margin has changed. If the cover goes from 0 to 50, the first call
// moves the HUD and returns true; a second call with 50 returns false, so the board is not built
// twice.
bool Manager::FitBannerMargin() {
    const float cover = BannerCover(platform_.engine.scene);
    if (cover == bannerMargin_) return false;
    bannerMargin_ = cover;
    SetHudBottomMargin(platform_.engine.scene, cover);
    return true;
}

void Manager::RebuildBoardInPlay() {
    // A board in play is built afresh for the new world (a merge under way drops its animation;
    // its outcome is already on the board). Under a screen the board is left to the screen,
    // which builds it when it closes.
    if (!logic_ || !logic_->IsProcessing()) return;
    // The hints point at the old board; the new one's start-of-level chain brings them back.
    tutorial_->Hide();
    // The old board is disposed of before the new one is drawn, so the two do not stand in the
    // scene together.
    renderer_->DisposeLevel();
    renderer_->RenderLevel(false);
}

void Manager::OnButtonClick(Node& Button) {
    OnButtonClick(Button.tag);
}

// Tags are compared in upper case, so BtnUndo and BTNUNDO are the same button. The order of the
// tests counts: switches leave before the tap sound, and an advert's own button is taken before
// the game's names are tried. A tag that matches nothing just makes the sound.
void Manager::OnButtonClick(std::string_view ButtonName) {
    if (!audio_) return;  // not started yet
    const std::string name = UpperCase(ButtonName);
    // The settings' switches answer with their own tap sound once they have switched.
    if (PanelSettings::IsSwitchTag(name)) {
        // The function returns even when no node is found for the tag, so a switch tag cannot go
        // on to the tests below.
        if (Node* button = panelSettings_->SwitchByTag(name)) panelSettings_->OnClick(*button);
        return;
    }
    audio_->PlaySound(EnumSoundEnum::BtnTap);
    if (platform_.ads && platform_.ads->PressButton(name)) return;  // a house advert's own
    if (name == "BTNUNDO") {
        Undo();
    } else if (name == "BTNREFRESH") {
        Restart();
    } else if (name == "BTNTOOLREVEAL") {
        hud_->BalloonToolShow(false, 0);
        if (!coins_->CanReveal()) {
            panelOOC_->Show();
        } else {
            ChooseTool(EnumToolType::Reveal, true, 0);
        }
    } else if (name == "BTNTOOLROTATE") {
        ToggleToolPanel(&HUDButtons::ToolRotateToggle, coins_->CanRotate());
    } else if (name == "BTNTOOLROTATECW" || name == "BTNTOOLROTATECCW") {
        // One branch serves both directions: the CW tag gives true and the CCW tag gives false.
        // The price was checked when the rotate button opened these choices.
        ChooseTool(EnumToolType::Rotate, name == "BTNTOOLROTATECW", 0);
    } else if (name == "BTNTOOLPAINT") {
        ToggleToolPanel(&HUDButtons::ToolPaintToggle, coins_->CanPaint());
    } else if (const int colour = ToolAction::PaintClrIdxOfTag(name); colour > 0) {
        // The price was checked when the paint button opened the colours.
        ChooseTool(EnumToolType::Paint, false, colour);
    } else if (name == "BTNCLOSETOOL") {
        ToolAction::Clear();
        panelTool_->Hide();
    } else if (name == "BTNGDPRYES" || name == "BTNGDPRNO") {
        panelGDPR_->OnClick(name);
    } else if (name == "BTNRATENOW" || name == "BTNRATELATER") {
        panelRating_->OnClick(name);
    } else if (name == "BTNPLAYNEXTLEVEL") {
        panelEntry_->Hide();
    } else if (name == "BTNPLAYNEXTLEVELSCORE") {
        panelScore_->OnPlayNextLevel();
    } else if (name == "BTNCLOSEDAILYGIFT") {
        panelDailyGift_->Hide();
    } else if (name == "BTNDAILYGIFTCLAIM" || name.starts_with("GIFTBOX")) {
        // The prefix takes in a whole family of gift box tags; the panel gets the full name and
        // tells them apart itself.
        panelDailyGift_->OnClick(name);
    } else if (name.starts_with("BTNOOM")) {
        panelOOM_->OnClick(name);
    } else if (name.starts_with("BTNOOC")) {
        panelOOC_->OnClick(name);
    } else if (name == "BTNLEVELS") {
        panelLevels_->Show();
    } else if (name == "BTNSETTINGS") {
        panelSettings_->Show();
    } else if (name == "BTNCLOSESETTINGS") {
        panelSettings_->Hide();
    } else if (name == "BTNBACK") {
        Back();
    } else if (tuner_ && name == "BTNTUNER") {
        // Without the colour tuner these three tags match no later branch either, so they do
        // nothing beyond the tap sound.
        tuner_->Show(themes_->GetCurrentTheme());
    } else if (tuner_ && name == "BTNTUNERENTRY") {
        tuner_->NextEntry();
    } else if (tuner_ && name == "BTNTUNERCLOSE") {
        tuner_->Hide();
    } else if (name == "BTNBULB") {
        tutorial_->OnBulbBtnClick();
    } else if (name == "BTN") {
        ToggleDebug();
    }
}

// Closes one screen per press, the settings before the level list, so with both open it takes two
// presses. The false passed to the list says that no level was chosen, unlike the true in
// OnLevelSelect.
void Manager::Back() {
    const Scene& scene = platform_.engine.scene;
    const Node* settings = scene.Find(PanelSettings::Path);
    const Node* levels = scene.Find(PanelLevels::Path);
    if (settings && settings->Active()) {
        panelSettings_->Hide();
    } else if (levels && levels->Active()) {
        panelLevels_->Hide(false);
    }
}

// A scroll can arrive before the level list has been made and is then dropped.
void Manager::OnScroll(float canvasUnits) {
    if (panelLevels_) panelLevels_->ScrollBy(canvasUnits);
}

// PaintClrIdx is above zero for paint and 0 for the other tools; IsCW has a meaning for rotate
// alone. BeginShow comes before the collapse because the end of a sub-panel's hide timeline calls
// ToolAction::EndCollapse on the same process-wide record, which must by then know that a tool is
// being shown.
void Manager::ChooseTool(EnumToolType Type, bool IsCW, int PaintClrIdx) {
    ToolAction::BeginShow();
    logic_->UpdateToolMask(Type, IsCW, PaintClrIdx);
    hud_->CollapseTool();
    bg_->ShowToolOverlayFull(true);
    if (Type == EnumToolType::Reveal) panelTool_->ShowReveal();
    if (Type == EnumToolType::Rotate) panelTool_->ShowRotate(IsCW);
    if (Type == EnumToolType::Paint) panelTool_->ShowPaint(PaintClrIdx);
}

// Serves both rotate and paint, with the HUD's toggle passed in as a member pointer. A player who
// cannot pay gets the coin offer and the sub-panel is left as it is.
void Manager::ToggleToolPanel(bool (HUDButtons::*Toggle)(), bool CanPay) {
    hud_->BalloonToolShow(false, 0);
    if (!CanPay) {
        panelOOC_->Show();
        return;
    }
    // Choosing None drops the marks of a tool picked earlier, so that the board does not keep them
    // while the choices are open.
    logic_->UpdateToolMask(EnumToolType::None, true, 0);
    // The toggle's answer drives the half overlay: true as the choices open shows it, false as
    // they close takes it away.
    bg_->ShowToolOverlayHalf(((*hud_).*Toggle)());
}

// Flips two HUD groups and the entry screen's play button, so a second call brings them back.
// DbgGroup is only ever switched off here and does not return with them.
void Manager::ToggleDebug() {
    Scene& scene = platform_.engine.scene;
    for (const char* path : {"HUDRoot/HUDButtons/HUDBtnsSK", "HUDRoot/HUDButtons/HUDOthers"})
        if (Node* n = scene.Find(path)) n->SetActive(!n->Active());
    if (Node* n = scene.Find("HUDRoot/HUDButtons/DbgGroup")) n->SetActive(false);
    if (Node* n = scene.Find("HUDRoot/PanelEntry/PanelRoot/BtnPlayNextLevel"))
        n->SetActive(!n->Active());
}

void Manager::LogIdlePorts() const {
    // A port still idle is a part of the game not built yet; the log says which at every start.
    std::string idle;
    for (const std::string& part :
         {state_->Ports().IdleOnes(), renderer_->Ports().IdleOnes(), logic_->Ports().IdleOnes(),
          panelTool_->Ports().IdleOnes(), hud_->Ports().IdleOnes(), bg_->Ports().IdleOnes(),
          panelScore_->Ports().IdleOnes(), tutorial_->Ports().IdleOnes()})
        if (!part.empty()) idle += (idle.empty() ? "" : ", ") + part;
    // With two idle parts A and B the line ends in A, B; with none it ends in none.
    QVUtils::Log("Idle ports: " + (idle.empty() ? std::string("none") : idle));
}

bool Manager::BoardButtonsHeld() const {
    // A won board ends its level whatever is pressed after the winning tap, and the snapshot
    // of an undo under way is popped only once the board is covered: one at a time.
    return state_->IsLevelComplete() || bg_->IsBoardCoverMoving();
}

// Coins are deducted only after every check has passed. The cover is started just before, so a
// quick second tap is refused by BoardButtonsHeld while it moves, and one snapshot is not paid for
// twice.
void Manager::Undo() {
    if (BoardButtonsHeld()) return;  // refused before anything is charged
    // Paying is checked first: a player who cannot pay is told so even with snapshots left.
    if (!coins_->CanUndo()) {
        panelOOC_->Show();
        return;
    }
    // Only looks at the snapshot; with none left the tap ends here and costs nothing.
    if (!state_->PeekUndo()) return;
    bg_->ShowGameOverlayUndo();  // undoes and rebuilds once the board is covered
    coins_->DeductCoinsUndo();
}

// Runs for the restart button and for the out-of-merges panel's callback. The tutorial is told
// before the cover starts, while the old board is still in place.
void Manager::Restart() {
    if (BoardButtonsHeld()) return;
    tutorial_->OnReload();
    bg_->ShowGameOverlay(true, true);  // restarts the level once the board is covered
}

void Manager::OnLevelSelect(int LvlNo) {
    // The list may stand over the entry or the score screen: the chosen board replaces it.
    panelEntry_->Dismiss();
    panelScore_->Dismiss();
    // The hints of the level left behind end with it, untaught; the chosen level's chain brings
    // its own.
    tutorial_->Leave();
    // The old board is taken down while the state still describes it; loading first would leave
    // the renderer with tiles of one level and data of another.
    renderer_->DisposeLevel();
    state_->LoadLevelNo(LvlNo);
    // Chosen without the list on screen (a tool or a test): built at once, in its theme, under
    // a HUD that stayed up and so names the level here rather than as it comes back.
    if (!panelLevels_->IsOpen()) {
        // The theme index is worked out after the load, so it belongs to the chosen level and not
        // to the one left behind.
        themes_->SwitchLevelTheme(themes_->GetThemeIndex(state_->Data().CurrLevel), true);
        hud_->SyncLevel();
        return;
    }
    // True tells the list that a level was chosen, so the new board is brought up as the list
    // closes.
    panelLevels_->Hide(true);
}

// The lambdas capture this object and look up the parts when called, so the ports can be copied
// freely between screens. ads_ and cloud_ are tested inside them because either may be absent for
// the whole run.
void Manager::ConnectScreens() {
    ScreenPorts ports{
        .Overlay = bg_.get(),
        .Themes = themes_.get(),
        .HideStartCover = [this] { bg_->GameThemeOverlayHide(BGHelper::SourcePanelEntry, true); },
        .HideGameOverlay = [this] { bg_->HideGameOverlay(true, false); },
        .RenderLevel = [this] { renderer_->RenderLevel(false); },
        .ShowSK = [this] { hud_->ShowSK(); },
        .ShowOthers = [this] { hud_->ShowOthers(); },
        .HideOthers = [this] { hud_->HideOthers(); },
        .ShowBack = [this] { hud_->ShowBack(); },
        .HideBack = [this] { hud_->HideBack(); },
        .EnablePlay = [this](bool on) { logic_->EnablePlay(on); },
        .HideHelpers = [this] { tutorial_->Hide(); },
        .ShowBanner =
            [this] {
                if (ads_) ads_->ShowBanner();
            },
    };
    panelEntry_->Connect(ports);
    // Closed over the entry screen, the list has no board to hand back: the cover stays and
    // play stays off until the entry screen's button builds the board.
    ScreenPorts levelsPorts = ports;
    // If the list was opened from the entry screen, Shown is true as it closes and the call is
    // dropped; opened from a board, it passes through.
    levelsPorts.EnablePlay = [this](bool on) {
        if (!panelEntry_->Shown()) logic_->EnablePlay(on);
    };
    levelsPorts.HideGameOverlay = [this] {
        if (!panelEntry_->Shown()) bg_->HideGameOverlay(true, false);
    };
    panelLevels_->Connect(levelsPorts);
    panelSettings_->Connect(
        SettingsPorts{.StopLogic = [this] { logic_->StopLogic(); },
                      .StartLogic = [this] { logic_->StartLogic(); },
                      .Music = [this](bool on) { on ? audio_->StartMusic() : audio_->StopMusic(); },
                      .UpdateGDPRConsent =
                          [this](bool accepted) {
                              // The same path as the consent prompt's: the record, then the advert
                              // partners.
                              state_->UpdateGDPRConsent(accepted);
                              if (ads_) ads_->UpdateGDPRConsent();
                          },
                      .SetUserProperty =
                          [this](std::string_view key, std::string_view value) {
                              platform_.analytics.SetUserProperty(key, value);
                          },
                      .ResetState = [this] { state_->ResetState(); },
                      .DeleteCloudState =
                          [this] {
                              // Both tests are needed: cloud_ may be null, or it may exist from
                              // the start of the run while the player has switched sync off since.
                              if (cloud_ && prefs_->SyncON()) cloud_->DeleteState();
                          },
                      .DisposeAds =
                          [this] {
                              if (ads_) ads_->Dispose();
                          },
                      .ReloadGame =
                          [this] {
                              // The reload is supplied by the platform and may be empty; calling
                              // an empty function object would throw.
                              if (platform_.reloadScene) platform_.reloadScene();
                          },
                      .Closed = [this] { tutorial_->Show(); },
                      .Sound = audio_.get()});
    // Joins the themes to the state, the HUD, the background and the renderer, so that a theme
    // switch can save its index, recolour the screen and draw the board without knowing those
    // classes.
    themes_->Connect(
        ThemePorts{.SaveThemeIdx = [this](int idx) { state_->SetThemeIndex(idx); },
                   .SyncHud = [this] { hud_->SyncTheme(); },
                   .InitGameBG = [this](std::string_view picture) { bg_->InitGameBG(picture); },
                   .RenderLevel = [this] { renderer_->RenderLevel(false); },
                   .ShowOthers = [this] { hud_->ShowOthers(); },
                   .EnablePlay = [this](bool on) { logic_->EnablePlay(on); }});
}

}  // namespace qv
