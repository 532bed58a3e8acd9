#pragma once
// The backgrounds and overlays: the theme picture behind the board, the covers that fade over
// it while a screen is up or a level is restarted or undone, the dark tool and tutorial
// overlays with the shades over the HUD's buttons, the start-up cover, and the backdrop
// particles that rise over the covers while they are up. It is also the hinge of the two-half
// screens: when a screen's cover has come in (or gone) it calls the screen's second half.
//
// The overlay sequences (restart, undo, uncovering a rebuilt board) and the button-shade fades
// keep separate slots: a shade fade never cancels a sequence. All overlay timelines share one
// player, so before a new one starts, whatever the running one was waiting for is settled: its
// last frame is applied and its end steps run at once (reload, undo, board play back on,
// tutorial hints, a screen's second half, the helper overlay put away).

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/TimelinePlayer.h"
#include "engine/core/Controller.h"
#include "engine/core/Idle.h"
#include "engine/scene/Scene.h"
#include "levels/LetterBox.h"
#include "play/PanelTool.h"
#include "render/BoardPorts.h"
#include "render/GameRenderer.h"
#include "scene/OverlayArt.h"
#include "screens/ScorePorts.h"
#include "state/GameState.h"

namespace qv {

/// A screen that opens and closes in two halves around its cover's fade (entry, level select,
/// score screen).
class OverlayScreen {
  public:
    virtual ~OverlayScreen() = default;
    /// The cover has come in: the screen plays its show timeline.
    virtual void ShowEx() {}
    /// The cover has gone: the screen hands the board back.
    virtual void HideEx() {}
};

/// The HUD as the overlays drive it.
class OverlayHud {
  public:
    virtual ~OverlayHud() = default;
    /// The HUD's buttons take presses (the tutorial's overlay turns them off).
    virtual void EnableButtons(bool /*Enable*/) {}
    /// Brings in the top bar.
    virtual void ShowSK() {}
    /// Brings in the play group (level, merges, tools).
    virtual void ShowOthers() {}
};

struct BGPorts {
    BoardPlay* Play = Idle<BoardPlay>();  ///< board play: EnablePlay, ResetStats
    TutorialHelpers* Tutorial = Idle<TutorialHelpers>();
    OverlayHud* Hud = Idle<OverlayHud>();
    OverlayScreen* Entry = Idle<OverlayScreen>();   ///< "PANELENTRY"
    OverlayScreen* Levels = Idle<OverlayScreen>();  ///< "PANELLEVELS"
    OverlayScreen* Score = Idle<OverlayScreen>();   ///< "PANELSCORE"

