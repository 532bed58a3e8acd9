#pragma once
// The level-end score screen: the total score counts up from its old value to its new one, the
// pack's progress bar fills by one level, the last level of a pack opens the pack's gift box and
// flies its coins into the HUD's counter, and a button names the next level. A replayed level
// shows the total and the button at once.
//
// It opens and closes in two halves: Show resets the screen and asks the overlays to come in,
// ShowEx plays it in; Hide plays it out and asks the overlays to go, HideEx hands the board back.
// Every step in between starts when a timeline of the screen stops or an animation ends.

#include <memory>
#include <string>
#include <string_view>

#include "engine/Vec.h"
#include "engine/anim/Curve.h"
#include "engine/anim/Timeline.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/core/Controller.h"
#include "engine/scene/Scene.h"
#include "render/GameRenderer.h"
#include "scene/ScoreArt.h"
#include "screens/ScorePorts.h"
#include "state/GameState.h"
#include "state/GameStatePorts.h"

namespace qv {

class PanelScore final : public Controller, public StateScoreScreen, public TwoHalfScreen {
  public:
    std::string_view Name() const override { return "PanelScore"; }
    static constexpr std::string_view PanelName = "PanelScore";
    static constexpr std::string_view Path = "HUDRoot/PanelScore";
    static constexpr std::string_view BtnTag = "BTNPLAYNEXTLEVELSCORE";
    // The per-frame animations.
    static constexpr std::string_view ActionScore = "SCOREANIM";
    static constexpr std::string_view ActionBar = "BARANIM";
    static constexpr std::string_view ActionCoin = "MOVECOIN";

    /// `scene` must outlive the screen; `refs` come from BuildScoreArt. The screen is made
    /// before the game state (which shows it) and attached to it and to the board builder once
    /// they exist; it must be attached and added to the frame loop before Initialize.
    explicit PanelScore(Scene& scene, ScoreRefs refs, ScorePorts ports = {});
    /// Both must outlive the screen.
    void Attach(GameState& state, GameRenderer& renderer) {
        state_ = &state;
        renderer_ = &renderer;
    }
    /// Replaces the ports; the game controller connects the controllers made after the screen.
    void Connect(ScorePorts ports) { ports_ = ports; }
    const ScorePorts& Ports() const { return ports_; }
    ~PanelScore() override;
    PanelScore(const PanelScore&) = delete;
    PanelScore& operator=(const PanelScore&) = delete;

    /// Looks the nodes up, listens to the screen's timelines and reads the bar's full size.
    /// A missing node is a SceneError naming its path; a screen not attached, a logic_error.
    void Initialize() override;

    /// A level has been solved (the record already stands on the next level): resets the screen,
    /// hides the HUD's play group and asks the overlays to come in.
    void Show() override;
    /// The overlays are in: a replay shows the total and the button at once; a first solve
    /// starts the count.
    void ShowEx() override;
    /// Plays the screen out; its end asks the overlays to go.
    void Hide();
    /// The overlays are out: the next level's board, the HUD and board play come back (through
    /// the theme transition when the next level changes theme).
    void HideEx() override;

    /// The next-level button ("BTNPLAYNEXTLEVELSCORE"): an interstitial when one is due, else the
    /// screen hides at once; then the banner and a refresh of every advert kind. Presses after
    /// the first are ignored until the screen shows again.
    void OnPlayNextLevel();
    /// Goes at once and builds nothing: a level chosen in level select over the screen brings
    /// its own board. Nothing happens when the screen is not up.
    void Dismiss();

    /// Runs during the count, the bar fill and the coin flight; dt in seconds.
    void Update(float dt) override;

    /// The flying coins land on this node (the HUD's coin icon); set it once the HUD is built.
    void SetButtonCoinIcon(Node* icon) { buttonCoinIcon_ = icon; }

