#pragma once
// The game controller: the one object the app starts. It builds the scene, starts every other
// controller in a fixed order, decides what the player sees first and receives every button
// press, dispatching on the button's tag.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Audio.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/core/Controller.h"
#include "levels/GameMetrics.h"
#include "levels/LetterBox.h"
#include "render/BoardPorts.h"
#include "rules/ToolAction.h"
#include "scene/QuorvelScene.h"
#include "scene/TunerArt.h"
#include "screens/ScorePorts.h"
#include "services/AdPorts.h"
#include "services/AdService.h"
#include "services/Analytics.h"
#include "services/SavedGames.h"
#include "services/ServiceConfig.h"
#include "shell/ScriptRefs.h"

namespace qv {

class ADSHelper;
class PanelGDPR;
class PanelRating;
class BGHelper;
class CloudSave;
class GameSyncWait;
class GameStateFile;
class HUDButtons;
class MergeSequenceStats;
class MergeStartClock;
class NoRewardAds;
class RewardOfferRouter;
class PanelDailyGift;
class PanelOutOfCoins;
class PanelOutOfMerges;
class PanelEntry;
class PanelLevels;
class PanelScore;
class PanelSettings;
class SliderCode;
class PanelTool;
class ModalScreens;
class MaterialHelper;
class SaveNotice;
class ThemeHelper;
class QVHelperRoot;
class TutorialLinks;
class HintsOnBoardBack;

/// What the platform lends the game; everything must outlive the Manager.
struct ManagerPlatform {
    Engine& engine;
    const ResourceStore& resources;
    std::filesystem::path dataDir;  ///< the two save files live here
    MusicSource& music;
    EffectsSource& effects;
    DeviceServices& device;
    Analytics& analytics;
    std::uint64_t seed = 1;  ///< the praise words' random source
    /// The cloud slot's service; none: a start with sync on waits out its time-out.
    SavedGamesService* savedGames = nullptr;
    /// Asked after a completed progress reset: the app tears this game down after the frame and
    /// starts a new one from the files (empty: the request is only logged).
    std::function<void()> reloadScene;
    bool colourTuner = false;  ///< developers only: the colour tuner's button in the top bar
    /// The ad service and the services' configuration; without either there are no adverts.
    AdService* ads = nullptr;
    const ServiceConfig* config = nullptr;
};

class Manager final : public Controller {
  public:
    std::string_view Name() const override { return "Manager"; }
    /// Builds the scene for the engine's screen size; nothing starts until Start().
    explicit Manager(ManagerPlatform platform);
    ~Manager() override;
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    /// Once, after the engine has started: writes "QuorvelBoot", starts every controller and
    /// shows the first screen (a new player gets level 1's board at once).
    void Start();
    /// The debug line, while it is shown.
    void Update(float dt) override;
    /// Only a shown debug line has anything to refresh.
    bool WaitsForInput() const override;
    /// Every interface button; its tag, in upper case, says which one it was.
    void OnButtonClick(Node& Button);
    void OnButtonClick(std::string_view ButtonName);
    /// The level chosen in level select: the board goes, the level loads, level select closes
    /// and the level is built in its theme.
    void OnLevelSelect(int LvlNo);
    /// Scrolls level select while it is open (a mouse wheel; positive moves the list up).
    void OnScroll(float canvasUnits);
    /// The window changed size: the visible world is measured again and the board refitted.
    void OnScreenResized();
    /// Sets the analytics user properties "reviewer", "cloudsyncgplay" and "npa".
    void SetUserPropsFirebase();
    /// The start with sync on: the cloud record replaces the local one when it is further
    /// ahead (saved at once); true when it did.
    bool ResolveGameState(const GameStateData& LocalData, const GameStateData& CloudData);
    /// The services' debug line (adverts, cloud save); also written to the device log.
    void SetServiceDbgText(const std::string& Msg);
    /// The start-up sync step ("GAMESYNCFETCH", "GAMESYNCMSG"), empty when none.
    std::string SyncAction() const;
    CloudSave* Cloud() const { return cloud_.get(); }
    ADSHelper* Adverts() const { return ads_.get(); }
    /// Sizes the background particle fields to the visible world.
    void ResizeParticles();

    const ScriptRefs& Refs() const { return scriptRefs_; }
    /// The developer colour tuner; null without the developer switch.
    SliderCode* Tuner() const { return tuner_.get(); }
    const SceneRefs& SceneParts() const { return sceneRefs_; }
    const qv::Scene& GetScene() const { return platform_.engine.scene; }
    const GameMetrics& Metrics() const { return metrics_; }
    /// The debug line's text as last written.
    std::string DebugLine() const;
    bool DebugLineShown() const;