    /// The ports still idle, as "BGPorts.Name" for the start-up log.
    std::string IdleOnes() const {
        return IdlePorts("BGPorts",
                         {Port_("Play", Play), Port_("Tutorial", Tutorial), Port_("Hud", Hud),
                          Port_("Entry", Entry), Port_("Levels", Levels), Port_("Score", Score)});
    }
};

class BGHelper final : public Controller,
                       public BoardOverlay,
                       public ToolOverlay,
                       public ScreenOverlay {
  public:
    std::string_view Name() const override { return "BGHelper"; }
    // First-slot (shade) and second-slot (tool shade) states.
    static constexpr std::string_view AnimBtnShadeShow = "ANIMBTNSHADESHOW";
    static constexpr std::string_view AnimBtnShadeHide = "ANIMBTNSHADEHIDE";
    static constexpr std::string_view AnimBtnShadeAllShow = "ANIMBTNSHADEALLSHOW";
    static constexpr std::string_view AnimBtnShadeAllHide = "ANIMBTNSHADEALLHIDE";
    // Overlay-sequence states.
    static constexpr std::string_view ShowGameOverlayState = "SHOWGAMEOVERLAY";
    static constexpr std::string_view ShowGameOverlayUndoState = "SHOWGAMEOVERLAYUNDO";
    static constexpr std::string_view HideGameOverlayState = "HIDEGAMEOVERLAY";
    static constexpr std::string_view HideGameOverlayUndoState = "HIDEGAMEOVERLAYUNDO";
    // Who asked for the start-up cover to go.
    static constexpr std::string_view SourceManager = "MANAGER";
    static constexpr std::string_view SourcePanelEntry = "PANELENTRY";

    /// Every reference must outlive the controller; `world` is read again by ScaleOverlays.
    /// Add it to the frame loop; nothing is looked up until Initialize().
    BGHelper(Scene& scene, const ScreenWMetrics& world, GameState& state, GameRenderer& renderer,
             BGRefs refs, BGPorts ports = {});
    ~BGHelper() override;
    BGHelper(const BGHelper&) = delete;
    BGHelper& operator=(const BGHelper&) = delete;

    /// Later wiring of the controllers that are made after this one.
    void Connect(BGPorts ports) { ports_ = ports; }
    const BGPorts& Ports() const { return ports_; }

    /// Looks up the covers and the coin counter, scales the covers to the screen, hides both
    /// shades and subscribes to the two players. Leaves the per-frame update off.
    void Initialize() override;
    void Update(float dt) override;

    /// Scales every cover to fill the visible world, proportions kept (again after a resize).
    void ScaleOverlays();
    /// Gives the background, the game overlay and the HUD overlay the theme's picture
    /// (resource path, "Themes/bg2").
    void InitGameBG(std::string_view Picture);

    /// A screen's cover in ("PanelEntry", "PanelLevels", "PanelScore"); its ShowEx follows when
    /// the cover is up. Without animation the cover is up at once and ShowEx is called now.
    void ShowGameOverlayHUD(std::string_view PanelName, bool Animate);
    /// The HUD cover out for a screen that has closed; its HideEx follows. The game overlay
    /// stays up; the board builder or the level select takes it down.
    void HideGameOverlayHUD(std::string_view PanelName);
    /// The same, calling back the screen that asks instead of the one its name gives.
    void ShowGameOverlayHUD(std::string_view PanelName, bool Animate,
                            TwoHalfScreen& Screen) override;
    void HideGameOverlayHUD(std::string_view PanelName, TwoHalfScreen& Screen) override;

    /// Covers the board; with ReloadLevel the level restarts under the cover.
    void ShowGameOverlay(bool Animate, bool ReloadLevel);
    /// Covers the board, then restores the last undo snapshot and rebuilds it.
    void ShowGameOverlayUndo();
    /// Uncovers the board: then board play comes back and, unless undoing, the level's hints.
    void HideGameOverlay(bool Animate, bool IsUndo) override;
    /// True from a cover's start (restart, undo, a new board) until the board is uncovered.
    bool IsBoardCoverMoving() const { return !overlayAction_.empty(); }
    /// The cover of the entry, level select or score screen stands over the board, from the
    /// screen's opening until its closing has handed the board back.
    bool IsScreenCoverUp() const { return gameOverlayHUD_ && gameOverlayHUD_->Active(); }

    /// Half form: the board darkens and the regular buttons dim (a sub-panel is open).
    void ShowToolOverlayHalf(bool Show) override;
    /// Full form: the half form plus the shade over the tool buttons (a tool is chosen).
    void ShowToolOverlayFull(bool Show) override;
    bool IsToolOverlayShown() const override { return toolOverlayVisible_; }
    /// The tutorial's dimming; the HUD's buttons stop taking presses while it shows.
    void ShowHelperOverlay(bool Show);
    bool IsHelperOverlayShown() const { return helperOverlayVisible_; }

    /// The start-up cover goes: at once, or faded ("MANAGER": then the top bar and play group
    /// come in; "PANELENTRY": the entry screen shows over the board).
    void GameThemeOverlayHide(std::string_view Source, bool Animate);

    /// The coin counter's shade takes the counter's position and size.
    void SyncCoinGroupShade() override;
    void SetParticlesForeground();
    void SetParticlesBackground();

    const std::string& Action() const { return action_; }
    const std::string& ActionEx() const { return actionEx_; }
    /// The running overlay sequence ("SHOWGAMEOVERLAY" ...), empty when none.
    const std::string& OverlayAction() const { return overlayAction_; }
    const std::string& LastPanelNameShow() const { return lastPanelNameShow_; }
    const std::string& LastPanelNameHide() const { return lastPanelNameHide_; }
    const std::string& OverlayThemeHideSrc() const { return OverlayThemeHideSrc_; }
    TimelinePlayer& PlayDir() const { return *playDir_; }

  private:
    /// Before the shared player takes another fade: applies the running one's last frame and
    /// runs whatever waited for it.
    void SettlePlayDir();
    /// The player is past `timeline`: it ended, or something else plays now.
    bool PlayDirDone(const Timeline* timeline) const;
    void ShowOverlayHUD(std::string_view PanelName, bool Animate, TwoHalfScreen* Screen);
    void HideOverlayHUD(std::string_view PanelName, TwoHalfScreen* Screen);
    void FinishPanelShow();
    void FinishPanelHide();
    void FinishOverlaySequence();
    void StartShade(std::string& slot, float& time, std::string_view state);
    /// Advances a shade slot; true while it still runs.
    bool StepShade(std::string& slot, float& time, float dt);
    void OnDirStopped(const std::string& name);
    void OnThemeSwitchStopped(const std::string& name);
    OverlayScreen* ScreenOf(const std::string& upperName) const;
    void SetParticlesLayer(int layer);
    void StopWhenIdle();

    Scene& scene_;
    const ScreenWMetrics& world_;
    GameState& state_;
    GameRenderer& renderer_;
    BGPorts ports_;

    ParticleEffect* hexCrisp_ = nullptr;
    ParticleEffect* hexMed_ = nullptr;
    ParticleEffect* hexBlur_ = nullptr;
    Node* hexRoot_ = nullptr;
    BGRefs timelines_;  // the ten overlay timelines and the shade materials
    std::shared_ptr<Material> btnOverlayMat_;
    std::shared_ptr<Material> btnOverlayToolMat_;

    std::string action_;         // shade fade of the regular buttons
    float playTime_ = 0;         // seconds
    std::string actionEx_;       // shade fade of the tool buttons
    float playTimeEx_ = 0;       // seconds
    std::string overlayAction_;  // overlay sequence, kept apart from the shade fades
    const Timeline* overlayTimeline_ = nullptr;  // the timeline the sequence waits for
    const Timeline* panelTimeline_ = nullptr;    // the timeline a screen's half waits for
    float durationOverlay_ = 0.3f;               // seconds
    float BGWidth_ = OverlayArt::BGWidth;
    float BGHeight_ = OverlayArt::BGHeight;

    Node* gameBG_ = nullptr;
    Node* gameOverlay_ = nullptr;
    Node* gameOverlayHUD_ = nullptr;
    Node* gameOverlayThemeSwitch_ = nullptr;
    Node* toolOverlay_ = nullptr;
    Node* toolOverlayHUD_ = nullptr;  // null when the HUD has none
    Node* helperOverlay_ = nullptr;
    bool toolOverlayVisible_ = false;
    bool helperOverlayVisible_ = false;
    Node* coinGroup_ = nullptr;       // null when the HUD has no coin counter
    Node* coinGroupShade_ = nullptr;  // null when the HUD has no coin counter

    TimelinePlayer* playDir_ = nullptr;
    TimelinePlayer* themeSwitchPlayer_ = nullptr;
    int playDirSub_ = 0;
    int themeSwitchSub_ = 0;
    std::string lastPanelNameShow_;
    std::string lastPanelNameHide_;
    TwoHalfScreen* showScreen_ = nullptr;  // a screen that asked for itself; else by name
    TwoHalfScreen* hideScreen_ = nullptr;
    Color toolOverlayColorHide_{0, 0, 0, 0};
    Color toolMatColorHide_{1, 1, 1, 0};
    Color toolMatColorShow_{1, 1, 1, 0.6f};
    bool IsReloadLevel_ = false;
    std::string OverlayThemeHideSrc_;
    int foregroundLayer_ = 0;
    int backgroundLayer_ = 0;
};

}  // namespace qv
