/*
 * Covers and uncovers the board, the HUD and the tools with fading overlays, and runs what has to
 * happen once a cover is in place or gone. Most fades share one timeline player, so each new one
 * first settles whatever is pending there. The waiting end steps are kept in name slots that
 * Update checks against the player's time; a slot is emptied before its end step runs. Two button
 * shades fade beside this on their own clocks, and the start-up cover has its own player.
 */
#include "shell/BGHelper.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/UpperCase.h"

namespace qv {

namespace {

// The HUD keeps it in its play group over undo and restart; an older layout had it in ToolRoot.
constexpr const char* ToolOverlayHUDPaths[] = {
    "HUDRoot/HUDButtons/HUDOthers/ToolOverlayHUD",
    "HUDRoot/HUDButtons/HUDOthers/ToolRoot/ToolOverlayHUD"};
constexpr const char* CoinGroupPath = "HUDRoot/HUDButtons/HUDBtnsSK/CoinBar/CoinGroup";
constexpr const char* CoinGroupShadePath = "HUDRoot/HUDButtons/HUDBtnsSK/CoinBar/CoinGroupShade";

}  // namespace

// The two button materials are read from timelines_ after `refs` has moved into it. Members
// initialise in declaration order, so both must stay declared after timelines_.
BGHelper::BGHelper(Scene& scene, const ScreenWMetrics& world, GameState& state,
                   GameRenderer& renderer, BGRefs refs, BGPorts ports)
    : scene_(scene),
      world_(world),
      state_(state),
      renderer_(renderer),
      ports_(ports),
      hexCrisp_(refs.hexCrisp),
      hexMed_(refs.hexMed),
      hexBlur_(refs.hexBlur),
      hexRoot_(refs.hexRoot),
      timelines_(std::move(refs)),
      btnOverlayMat_(timelines_.btnOverlayMat),
      btnOverlayToolMat_(timelines_.btnOverlayToolMat) {}

BGHelper::~BGHelper() {
    // The handlers capture `this`, so they are removed here; the nodes that own the players must
    // still be alive.
    if (playDir_) playDir_->Unsubscribe(playDirSub_);
    if (themeSwitchPlayer_) themeSwitchPlayer_->Unsubscribe(themeSwitchSub_);
}

void BGHelper::Initialize() {
    // Initialize may run again. Without this the old handlers would stay and each stop would be
    // handled twice.
    if (playDir_) playDir_->Unsubscribe(playDirSub_);
    if (themeSwitchPlayer_) themeSwitchPlayer_->Unsubscribe(themeSwitchSub_);
    // A root given in the refs wins over the scene's "GameRoot". Its player is the shared one for
    // the cover, tool and helper fades.
    Node& hexRoot = hexRoot_ ? *hexRoot_ : scene_.Require("GameRoot");
    hexRoot_ = &hexRoot;
    playDir_ = &hexRoot.Player();
    playDirSub_ = playDir_->OnStopped(
        [this](TimelinePlayer&, const std::string& name) { OnDirStopped(name); });

    gameBG_ = &scene_.Require("GameRoot/Background");
    gameOverlay_ = &scene_.Require("GameRoot/GameOverlay");
    gameOverlayHUD_ = &scene_.Require("GameRoot/GameOverlayHUD");
    gameOverlayThemeSwitch_ = &scene_.Require("GameRoot/GameOverlayThemeSwitch");
    toolOverlay_ = &scene_.Require("GameRoot/ToolOverlay");
    helperOverlay_ = &scene_.Require("GameRoot/HelperOverlay");
    toolOverlayHUD_ = nullptr;
    // The first path that is found wins. With neither, the pointer stays null, and
    // ShowToolOverlayHalf allows for that.
    for (const char* path : ToolOverlayHUDPaths)
        if (!toolOverlayHUD_) toolOverlayHUD_ = scene_.Find(path);
    ScaleOverlays();

    coinGroup_ = scene_.Find(CoinGroupPath);
    coinGroupShade_ = scene_.Find(CoinGroupShadePath);
    // Materials handed in through the refs are kept; only missing ones are looked up by name.
    if (!btnOverlayMat_) btnOverlayMat_ = scene_.materials.Get("btnOverlayMat");
    if (!btnOverlayToolMat_) btnOverlayToolMat_ = scene_.materials.Get("btnOverlayToolMat");
    btnOverlayMat_->SetMainColor(toolMatColorHide_);
    btnOverlayToolMat_->SetMainColor(toolMatColorHide_);
    toolOverlayVisible_ = false;
    helperOverlayVisible_ = false;

    themeSwitchPlayer_ = &gameOverlayThemeSwitch_->Player();
    themeSwitchSub_ = themeSwitchPlayer_->OnStopped(
        [this](TimelinePlayer&, const std::string& name) { OnThemeSwitchStopped(name); });

    foregroundLayer_ = scene_.layers.Id(OverlayArt::ParticleForeground);
    backgroundLayer_ = scene_.layers.Id(OverlayArt::ParticleBackground);
    // Nothing fades yet. Each method that starts a fade over time switches processing on again.
    SetProcessing(false);
}

void BGHelper::ScaleOverlays() {
    // The larger ratio covers the world both ways. With a 10 by 20 background and a 12 by 18 world
    // the ratios are 1.2 and 0.9; 1.2 leaves no gap at the sides.
    const float s = std::max(world_.Width / BGWidth_, world_.Height / BGHeight_);
    for (Node* n : {gameBG_, gameOverlay_, gameOverlayHUD_, gameOverlayThemeSwitch_, toolOverlay_,
                    helperOverlay_})
        if (n) n->SetLocalScale({s, s, 1});
}

void BGHelper::InitGameBG(std::string_view Picture) {
    for (Node* n : {gameBG_, gameOverlay_, gameOverlayHUD_}) {
        if (!n || !n->sprite) continue;
        n->sprite.Edit().shape = ShapeKind::Picture;
        n->sprite.Edit().picture = std::string(Picture);
    }
}

// ---- the shared player ---------------------------------------------------------------------

bool BGHelper::PlayDirDone(const Timeline* timeline) const {
    // A timeline also counts as done when another has replaced it on the player; otherwise its end
    // steps would wait for a time that is never reached.
    return !timeline || playDir_->Current() != timeline || playDir_->Time() >= playDir_->Duration();
}

// Brings the shared player's fade to its end and runs the pending end steps now. Call it before
// filling a slot or playing a new timeline: a slot overwritten while full would lose its end step,
// such as a level reload or a screen's ShowEx.
void BGHelper::SettlePlayDir() {
    // End steps may start another fade (the tutorial's overlay after the board is uncovered);
    // that one is settled too, so the caller's fade finds the player free.
    for (int guard = 0; guard < 8; ++guard) {
        // The current timeline is noted before the end steps run, because they may put another one
        // on the player. The limit of eight rounds keeps end steps that go on starting fades from
        // looping without end.
        const Timeline* current = playDir_->IsPlaying() ? playDir_->Current() : nullptr;
        const bool unfinished = current && playDir_->Time() < playDir_->Duration();
        if (unfinished) playDir_->SetTime(playDir_->Duration());
        bool ran = false;
        if (!overlayAction_.empty()) {
            FinishOverlaySequence();
            ran = true;
        }
        if (!lastPanelNameShow_.empty()) {
            FinishPanelShow();
            ran = true;
        }
        if (!lastPanelNameHide_.empty()) {
            FinishPanelHide();
            ran = true;
        }
        // A helper fade-out cut short never raises "stopped"; put the overlay away here.
        if (unfinished && current == timelines_.helperOverlayHide.get() && !helperOverlayVisible_)
            helperOverlay_->SetActive(false);
        // A fade started by the end steps needs another round. The loop ends once a round ran no
        // end step and left nothing unfinished.
        const Timeline* now = playDir_->IsPlaying() ? playDir_->Current() : nullptr;
        const bool fresh = now && playDir_->Time() < playDir_->Duration();
        if (!ran && !fresh) return;
    }
}

void BGHelper::OnDirStopped(const std::string& name) {
    // The overlay may have been asked for again before this stop arrives, so the flag decides, not
    // the name alone.
    if (UpperCase(name) == "HELPEROVERLAYHIDE" && !helperOverlayVisible_)
        helperOverlay_->SetActive(false);
}

void BGHelper::Update(float dt) {
    // Checked by time, since these timelines are played with WrapMode::Hold and their end steps do
    // not hang on the stopped event.
    if (!lastPanelNameShow_.empty() && PlayDirDone(panelTimeline_)) FinishPanelShow();
    if (!lastPanelNameHide_.empty() && PlayDirDone(panelTimeline_)) FinishPanelHide();
    if (!overlayAction_.empty() && PlayDirDone(overlayTimeline_)) FinishOverlaySequence();
    StepShade(action_, playTime_, dt);
    StepShade(actionEx_, playTimeEx_, dt);
    StopWhenIdle();
}

void BGHelper::StopWhenIdle() {
    // All five slots must be empty. A new kind of sequence with its own slot has to be added here,
    // or Update may stop before it ends.
    if (action_.empty() && actionEx_.empty() && overlayAction_.empty() &&
        lastPanelNameShow_.empty() && lastPanelNameHide_.empty())
        SetProcessing(false);
}

// ---- screens' covers -----------------------------------------------------------------------

OverlayScreen* BGHelper::ScreenOf(const std::string& upperName) const {
    // Takes the name already in upper case; other names give null.
    if (upperName == "PANELENTRY") return ports_.Entry;
    if (upperName == "PANELLEVELS") return ports_.Levels;
    if (upperName == "PANELSCORE") return ports_.Score;
    return nullptr;
}

void BGHelper::ShowGameOverlayHUD(std::string_view PanelName, bool Animate) {
    ShowOverlayHUD(PanelName, Animate, nullptr);
}

void BGHelper::ShowGameOverlayHUD(std::string_view PanelName, bool Animate, TwoHalfScreen& Screen) {
    ShowOverlayHUD(PanelName, Animate, &Screen);
}

void BGHelper::HideGameOverlayHUD(std::string_view PanelName) {
    HideOverlayHUD(PanelName, nullptr);
}

void BGHelper::HideGameOverlayHUD(std::string_view PanelName, TwoHalfScreen& Screen) {
    HideOverlayHUD(PanelName, &Screen);
}

void BGHelper::ShowOverlayHUD(std::string_view PanelName, bool Animate, TwoHalfScreen* Screen) {
    // First: the hints' dimming fades on the shared player, which the cover then takes over.
    ports_.Tutorial->Hide();
    // Settled before play is disabled and the particles are raised: the end steps of a pending
    // HideGameOverlay can enable play and lower the particles, which would undo both.
    SettlePlayDir();
    ports_.Play->EnablePlay(false);
    SetParticlesForeground();
    const std::string name = UpperCase(PanelName);
    for (Node* n : {gameOverlay_, gameOverlayHUD_}) {
        n->SetAlpha(0);
        n->SetActive(true);
    }
    const bool boardCovered = name == "PANELLEVELS" && state_.IsCurrLvlPastEnd();
    const auto& timeline =
        boardCovered ? timelines_.gameOverlayHUDOnlyShow : timelines_.gameOverlayHUDShow;
    lastPanelNameShow_ = name;
    // Null when the caller gave no screen; FinishPanelShow then finds one by the panel's name.
    showScreen_ = Screen;
    panelTimeline_ = timeline.get();
    playDir_->Play(timeline, WrapMode::Hold);
    if (!Animate) {
        // Without animation the end step runs inside this call, so the screen's ShowEx has been
        // called by the time it returns.
        playDir_->SetTime(playDir_->Duration());
        FinishPanelShow();
        return;
    }
    SetProcessing(true);
}

void BGHelper::HideOverlayHUD(std::string_view PanelName, TwoHalfScreen* Screen) {
    const std::string name = UpperCase(PanelName);
    // For a panel name without a screen, a screen passed in is still told HideEx, at once, and the
    // shared player is left alone.
    if (!ScreenOf(name)) {  // not one of the screens the HUD cover stands behind: nothing fades
        if (Screen) Screen->HideEx();
        return;
    }
    SettlePlayDir();
    lastPanelNameHide_ = name;
    hideScreen_ = Screen;
    panelTimeline_ = timelines_.gameOverlayHUDHideOnly.get();
    playDir_->Play(timelines_.gameOverlayHUDHideOnly, WrapMode::Hold);
    SetProcessing(true);
}

void BGHelper::FinishPanelShow() {
    // Both slots are emptied before ShowEx, which may itself open or close a screen and fill them
    // anew.
    const std::string name = std::exchange(lastPanelNameShow_, {});
    TwoHalfScreen* asked = std::exchange(showScreen_, nullptr);
    panelTimeline_ = nullptr;
    if (asked)
        asked->ShowEx();
    else if (OverlayScreen* screen = ScreenOf(name))
        screen->ShowEx();
}

void BGHelper::FinishPanelHide() {
    const std::string name = std::exchange(lastPanelNameHide_, {});
    TwoHalfScreen* asked = std::exchange(hideScreen_, nullptr);
    panelTimeline_ = nullptr;
    // Only the HUD's cover is put away. The board's stays active until HideGameOverlay has
    // finished.
    gameOverlayHUD_->SetActive(false);
    if (asked)
        asked->HideEx();
    else if (OverlayScreen* screen = ScreenOf(name))
        screen->HideEx();
}

// ---- game-overlay sequences ----------------------------------------------------------------

void BGHelper::ShowGameOverlay(bool Animate, bool ReloadLevel) {
    SettlePlayDir();
    if (ReloadLevel) {
        ports_.Play->ResetStats(true);
        SetParticlesForeground();
    }
    // Set after settling, because the end step of an earlier cover resets this flag. The reload
    // itself waits until the board is covered.
    IsReloadLevel_ = ReloadLevel;
    gameOverlay_->SetAlpha(0);
    gameOverlay_->SetActive(true);
    overlayAction_ = ShowGameOverlayState;
    overlayTimeline_ = timelines_.gameOverlayShow.get();
    playDir_->Play(timelines_.gameOverlayShow, WrapMode::Hold);
    if (!Animate) {  // covered at once, and what the cover was for happens now
        playDir_->SetTime(playDir_->Duration());
        FinishOverlaySequence();
        return;
    }
    SetProcessing(true);
}

void BGHelper::ShowGameOverlayUndo() {
    SettlePlayDir();
    SetParticlesForeground();
    gameOverlay_->SetAlpha(0);
    gameOverlay_->SetActive(true);
    // The same fade as ShowGameOverlay; the state name alone makes the end step undo the level
    // data instead of reloading it.
    overlayAction_ = ShowGameOverlayUndoState;
    overlayTimeline_ = timelines_.gameOverlayShow.get();
    playDir_->Play(timelines_.gameOverlayShow, WrapMode::Hold);
    SetProcessing(true);
}

void BGHelper::HideGameOverlay(bool Animate, bool IsUndo) {
    SettlePlayDir();
    // Made opaque and active first, so the fade starts from a full cover even if none was up.
    gameOverlay_->SetAlpha(1);
    gameOverlay_->SetActive(true);
    // Undo has its own state so that the end step gives play back without showing the level's
    // hints again.
    overlayAction_ = IsUndo ? HideGameOverlayUndoState : HideGameOverlayState;
    overlayTimeline_ = timelines_.gameOverlayHide.get();
    playDir_->Play(timelines_.gameOverlayHide, WrapMode::Hold);
    if (!Animate) {
        playDir_->SetTime(playDir_->Duration());
        FinishOverlaySequence();
        return;
    }
    SetProcessing(true);
}

void BGHelper::FinishOverlaySequence() {
    // The slot is cleared first: the end steps may start the next sequence.
    const std::string done = std::exchange(overlayAction_, {});
    overlayTimeline_ = nullptr;
    if (done == ShowGameOverlayState) {
        // A cover without a reload ends here, leaving the board covered. The exchange uses the
        // request up, so the next cover does not reload too.
        if (!std::exchange(IsReloadLevel_, false)) return;
        state_.ReloadLevel();
        renderer_.ReloadLevel(false);
    } else if (done == ShowGameOverlayUndoState) {
        state_.UndoLevelData();
        renderer_.ReloadLevel(true);
    } else if (done == HideGameOverlayState || done == HideGameOverlayUndoState) {
        SetParticlesBackground();
        gameOverlay_->SetActive(false);
        // A screen opened while the new board was uncovered (level select the moment after the
        // score screen went): the board stays still behind it, and its closing hands it back.
        if (IsScreenCoverUp()) return;
        ports_.Play->EnablePlay(true);
        // Stopped before the hints: a hint that dims the board plays its fade on this player.
        playDir_->Stop();
        if (done == HideGameOverlayState) ports_.Tutorial->ShowHelpers(state_.Data().CurrLevel);
    }
}

// ---- tool overlay, helper overlay and the button shades ------------------------------------

void BGHelper::StartShade(std::string& slot, float& time, std::string_view state) {
    // Replaces a shade still running in the slot; the new one takes its full duration from time 0.
    slot = state;
    time = 0;
    SetProcessing(true);
}

// Moves one shade on and returns true while it still runs. An empty slot, or one that ends in this
// call, gives false.
bool BGHelper::StepShade(std::string& slot, float& time, float dt) {
    if (slot.empty()) return false;
    time += dt;
    const float t = std::clamp(time / durationOverlay_, 0.0f, 1.0f);
    // The "All" states tint the tool buttons' material, the others the plain one, so two slots can
    // fade both at once.
    const bool tools = slot == AnimBtnShadeAllShow || slot == AnimBtnShadeAllHide;
    const bool show = slot == AnimBtnShadeShow || slot == AnimBtnShadeAllShow;
    Material& mat = tools ? *btnOverlayToolMat_ : *btnOverlayMat_;
    // Halfway through durationOverlay_, t is 0.5 and the colour lies midway in either direction.
    // The clamp makes the last step land exactly on the end colour.
    mat.SetMainColor(show ? Lerp(toolMatColorHide_, toolMatColorShow_, t)
                          : Lerp(toolMatColorShow_, toolMatColorHide_, t));
    if (t < 1) return true;
    // A helper overlay going while a tool is still in use leaves the tool overlay up.
    if (!show && !toolOverlayVisible_) toolOverlay_->SetActive(false);
    slot.clear();
    time = 0;
    return false;
}

void BGHelper::ShowToolOverlayHalf(bool Show) {
    SyncCoinGroupShade();
    // A repeated request only brings the coin shade up to date; it does not start the fade over.
    if (Show == toolOverlayVisible_) return;
    SettlePlayDir();
    toolOverlayVisible_ = Show;
    if (toolOverlayHUD_) toolOverlayHUD_->SetActive(Show);
    if (Show) {
        // Given the hidden colour before it is activated, so it does not appear in the colour of
        // its last use.
        toolOverlay_->SetColor(toolOverlayColorHide_);
        toolOverlay_->SetActive(true);
    }
    // When hiding, the node stays active during the fade; StepShade deactivates it when the button
    // shade ends.
    playDir_->Play(Show ? timelines_.toolOverlayShow : timelines_.toolOverlayHide, WrapMode::None);
    StartShade(action_, playTime_, Show ? AnimBtnShadeShow : AnimBtnShadeHide);
}

void BGHelper::ShowToolOverlayFull(bool Show) {
    ShowToolOverlayHalf(Show);
    // The half overlay fades btnOverlayMat_ through action_; this second slot fades
    // btnOverlayToolMat_ beside it.
    StartShade(actionEx_, playTimeEx_, Show ? AnimBtnShadeAllShow : AnimBtnShadeAllHide);
}

void BGHelper::ShowHelperOverlay(bool Show) {
    SyncCoinGroupShade();
    SetParticlesBackground();
    // Done before the early return, so the buttons follow the latest request even when the overlay
    // is already in that state.
    ports_.Hud->EnableButtons(!Show);
    if (Show == helperOverlayVisible_) return;
    SettlePlayDir();
    helperOverlayVisible_ = Show;
    if (Show) {
        helperOverlay_->SetColor(toolOverlayColorHide_);
        helperOverlay_->SetActive(true);
    }
    // WrapMode::None lets the hide timeline stop by itself; OnDirStopped then deactivates the
    // node.
    playDir_->Play(Show ? timelines_.helperOverlayShow : timelines_.helperOverlayHide,
                   WrapMode::None);
    StartShade(action_, playTime_, Show ? AnimBtnShadeShow : AnimBtnShadeHide);
    StartShade(actionEx_, playTimeEx_, Show ? AnimBtnShadeAllShow : AnimBtnShadeAllHide);
}

// ---- start-up cover ------------------------------------------------------------------------

void BGHelper::GameThemeOverlayHide(std::string_view Source, bool Animate) {
    if (!Animate) {
        gameOverlayThemeSwitch_->SetActive(false);
        return;
    }
    // Recorded before either path below, since OnThemeSwitchStopped does nothing more once it
    // finds the source empty.
    OverlayThemeHideSrc_ = UpperCase(Source);
    // A cover that is already gone has nothing to fade; what follows its fade follows now.
    if (!gameOverlayThemeSwitch_->Active()) {
        // Takes the same path as a real stop. The timeline's name must match the one tested there,
        // in any case, or nothing follows.
        OnThemeSwitchStopped(timelines_.gameOverlayThemeSwitchHide->name);
        return;
    }
    themeSwitchPlayer_->Play(timelines_.gameOverlayThemeSwitchHide, WrapMode::None);
}

void BGHelper::OnThemeSwitchStopped(const std::string& name) {
    if (UpperCase(name) != "GAMEOVERLAYTHEMESWITCHHIDE") return;
    const std::string source = std::exchange(OverlayThemeHideSrc_, {});
    if (source.empty()) return;  // a theme transition's own fade; the theme switch ends it
    gameOverlayThemeSwitch_->SetActive(false);
    // Any recorded source removes the cover; only this one also brings in the two HUD groups.
    if (source == SourceManager) {
        ports_.Hud->ShowSK();
        ports_.Hud->ShowOthers();
    }
}

// ---- coin shade and particles --------------------------------------------------------------

void BGHelper::SyncCoinGroupShade() {
    // Both nodes are optional in the scene; without either there is nothing to line up.
    if (!coinGroup_ || !coinGroupShade_) return;
    const Rect r = coinGroup_->LocalRect();
    // The pivots are matched before size and position. With a width of 100, pivots of 0 and 0.5 at
    // the same position would leave the two rectangles 50 apart.
    if (coinGroup_->rect && coinGroupShade_->rect)
        coinGroupShade_->rect.Edit().pivot = coinGroup_->rect->pivot;
    coinGroupShade_->SetSize({r.w, r.h});
    coinGroupShade_->SetWorldPosition(coinGroup_->WorldPosition());
}

void BGHelper::SetParticlesLayer(int layer) {
    // Each effect may be missing; the ones present move together, so they stay on one layer.
    for (ParticleEffect* p : {hexCrisp_, hexMed_, hexBlur_})
        if (p) p->sortingLayer = layer;
}

void BGHelper::SetParticlesForeground() {
    SetParticlesLayer(foregroundLayer_);
}

void BGHelper::SetParticlesBackground() {
    SetParticlesLayer(backgroundLayer_);
}

}  // namespace qv
