#pragma once
// The in-play heads-up display: coin counter, level label, merges counter, the three tool
// buttons with their prices or stocks, the rotate and paint sub-panels, the tool balloons and
// highlight pulses, the new-levels callout, and the reward animations (coin count-up, the coin
// that flies from a completed tile, the gift-items fade). It mirrors the game state; only the
// three reward animations credit the record, and they save it at once.

#include <array>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/Vec.h"
#include "engine/anim/Curve.h"
#include "engine/core/Controller.h"
#include "engine/core/Idle.h"
#include "play/GameLogic.h"
#include "render/BoardPorts.h"
#include "scene/HudArt.h"
#include "screens/ScorePorts.h"
#include "services/SoundEnum.h"
#include "shell/BGHelper.h"
#include "shell/HudCoinAnim.h"
#include "shell/HudToolPanels.h"
#include "state/GameState.h"
#include "state/GameStatePorts.h"

namespace qv {

/// Level select, which is laid out at the scale the HUD measures once at start.
class HudLevelSelect {
  public:
    virtual ~HudLevelSelect() = default;
    /// `LvlGrpScale`: 1, or less when a pack group would not fit 90 % of the screen's width.
    virtual void Initialize(float /*LvlGrpScale*/) {}
};

/// The colours of the current theme that the HUD wears. Without a theme switcher the game
/// wears the first theme.
class HudTheme {
  public:
    virtual ~HudTheme() = default;
    /// 1, 2, 4, 8: the slice colours; any other code white.
    virtual Color GetSliceColor(int ClrBit) const;
    /// The strip behind the sub-panel buttons.
    virtual Color ProgBarDark() const;
    /// The sub-panel buttons' skins (the board's tile colour).
    virtual Color HexTileBaseClr() const;
};

namespace detail {
inline HudTheme firstHudTheme;
}  // namespace detail

struct HudPorts {
    BoardOverlay* Overlay = Idle<BoardOverlay>();  ///< refits the coin counter's shade
    HudLevelSelect* LevelSelect = Idle<HudLevelSelect>();
    SoundPlayer* Sound = Idle<SoundPlayer>();
    const HudTheme* Theme = &detail::firstHudTheme;