    /// "SCOREANIM", "BARANIM", "MOVECOIN" or empty when nothing animates.
    const std::string& Action() const { return action_; }
    float PlayTime() const { return playTime_; }  ///< seconds into the animation
    int CoinsCntGift() const { return coinsCntGift_; }
    bool OpenGift() const { return openGift_; }
    bool IsLvlReplay() const { return IsLvlReplay_; }
    float BarWidth() const { return barWidth_; }    ///< full bar, canvas units
    float BarHeight() const { return barHeight_; }  ///< canvas units

    static constexpr float Duration = 1.0f;      ///< seconds of the count and of the bar fill
    static constexpr float DurationCoin = 0.3f;  ///< seconds of the gift-coin flight

  private:
    void OnStopped(const std::string& timelineName);
    /// The pack gift at the end of a pack, credited and saved as the screen opens.
    void CreditPackGift();
    void PrepareCount();
    void StartScoreAnim();
    void StartBarAnim();
    void StartCoinFlight();
    void EndScoreAnim();
    void EndBarAnim();
    void EndCoinFlight();
    void FillLevelTexts();
    void PlayPanel(const std::shared_ptr<const Timeline>& timeline, WrapMode wrap);
    void PlayHexIdle();
    float Progress(float duration) const;
    Vec2 ScreenCentre(const Node& node) const;

    Scene& scene_;
    GameState* state_ = nullptr;
    GameRenderer* renderer_ = nullptr;
    ScorePorts ports_;

    std::shared_ptr<const Timeline> panelScoreShow, panelScoreShowReplay, panelScoreHide,
        panelScoreShowEx, panelScoreBarShow, panelScoreBtnShow, panelScoreOpenGiftInit;
    Curve scoreCurve_;
    Curve coinCurveX_, coinCurveY_;
    Node* buttonCoinIcon_ = nullptr;
    Node* panelScore_ = nullptr;
    int coinsCntGift_ = 0;
    std::string action_;
    float playTime_ = 0;
    float duration_ = Duration;
    Node* scoreGroupRT_ = nullptr;
    Vec3 zoomS_{0.85f, 0.85f, 1};
    Vec3 zoomE_{1, 1, 1};
    float scoreS_ = 0;
    float scoreE_ = 0;
    float barWidth_ = 0;
    float barHeight_ = 0;
    Node* barRT_ = nullptr;
    float barWidthS_ = 0;
    float barWidthE_ = 0;
    float durationCoin_ = DurationCoin;
    Node* coinGrpRT_ = nullptr;
    Vec2 coinGrpWPosS_{};
    Vec2 coinGrpWPosE_{};
    Vec3 coinGrpScaleS_{2, 2, 2};
    Vec3 coinGrpScaleE_{0.25f, 0.25f, 0.25f};
    bool openGift_ = false;
    Node* textBtnNextLevel_ = nullptr;  // a label
    bool IsLvlReplay_ = false;
    Node* btnNextLvl = nullptr;

    // Nodes the reset and the steps touch, looked up once.
    Node* scoreGroup_ = nullptr;
    Node* hexRootAnim_ = nullptr;
    Node* hexRoot_ = nullptr;
    Node* hexFull_ = nullptr;
    Node* hexSlice_ = nullptr;
    Node* hexFace_ = nullptr;
    Node* textRoot_ = nullptr;
    Node* textScoreNode_ = nullptr;
    Node* progressRoot_ = nullptr;
    Node* progressBarRoot_ = nullptr;
    Node* textLevelsNode_ = nullptr;
    Node* giftBoxRoot_ = nullptr;
    Node* box_ = nullptr;
    Node* boxCover_ = nullptr;
    Node* coinsText_ = nullptr;
    Node* textCoins_ = nullptr;  // a label
    Node* boxLooks_[4] = {};
    Node* coverLooks_[4] = {};
    TimelinePlayer* player_ = nullptr;
    int stoppedId_ = 0;
    bool leaving_ = false;  // the next-level button was pressed; later presses do nothing
};

}  // namespace qv
