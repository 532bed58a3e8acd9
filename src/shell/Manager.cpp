#include "shell/Manager.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/ParticleEffect.h"
#include "levels/LevelHelper.h"
#include "play/GameLogic.h"
#include "play/MergeHelper.h"
#include "play/MergeSequence.h"
#include "play/MergeSequenceLevelEnd.h"
#include "play/MergeSequenceStats.h"
#include "render/GameRenderer.h"
#include "scene/GameScene.h"
#include "scene/ThemeZero.h"
#include "services/AdEnums.h"
#include "shell/AudioHelper.h"
#include "shell/FeedbackHelper.h"
#include "shell/QVUtils.h"
#include "state/CoinsHelper.h"
#include "state/GamePrefs.h"
#include "state/GameState.h"
#include "state/GameStateFile.h"

namespace qv {

/// The play controller's note of a merge attempt, stamped with the device's local time.
class MergeStartClock final : public MergeStartNote {
  public:
    MergeStartClock(MergeSequenceStats& stats, const DeviceServices& device)
        : stats_(stats), device_(device) {}
    void SetMergeStart() override { stats_.SetMergeStart(device_.LocalNow()); }

  private:
    MergeSequenceStats& stats_;
    const DeviceServices& device_;
};

/// Hands the board back to play once it is built, until the overlays take that over.
class BoardHandBack final : public BoardOverlay {
  public:
    explicit BoardHandBack(GameLogic& logic) : logic_(logic) {}
    void HideGameOverlay(bool, bool) override { logic_.EnablePlay(true); }