    /// The ports still idle, as "HudPorts.Name" for the start-up log.
    std::string IdleOnes() const {
        return IdlePorts("HudPorts", {Port_("Overlay", Overlay), Port_("LevelSelect", LevelSelect),
                                      Port_("Sound", Sound)});
    }
};

class HUDButtons final : public Controller,
                         public StateHud,
                         public StateButtons,
                         public PlayHud,
                         public HudTools,
                         public ScoreHud,
                         public OverlayHud {
  public:
    std::string_view Name() const override { return "HUDButtons"; }
    static constexpr std::string_view RootPath = "HUDRoot/HUDButtons";
    static constexpr std::string_view ActionHighlight = "SOMEJUNK";
    static constexpr std::string_view ActionCoins = "ANIMCOINS";
    static constexpr std::string_view ActionCoinsMergeMove = "ANIMCOINSMERGEMOVE";
    static constexpr std::string_view ActionCoinsMergeCollect = "ANIMCOINSMERGECOLLECT";
    static constexpr std::string_view ActionGiftItemsHide = "ANIMGIFTITEMSHIDE";
    static constexpr std::string_view ActionGiftItemsShow = "ANIMGIFTITEMSSHOW";
    /// Levels whose first play introduces a tool with its balloon.
    static constexpr int RevealBalloonLevel = 26;
    static constexpr int RotateBalloonLevel = 36;
    static constexpr int PaintBalloonLevel = 46;
    /// Seconds before the new-levels callout idles, and before it goes once hidden.
    static constexpr double NewLevelsDelay = 0.5;

    /// The engine, the state and the ports must outlive the HUD. Nothing is looked up until
    /// Initialize(). Add the HUD to the engine's frame loop; it switches itself on and off.
    HUDButtons(Engine& engine, GameState& state, HudRefs refs, HudPorts ports = {});

    /// Finds the nodes under "HUDRoot/HUDButtons", listens for the sub-panels' timelines and
    /// switches the per-frame update on for the level-select measurement of the first frame.
    void Initialize() override;
    void Update(float dt) override;
    /// Replaces the ports; the game controller connects the controllers made after the HUD.
    void Connect(HudPorts ports) { ports_ = ports; }
    const HudPorts& Ports() const { return ports_; }

    // Groups.
    /// Syncs the coin label, then brings the top bar in; it stays up.
    void ShowSK() override;
    void ShowOthers() override;
    void HideOthers() override;
    void ShowBack();
    void HideBack();
    void EnableButtons(bool Enable) override;

    // Counters.
    void SyncCoins() override;
    void SyncLevel();
    void SyncMerges() override;
    void UpdateMergesStatic();
    void AnimMerges(int MergesLeft) override;
    void SyncToolCnt() override;
    /// A stock above 0 shows the count; 0 or below shows the coin price.
    void SyncTool(Node& Button, int ToolCnt);

    // Tools.
    bool IsToolExpanded() const override { return tools_.Expanded(); }
    /// Opens or closes the rotate choices (closing the paint ones first); the new expanded flag.
    bool ToolRotateToggle();
    bool ToolPaintToggle();
    /// Closes whichever sub-panel is open, paint first.
    void CollapseTool() override;
    void BalloonToolShow(bool Show, int LvlNo) override;
    float BalloonRoomPx(int LvlNo) const override;
    void HighlightToolButton() override;
    void ResetToolHighlight();

    // Rewards.
    /// Counts the coin label up by `CoinsDelta` over 1 s; the coins are credited and saved now.
    void AnimGiftCoins(int CoinsDelta);
    /// Counts the coin label up over 1 s to the balance, which already holds the last
    /// `CoinsDelta` coins (credited when they were decided).
    void AnimCreditedCoins(int CoinsDelta) override;
    /// The same over 0.3 s, after a flying coin has landed.
    void AnimGiftCoinsMergeCollect(int CoinsDelta);
    /// A coin flies from `StartPos` (screen pixels) to the counter, which counts it when it
    /// lands; the game state credited it at the tap. Nothing while a solved level is replayed.
    void AnimGiftCoinsMerge(Vec3 StartPos);
    /// Credits tools and coins, saves, and (animated) fades the changed counters out and in.
    void AnimGiftItems(int RevealDelta, int RotateDelta, int PaintDelta, int CoinDelta,
                       bool Animate);
    /// Recolours the sub-panels from the current theme.
    void SyncTheme();

    // The buttons whose state follows the board.
    void EnableButton(StateButton Button, bool Enable) override;
    void ShowToolGroup(ToolGroup Group, bool Shown) override;
    void ShowButton(StateButton Button, bool Shown) override;

    // Read-outs of the animation state.
    const std::string& Action() const { return action_; }
    float PlayTime() const;
    bool IsToolBtnHighlight() const { return tools_.Pulsing(); }
    int ToolBtnNameMask() const { return tools_.PulseMask(); }
    int ToolBtnHighlightCnt() const { return tools_.PulseCount(); }
    bool IsShowingOthers() const { return IsShowingOthers_; }
    bool MetricsComputed() const { return metricsComputed_; }
    bool BalloonShown(int LvlNo) const;

  private:
    /// The balloon a first play of `LvlNo` brings, if any.
    std::optional<HudToolPanels::Tool> BalloonOf(int LvlNo) const;
    Node& Find(std::string_view path) const;
    GameStateData& Data() { return state_.Data(); }
    void ShowNewLevels();
    void HideNewLevels();
    void LookUpToolButtons();
    void RefreshCoinGroup();
    void SetCoinLabel(int Coins);
    void StepHighlight(float dt);
    void StepCoins(float dt);
    void StepCoinFlight(float dt);
    void StepGiftItems(float dt);
    /// Colours the changed counters for the fade: `alpha` on white; `counts` also the stocks.
    void TintGiftSlots(float alpha, bool counts);
    void EndGiftItemsHide();
    void WriteGiftEnds();
    void ComputeMetrics();
    Node* ButtonNode(StateButton Button) const;
    /// Shows the tool groups the current level has. The play group can come in before any board
    /// is built (behind the entry screen), so it does not rely on a build having set them.
    void SyncToolGroups();

    Engine& engine_;
    GameState& state_;
    HudPorts ports_;
    HudRefs refs_;
    HudToolPanels tools_{refs_};  ///< the sub-panels, balloons and pulses

    bool metricsComputed_ = false;
    bool metricsPending_ = false;
    std::string action_;
    float playTime_ = 0;
    float duration_ = 1.0f;
    float durationGift_ = 0.3f;
    int revealS_ = -1, revealE_ = -1, rotateS_ = -1, rotateE_ = -1, paintS_ = -1, paintE_ = -1,
        coinsS_ = -1, coinsE_ = -1;
    Node* hudButtons_ = nullptr;
    Node* hudBtnsSK_ = nullptr;
    Node* hudOthers_ = nullptr;
    Node* nonToolRoot_ = nullptr;
    Node* hudBack_ = nullptr;
    Node* textCoinsHUD_ = nullptr;
    Node* coinGrp_ = nullptr;
    Node* textLevel_ = nullptr;
    Node* textMerges_ = nullptr;
    Node* textMergesStatic_ = nullptr;
    Node* RevealCoinPanel_ = nullptr;
    Node* RotateCoinPanel_ = nullptr;
    Node* PaintCoinPanel_ = nullptr;
    Node* toolRotateRoot_ = nullptr;
    Node* toolPaintRoot_ = nullptr;
    Node* btnToolReveal_ = nullptr;
    Node* btnToolRotate_ = nullptr;
    Node* btnToolPaint_ = nullptr;
    Node *RotateCWIcon_ = nullptr, *RotateCCWIcon_ = nullptr, *Paint1Icon_ = nullptr,
         *Paint2Icon_ = nullptr, *Paint3Icon_ = nullptr;
    Node *RotateCWSkin_ = nullptr, *RotateCCWSkin_ = nullptr, *Paint1Skin_ = nullptr,
         *Paint2Skin_ = nullptr, *Paint3Skin_ = nullptr;
    std::array<Node*, 4> BtnCoinPanelList_{};
    HudCoinAnim coins_;  ///< the label's count-up and the merge coin's flight
    float durationGiftMerge_ = 0.3f;
    bool IsShowingOthers_ = false;

    // The buttons and groups whose state follows the board.
    Node *btnUndo_ = nullptr, *btnRefresh_ = nullptr;
    std::array<Node*, 3> paintButtons_{};
    std::array<Node*, 3> toolGroups_{};
    std::array<int, 2> stoppedSubs_{};
};

}  // namespace qv