  private:
    void InitializeGame();
    /// Lifts the bottom bar by the banner's height; true when that height changed.
    bool FitBannerMargin();
    /// A board in play is built afresh for a changed world or game area.
    void RebuildBoardInPlay();
    void RenderFirstBoard();
    /// What the player sees first, once any cloud fetch is over.
    void ContinueStart(bool AfterSync);
    void Undo();
    void Restart();
    /// One line in the device log naming every port that is still idle.
    void LogIdlePorts() const;
    /// While true the board's undo and restart do nothing.
    bool BoardButtonsHeld() const;
    void ChooseTool(EnumToolType Type, bool IsCW, int PaintClrIdx);
    void ToggleToolPanel(bool (HUDButtons::*Toggle)(), bool CanPay);
    void ToggleDebug();
    void Back();
    void ConnectScreens();

    /// The board builder sends a level start only once analytics is ready.
    struct GatewayReadiness final : AnalyticsReadiness {
        explicit GatewayReadiness(Analytics& a) : analytics(a) {}
        bool FBReady() const override;
        Analytics& analytics;
    };

    ManagerPlatform platform_;
    GatewayReadiness analyticsReadiness_;
    /// The score screen's upload at each level end.
    struct CloudLink final : ScoreCloud {
        explicit CloudLink(Manager& m) : manager(m) {}
        bool SyncON() const override;
        void SaveState(const GameStateData& Data) override;
        Manager& manager;
    };
    CloudLink cloudLink_{*this};
    /// A closed interstitial hides the score screen and restarts the level's clock.
    struct InterCloseLink final : AdInterClose {
        explicit InterCloseLink(Manager& m) : manager(m) {}
        void HideScoreScreen() override;
        void ResetPlayTime() override;
        Manager& manager;
    };
    InterCloseLink interCloseLink_{*this};
    /// The banner came up or was sized: the bottom bar moves above it.
    struct BannerLink final : AdBannerArea {
        explicit BannerLink(Manager& m) : manager(m) {}
        void BannerAreaChanged() override;
        Manager& manager;
    };
    BannerLink bannerLink_{*this};
    float bannerMargin_ = 0;  ///< canvas units the bottom bar sits above the screen's edge
    LetterBox letterBox_;
    ScreenWMetrics world_;
    GameMetrics metrics_;
    SceneRefs sceneRefs_;
    ScriptRefs scriptRefs_;

    std::unique_ptr<GamePrefs> prefs_;
    std::unique_ptr<CloudSave> cloud_;
    std::unique_ptr<GameSyncWait> syncWait_;
    std::unique_ptr<LevelHelper> levels_;
    std::unique_ptr<GameStateFile> stateFile_;
    std::unique_ptr<MaterialHelper> matHelper_;
    std::unique_ptr<ThemeHelper> themes_;
    std::unique_ptr<SaveNotice> saveNotice_;
    std::unique_ptr<GameState> state_;
    std::unique_ptr<GameRenderer> renderer_;
    std::unique_ptr<MergeHelper> merges_;
    std::unique_ptr<MergeSequenceStats> stats_;
    std::unique_ptr<MergeStartClock> mergeStart_;
    std::unique_ptr<GameMergeSequence> sequence_;
    std::unique_ptr<GameLogic> logic_;
    std::unique_ptr<PanelTool> panelTool_;
    std::unique_ptr<HUDButtons> hud_;
    std::unique_ptr<BGHelper> bg_;
    std::unique_ptr<PanelScore> panelScore_;
    std::unique_ptr<PanelDailyGift> panelDailyGift_;
    std::unique_ptr<PanelOutOfMerges> panelOOM_;
    std::unique_ptr<PanelOutOfCoins> panelOOC_;
    std::unique_ptr<RewardOfferRouter> offerRouter_;
    std::unique_ptr<NoRewardAds> rewardAds_;
    std::unique_ptr<ModalScreens> modalScreens_;
    std::unique_ptr<PanelEntry> panelEntry_;
    std::unique_ptr<PanelLevels> panelLevels_;
    std::unique_ptr<PanelSettings> panelSettings_;
    std::unique_ptr<SliderCode> tuner_;  // only behind the developer switch
    TunerRefs tunerRefs_;
    std::unique_ptr<FeedbackHelper> feedback_;
    std::unique_ptr<AudioHelper> audio_;
    std::unique_ptr<CoinsHelper> coins_;
    std::unique_ptr<ADSHelper> ads_;
    std::unique_ptr<PanelGDPR> panelGDPR_;
    std::unique_ptr<PanelRating> panelRating_;
    std::unique_ptr<QVHelperRoot> tutorial_;
    std::unique_ptr<TutorialLinks> tutorialLinks_;
    std::unique_ptr<HintsOnBoardBack> hintsOnBoardBack_;
    bool started_ = false;
};

}  // namespace qv
