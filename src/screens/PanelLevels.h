#pragma once
// Level select: a scrolling list of pack groups, pack 1 at the top. Only a pool of 20 groups
// exists; the few around the view are placed, labelled and filled as the list scrolls, so a
// frame costs the same however long the list is. Opened levels can be chosen; packs past both
// the current and the opened pack are locked.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Controller.h"
#include "scene/LevelsArt.h"
#include "screens/LevelGroup.h"
#include "screens/ScreenPorts.h"
#include "shell/HUDButtons.h"
#include "state/GameState.h"
#include "state/GameStatePorts.h"

namespace qv {

class ThemeHelper;

class PanelLevels final : public Controller,
                          public TwoHalfScreen,
                          public HudLevelSelect,
                          public StateLevelSelect {
  public:
    static constexpr std::string_view PanelName = "PanelLevels";
    static constexpr std::string_view Path = "HUDRoot/PanelLevels";
    static constexpr int LevelGrpBufferCnt = 20;
    static constexpr int MaxLevels = 500;

    /// Everything must outlive the screen. Add it to the frame loop; it runs only while open.
    PanelLevels(Engine& engine, const GameState& state, const ThemeHelper& themes, LevelsRefs refs,
                ScreenPorts ports = {}, LevelGroupPorts groupPorts = {});
    ~PanelLevels() override;
    PanelLevels(const PanelLevels&) = delete;
    PanelLevels& operator=(const PanelLevels&) = delete;
    void Connect(ScreenPorts ports) { ports_ = std::move(ports); }

    using Controller::Initialize;
    /// Builds the pool at the HUD's scale and centres the current pack; once.
    void Initialize(float LvlGrpScale) override;
    /// Current pack from the record's level; centres it (again after a cloud copy).
    void InitializeEx();
    /// The record moved to `CurrLevel`: its pack's group is refilled.
    void SetCurrLevel(int CurrLevel) override;

    void Show();
    void ShowEx() override;
    void Hide(bool LoadLevel);
    void HideEx() override;
    void Update(float dt) override;

    /// Scrolls so that pack `p` is centred, clamped to the list's ends.
    void MakePackVisible(int p);
    /// Makes packs t to t + live count - 1 show and parks the others that showed.
    void SetVisibleTop(int t);
    /// Scrolls by `canvasUnits` (a mouse wheel; positive moves the list up).
    void ScrollBy(float canvasUnits);

    bool Initialized() const { return !pool_.empty(); }
    bool IsOpen() const { return open_; }
    int PackOfSlot(int slot) const;
    Node& GroupNode(int slot) const { return pool_.at(static_cast<std::size_t>(slot))->GetNode(); }
    LevelGroup& Group(int slot) const { return *pool_.at(static_cast<std::size_t>(slot)); }
    /// The group showing pack `p`, or null when it is parked.
    Node* GroupOfPack(int p) const;
    const LevelGroupShared& Shared() const { return shared_; }
    int MaxPackNo() const { return MaxPackNo_; }
    int LevelGrpDspCnt() const { return LevelGrpDspCnt_; }
    int LastPackNoTop() const { return LastPackNoTop_; }
    float GrpYMargin() const { return grpYMargin_; }
    float GrpYGap() const { return grpYGap_; }
    float GrpW() const { return grpW_; }
    float GrpH() const { return grpH_; }
    float ScrollHeight() const { return ScrollHeight_; }
    /// The scroll view's position, 1 = top.
    float ScrollPosition() const;

  private:
    void SyncLevelGroup(int p, int slot, bool show, int q);
    void SyncLevelStrip(Node& strip, int p, int from, int to);
    void FillStrips(Node& group, int p);
    void ColorizeStrip(Node& strip, Color c);
    void Place(Node& group, int p);
    int TopOf(float y) const;
    void OnStopped(const std::string& name);

    Engine& engine_;
    const GameState& state_;
    const ThemeHelper& themes_;
    LevelsRefs refs_;
    ScreenPorts ports_;
    LevelGroupPorts groupPorts_;
    LevelGroupShared shared_;

    float LvlGrpScale_ = 1;
    Node* panelLevels_ = nullptr;
    Node* levelsRoot_ = nullptr;
    Node* scrollRect_ = nullptr;
    std::vector<std::unique_ptr<LevelGroup>> pool_;
    int MaxPackNo_ = 0;
    float grpYMargin_ = 75, grpYGap_ = 10;
    float grpW_ = 0, grpH_ = 0;
    float VPHeight_ = 0, TotalHeight_ = 0, ScrollHeight_ = 0;
    int LevelGrpDspCnt_ = 0;
    int LastPackNoTop_ = -999, LastPackS_ = 0, LastPackE_ = 0;
    float yHide_ = 1000;
    int CurrPackNo_ = 1, CurrPackLvlNo_ = 1;
    bool LoadLevel_ = false;
    bool open_ = false;  // from Show to the end of HideEx
    bool closing_ = false;
    int stoppedSub_ = 0;
};

}  // namespace qv