  private:
    GameLogic& logic_;
};

namespace {

std::string Upper(std::string_view s) {
    std::string u(s);
    std::ranges::transform(u, u.begin(), [](unsigned char c) { return std::toupper(c); });
    return u;
}

}  // namespace

Manager::Manager(ManagerPlatform platform) : platform_(platform) {
    Scene& scene = platform_.engine.scene;
    SetUpView(scene, letterBox_, world_, metrics_);
    sceneRefs_ = BuildQuorvelScene(scene, world_);
}

Manager::~Manager() {
    // The engine may outlive the game: nothing of ours may be called after this.
    platform_.engine.onButton = nullptr;
    QVUtils::SetDeviceLog(nullptr);
}

void Manager::Start() {
    if (started_) return;
    started_ = true;
    QVUtils::SetDeviceLog(&platform_.engine.Log());
    QVUtils::Log("QuorvelBoot");
    InitializeGame();
    // Adverts, cloud save and the entry screen join here as they are built; until then every
    // player starts on the board, a new one after the first day's gift is marked as claimed.
    if (state_->Data().Score > 0) {
        RenderFirstBoard();
        return;
    }
    state_->UpdateGiftClaimState(true, platform_.device.LocalNow(), false);
    RenderFirstBoard();
    SetUserPropsFirebase();
}

void Manager::InitializeGame() {
    SetProcessing(false);
    Engine& engine = platform_.engine;
    FrameLoop& loop = engine.loop;

    // The player's folder is made on first start; without it nothing could be saved.
    std::filesystem::create_directories(platform_.dataDir);
    prefs_ = std::make_unique<GamePrefs>(platform_.dataDir, platform_.analytics);
    prefs_->Initialize();

    SetUpView(engine.scene, letterBox_, world_, metrics_);
    ResizeParticles();

    levels_ = std::make_unique<LevelHelper>(platform_.resources);
    stateFile_ = std::make_unique<GameStateFile>(platform_.dataDir);
    slices_ = std::make_unique<ThemeZeroSlices>();
    levelEnd_ = std::make_unique<MergeSequenceLevelEnd>();
    state_ = std::make_unique<GameState>(*levels_, *stateFile_, platform_.analytics, engine.Log(),
                                         StatePorts{.ScoreScreen = levelEnd_.get()});
    renderer_ = std::make_unique<GameRenderer>(engine.scene, loop, *state_, metrics_, *slices_,
                                               platform_.analytics, sceneRefs_.board);
    merges_ = std::make_unique<MergeHelper>();
    stats_ = std::make_unique<MergeSequenceStats>(*state_);
    mergeStart_ = std::make_unique<MergeStartClock>(*stats_, platform_.device);
    logic_ = std::make_unique<GameLogic>(engine, *state_, metrics_, *renderer_, *merges_,
                                         sceneRefs_.lane,
                                         PlayPorts{.MergeStart = mergeStart_.get()});
    feedback_ = std::make_unique<FeedbackHelper>(*sceneRefs_.effects.feedbackRibbon,
                                                 *sceneRefs_.effects.feedbackText,
                                                 sceneRefs_.effects.feedbackFlash);
    audio_ = std::make_unique<AudioHelper>(platform_.music, platform_.effects, *prefs_);
    const EffectRefs& fx = sceneRefs_.effects;
    sequence_ = std::make_unique<GameMergeSequence>(
        *state_, *renderer_, *merges_, *stats_, *slices_, metrics_,
        MergeSequenceRefs{.hexRoot = sceneRefs_.board.hexRoot,
                          .tileTemplate = sceneRefs_.board.tileTemplate,
                          .particleMergeDots = fx.particleMergeDots,
                          .particleMergeFinalDots = fx.particleMergeFinalDots,
                          .particleMergeLevelOverDots = fx.particleMergeLevelOverDots},
        MergeSequencePorts{.PlaySound = [this](EnumSoundEnum s) { audio_->PlaySound(s); },
                           .Flash = [this] { feedback_->Flash(); }});
    coins_ = std::make_unique<CoinsHelper>();

    // The play controller, then the merge sequence, then the board builder, as a frame runs.
    loop.Add(*logic_);
    merges_->Initialize([this]() -> JSLvlData& { return state_->CurrLevelData(); }, *sequence_);
    loop.Add(*sequence_);
    sequence_->Initialize();
    handBack_ = std::make_unique<BoardHandBack>(*logic_);
    renderer_->Connect(BoardPorts{
        .Play = logic_.get(), .Merges = sequence_.get(), .Overlay = handBack_.get()});
    renderer_->Initialize();
    levelEnd_->Attach(*renderer_);
    state_->Initialize();

    feedback_->Initialize(platform_.seed);
    loop.Add(*audio_);
    audio_->Initialize();
    coins_->Initialize(*state_);

    scriptRefs_ = ScriptRefs{.letterBox = &letterBox_,
                             .levelHelper = levels_.get(),
                             .gameLogic = logic_.get(),
                             .mergeHelper = merges_.get(),
                             .mergeSequence = sequence_.get(),
                             .gameRndr = renderer_.get(),
                             .gameState = state_.get(),
                             .gamePrefs = prefs_.get(),
                             .audioHelper = audio_.get(),
                             .feedbackHelper = feedback_.get(),
                             .coinsHelper = coins_.get()};

    engine.onButton = [this](Node& button) { OnButtonClick(button); };
    loop.Add(*this);
    SetProcessing(true);
}

void Manager::RenderFirstBoard() {
    renderer_->RenderLevel(false);
}

void Manager::Update(float) {
    Node* line = sceneRefs_.txtDbgMngr;
    // Measuring memory every frame would cost a still screen its rest; only a shown line asks.
    if (!line || !line->ActiveInHierarchy() || !line->label) return;
    line->label->text = DebugLine();
}

std::string Manager::DebugLine() const {
    const GameStateData& d = state_->Data();
    return "Ads(I=" + std::to_string(d.InterAdsShown) + ", R=" + std::to_string(d.RewardAdsShown) +
           "), Mem: " + std::to_string(platform_.device.MemoryInUse() / 1024) + " Kb";
}

void Manager::SetUserPropsFirebase() {
    Analytics& a = platform_.analytics;
    a.SetUserProperty("reviewer", "False");
    a.SetUserProperty("cloudsyncgplay", prefs_->SyncON() ? "True" : "False");
    a.SetUserProperty("npa", ToString(state_->Data().AdsConsent));
}

void Manager::ResizeParticles() {
    for (const char* path : BackgroundParticlePaths) {
        Node* n = platform_.engine.scene.Find(path);
        if (n && n->particles) n->particles->emissionScale = {world_.Width, world_.Height};
    }
}

void Manager::OnScreenResized() {
    SetUpView(platform_.engine.scene, letterBox_, world_, metrics_);
    ResizeParticles();
    if (!renderer_ || GameRenderer::Rows() == 0) return;
    // The board is built afresh for the new world; a merge under way drops its animation, its
    // outcome is already on the board.
    renderer_->DisposeLevel();
    renderer_->RenderLevel(false);
}

void Manager::OnButtonClick(Node& Button) {
    OnButtonClick(Button.tag);
}

void Manager::OnButtonClick(std::string_view ButtonName) {
    if (!audio_) return;  // not started yet
    audio_->PlaySound(EnumSoundEnum::BtnTap);
    const std::string name = Upper(ButtonName);
    if (name == "BTNUNDO") {
        Undo();
    } else if (name == "BTNREFRESH") {
        Restart();
    } else if (name == "BTNBACK") {
        // Settings and level select close on the back button once they exist.
    }
}

void Manager::Undo() {
    // Paying is checked first: a player who cannot pay is told so even with snapshots left.
    if (!coins_->CanUndo() || !state_->PeekUndo()) return;
    state_->UndoLevelData();
    renderer_->ReloadLevel(true);
    coins_->DeductCoinsUndo();
}

void Manager::Restart() {
    state_->ReloadLevel();
    renderer_->ReloadLevel(false);
}

void Manager::OnLevelSelect(int LvlNo) {
    renderer_->DisposeLevel();
    state_->LoadLevelNo(LvlNo);
    renderer_->RenderLevel(false);
}

}  // namespace qv
