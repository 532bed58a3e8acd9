/*
 * Drives the HUD during play: writes the counters from the game state, shows and hides its groups
 * by timeline, and animates gifts of coins and tools, with tools_ handling panels, balloons and
 * pulses and coins_ the coin count and flight. Initialize comes first, because it finds the nodes
 * the rest works on. One string, action_, names the running animation: starting one sets it and
 * turns the per-frame update on, Update passes each frame to the matching step, and the last step
 * turns the update off. Pulses are stepped beside whatever action runs.
 */
#include "shell/HUDButtons.h"

#include <algorithm>
#include <array>

#include "engine/anim/TimelinePlayer.h"
#include "engine/scene/HorizontalLayout.h"
#include "levels/LevelHelper.h"
#include "scene/BoardArt.h"
#include "scene/ButtonHelper.h"
#include "scene/ThemeZero.h"
#include "shell/CoinCountText.h"

namespace qv {

namespace {

constexpr Color White{1, 1, 1, 1};
constexpr int MergeGiftCoins = 1;  // a merge's gift is one coin

// Share of a fade that is done, held within 0 to 1: 0.3 s of 0.4 s gives 0.75, and so does any
// overshoot give exactly 1. A duration of zero or less counts as finished, which also avoids the
// division.
float Progress(float time, float duration) {
    return duration > 0 ? std::clamp(time / duration, 0.0f, 1.0f) : 1.0f;
}

// A missing node or label is passed over silently, so callers need no checks of their own.
void SetText(Node* n, std::string text) {
    if (n && n->label) n->label.Edit().text = std::move(text);
}

// A part "takes a colour": a group's alpha follows it (its art keeps its own colours), a label
// or a shape is tinted with it.
void TakeColor(Node* n, Color c) {
    if (!n) return;
    if (n->opacity)
        n->opacity.Edit().alpha = c.a;
    else
        n->SetColor(c);
}

// An icon's parts share one material; its colour is the icon's colour.
void SetIconColor(Node* icon, Color c) {
    if (!icon) return;
    // The icon's own material comes first, then the first child that has one; only an icon with
    // neither gets a colour set on its node.
    if (icon->sprite && icon->sprite->material) {
        icon->sprite->material->SetMainColor(c);
        return;
    }
    for (const auto& child : icon->Children())
        if (child->sprite && child->sprite->material) {
            // One write reaches the other parts through the shared material, so the search ends
            // here.
            child->sprite->material->SetMainColor(c);
            return;
        }
    icon->SetColor(c);
}

// With a material the tint goes into it and shows on whatever else uses that material; without one
// only this sprite's colour changes.
void SetMaterialColor(Node* n, Color c) {
    if (!n || !n->sprite) return;
    if (n->sprite->material)
        n->sprite->material->SetMainColor(c);
    else
        n->sprite.Edit().color = c;
}

}  // namespace

// ClrBit is a single bit, not an index: SyncTheme passes 1, 2 and 4 for the three paints.
Color HudTheme::GetSliceColor(int ClrBit) const {
    return ThemeZeroSlices{}.GetSliceColor(ClrBit);
}

Color HudTheme::ProgBarDark() const {
    return Scaled(ThemeZero::BGBaseColor, 0.8f);
}

Color HudTheme::HexTileBaseClr() const {
    return ThemeZero::HexTileBaseClr;
}

HUDButtons::HUDButtons(Engine& engine, GameState& state, HudRefs refs, HudPorts ports)
    : engine_(engine), state_(state), ports_(ports), refs_(std::move(refs)) {}

Node& HUDButtons::Find(std::string_view path) const {
    return engine_.scene.Root().Require(path);
}

void HUDButtons::Initialize() {
    const std::string root(RootPath);
    hudButtons_ = &Find(root);
    hudBtnsSK_ = &hudButtons_->Require("HUDBtnsSK");
    coinGrp_ = &hudBtnsSK_->Require("CoinBar/CoinGroup");
    textCoinsHUD_ = &coinGrp_->Require("TextCoins");
    hudOthers_ = &hudButtons_->Require("HUDOthers");
    nonToolRoot_ = &hudOthers_->Require("NonToolRoot");
    textLevel_ = &nonToolRoot_->Require("Level/TextLevel");
    textMerges_ = &nonToolRoot_->Require("TextMerges");
    textMergesStatic_ = &nonToolRoot_->Require("TextMergesStatic");
    hudBack_ = &hudButtons_->Require("HUDBack");
    coins_.Bind(&hudButtons_->Require("CoinMergeGift"), refs_.percentMoveCurve, refs_.coinCurveX,
                refs_.coinCurveY);

    Node& tools = hudOthers_->Require("ToolRoot");
    toolRotateRoot_ = &tools.Require("RotateRootGO/ToolRotateRoot");
    toolPaintRoot_ = &tools.Require("PaintRootGO/ToolPaintRoot");
    // ShowToolGroup indexes this array with the ToolGroup value, so the order reveal, rotate,
    // paint has to match that enum.
    toolGroups_ = {&tools.Require("RevealRootGO"), &tools.Require("RotateRootGO"),
                   &tools.Require("PaintRootGO")};
    RevealCoinPanel_ = &tools.Require("RevealRootGO/ToolRevealRoot/BtnToolReveal/CoinPanel");
    RotateCoinPanel_ = &toolRotateRoot_->Require("BtnToolRotate/CoinPanel");
    PaintCoinPanel_ = &toolPaintRoot_->Require("BtnToolPaint/CoinPanel");
    Node& rotatePanel = toolRotateRoot_->Require("MainPanel/ChildPanel");
    Node& paintPanel = toolPaintRoot_->Require("MainPanel/ChildPanel");
    RotateCWIcon_ = &rotatePanel.Require("BtnToolRotateCW/Icon");
    RotateCCWIcon_ = &rotatePanel.Require("BtnToolRotateCCW/Icon");
    RotateCWSkin_ = &rotatePanel.Require("BtnToolRotateCW/Skin");
    RotateCCWSkin_ = &rotatePanel.Require("BtnToolRotateCCW/Skin");
    Paint1Icon_ = &paintPanel.Require("BtnPaint1/Icon");
    Paint2Icon_ = &paintPanel.Require("BtnPaint2/Icon");
    Paint3Icon_ = &paintPanel.Require("BtnPaint3/Icon");
    Paint1Skin_ = &paintPanel.Require("BtnPaint1/Skin");
    Paint2Skin_ = &paintPanel.Require("BtnPaint2/Skin");
    Paint3Skin_ = &paintPanel.Require("BtnPaint3/Skin");
    paintButtons_ = {&paintPanel.Require("BtnPaint1"), &paintPanel.Require("BtnPaint2"),
                     &paintPanel.Require("BtnPaint3")};
    btnUndo_ = &hudOthers_->Require("PlayButtons/BtnUndo");
    btnRefresh_ = &hudOthers_->Require("PlayButtons/BtnRefresh");
    // Must stand between finding hudOthers_, which it searches, and the Bind below, which hands on
    // the rotate and paint buttons it finds.
    LookUpToolButtons();
    tools_.Bind({.rotateRoot = toolRotateRoot_,
                 .paintRoot = toolPaintRoot_,
                 .balloonReveal = &tools.Require("BalloonReveal"),
                 .balloonRotate = &tools.Require("BalloonRotate"),
                 .balloonPaint = &tools.Require("BalloonPaint"),
                 .btnRotate = btnToolRotate_,
                 .btnPaint = btnToolPaint_});
    // An icon supplied by the caller is kept; otherwise the counter's own coin becomes the target
    // of the merge coin's flight.
    if (!refs_.CoinIconHUD) refs_.CoinIconHUD = &coinGrp_->Require("CoinIcon/Img");

    // One handler serves both players; the timeline's name tells tools_ which panel switch has
    // ended.
    auto onStopped = [this](TimelinePlayer&, const std::string& name) {
        tools_.OnTimelineStopped(name);
    };
    // Listened to once however often the HUD is initialised: a second handler would see the
    // end of a panel switch after the first had already closed it.
    if (stoppedSubs_[0]) toolRotateRoot_->Player().Unsubscribe(stoppedSubs_[0]);
    if (stoppedSubs_[1]) toolPaintRoot_->Player().Unsubscribe(stoppedSubs_[1]);
    stoppedSubs_ = {toolRotateRoot_->Player().OnStopped(onStopped),
                    toolPaintRoot_->Player().OnStopped(onStopped)};
    // The first frame finds no animation and measures level select's pack group.
    SetProcessing(true);
}

// ---- groups -----------------------------------------------------------------------------------

void HUDButtons::ShowSK() {
    SyncCoins();
    if (hudBtnsSK_ && refs_.HUDBtnsSKShow)
        hudBtnsSK_->Player().Play(refs_.HUDBtnsSKShow, WrapMode::Hold);
}

void HUDButtons::ShowOthers() {
    // Done before the early return, so pulses stop even when the group is already showing.
    ResetToolHighlight();
    if (IsShowingOthers_) return;
    IsShowingOthers_ = true;
    // The texts and tool groups are brought up to date before the timeline starts, so the group
    // comes in with the current numbers.
    UpdateMergesStatic();
    SyncLevel();
    SyncMerges();
    SyncToolGroups();
    if (hudOthers_ && refs_.HUDOthersShow)
        hudOthers_->Player().Play(refs_.HUDOthersShow, WrapMode::Hold);
    ShowNewLevels();
}

void HUDButtons::HideOthers() {
    // The level number is ignored when hiding.
    BalloonToolShow(false, 0);
    ResetToolHighlight();
    // Whatever runs freezes where it is.
    SetProcessing(false);
    if (!IsShowingOthers_) return;
    // Cleared so that the next ShowOthers plays again; the check above keeps a second hide from
    // replaying the timeline.
    IsShowingOthers_ = false;
    if (hudOthers_ && refs_.HUDOthersHide)
        hudOthers_->Player().Play(refs_.HUDOthersHide, WrapMode::Hold);
    HideNewLevels();
}

void HUDButtons::ShowBack() {
    if (hudBack_ && refs_.HUDBackShow) hudBack_->Player().Play(refs_.HUDBackShow, WrapMode::Hold);
}

void HUDButtons::HideBack() {
    if (hudBack_ && refs_.HUDBackHide) hudBack_->Player().Play(refs_.HUDBackHide, WrapMode::Hold);
}

// Works on the opacity group of the HUD's root, so the per-button states set through EnableButton
// are not touched.
void HUDButtons::EnableButtons(bool Enable) {
    if (hudButtons_ && hudButtons_->opacity) hudButtons_->opacity.Edit().interactable = Enable;
}

void HUDButtons::ShowNewLevels() {
    if (!refs_.HUDNewLevels || !state_.IsCurrLvlPastEnd()) return;
    FrameLoop& loop = engine_.loop;
    // A hide that is still waiting would otherwise switch off the callout that is being shown
    // again.
    loop.Cancel("HideNewLevelsCSDeactivate");
    // Made transparent before it becomes active, so it cannot appear at full strength ahead of its
    // show timeline.
    refs_.HUDNewLevels->SetAlpha(0);
    refs_.HUDNewLevels->SetActive(true);
    if (refs_.newLevelsShow) refs_.HUDNewLevels->Player().Play(refs_.newLevelsShow, WrapMode::None);
    // The looped idle animation starts only after NewLevelsDelay, leaving the show timeline that
    // long on the same player. The tag lets HideNewLevels cancel it.
    loop.After(
        NewLevelsDelay,
        [this] {
            if (refs_.newLevelsAnim)
                refs_.HUDNewLevels->Player().Play(refs_.newLevelsAnim, WrapMode::Loop);
        },
        "AnimNewLevelsCS");
}

void HUDButtons::HideNewLevels() {
    if (!refs_.HUDNewLevels || !state_.IsCurrLvlPastEnd()) return;
    FrameLoop& loop = engine_.loop;
    // A callout that goes before it has settled must not start idling afterwards.
    loop.Cancel("AnimNewLevelsCS");
    if (refs_.newLevelsHide) refs_.HUDNewLevels->Player().Play(refs_.newLevelsHide, WrapMode::None);
    // The node stays active for NewLevelsDelay so the hide timeline can be seen. ShowNewLevels
    // cancels this by its tag, so the two strings must stay equal.
    loop.After(
        NewLevelsDelay, [this] { refs_.HUDNewLevels->SetActive(false); },
        "HideNewLevelsCSDeactivate");
}

// ---- counters ---------------------------------------------------------------------------------

void HUDButtons::RefreshCoinGroup() {
    // The layout is rebuilt first because a new text can change the counter's width; the shade
    // then copies the settled position and size.
    if (coinGrp_) RebuildLayout(*coinGrp_, engine_.scene.text);
    ports_.Overlay->SyncCoinGroupShade();
}

// Writes only the text, shortened from 10000 up: 12345 becomes "12K". Callers here follow it with
// RefreshCoinGroup, since the width may have changed.
void HUDButtons::SetCoinLabel(int Coins) {
    SetText(textCoinsHUD_, CoinCountText(Coins));
}

void HUDButtons::SyncCoins() {
    SetCoinLabel(Data().Coins);
    RefreshCoinGroup();
}

void HUDButtons::SyncLevel() {
    SetText(textLevel_, "LEVEL " + std::to_string(Data().CurrLevel));
}

void HUDButtons::SyncMerges() {
    SetText(textMerges_, std::to_string(Data().Merges));
    UpdateMergesStatic();
}

// The singular is used for 1 and also for 0.
void HUDButtons::UpdateMergesStatic() {
    SetText(textMergesStatic_, Data().Merges > 1 ? "Merges Left" : "Merge Left");
}

// The number comes from MergesLeft but the caption from Data().Merges, so the new count must
// already be stored for the two to agree.
void HUDButtons::AnimMerges(int MergesLeft) {
    if (nonToolRoot_ && refs_.TextMergesUpdate)
        nonToolRoot_->Player().Play(refs_.TextMergesUpdate, WrapMode::None);
    SetText(textMerges_, std::to_string(MergesLeft));
    UpdateMergesStatic();
}

void HUDButtons::LookUpToolButtons() {
    // The reveal button stands for all three: once it is set, the lookup is not repeated.
    if (btnToolReveal_) return;
    Node& tools = hudOthers_->Require("ToolRoot");
    btnToolReveal_ = &tools.Require("RevealRootGO/ToolRevealRoot/BtnToolReveal");
    btnToolRotate_ = &tools.Require("RotateRootGO/ToolRotateRoot/BtnToolRotate");
    btnToolPaint_ = &tools.Require("PaintRootGO/ToolPaintRoot/BtnToolPaint");
}

void HUDButtons::SyncToolCnt() {
    // Before Initialize there is nothing to write to, so the call does nothing.
    if (!hudOthers_) return;
    LookUpToolButtons();
    SyncTool(*btnToolReveal_, Data().ToolRevealCnt);
    SyncTool(*btnToolRotate_, Data().ToolRotateCnt);
    SyncTool(*btnToolPaint_, Data().ToolPaintCnt);
}

// A button shows either its price or its stock, never both: with 3 in stock "TextCnt" reads 3 and
// "Image" and "Text" are off; with 0 or less it is the other way round.
void HUDButtons::SyncTool(Node& Button, int ToolCnt) {
    Node& panel = Button.Require("CoinPanel");
    const bool price = ToolCnt <= 0;
    panel.Require("Image").SetActive(price);
    panel.Require("Text").SetActive(price);
    Node& count = panel.Require("TextCnt");
    count.SetActive(false);
    if (ToolCnt > 0) {
        count.SetActive(true);
        SetText(&count, std::to_string(ToolCnt));
    }
}

// ---- sub-panels -------------------------------------------------------------------------------

bool HUDButtons::ToolRotateToggle() {
    return tools_.ToggleRotate();
}

bool HUDButtons::ToolPaintToggle() {
    return tools_.TogglePaint();
}

void HUDButtons::CollapseTool() {
    tools_.Collapse();
}

// ---- balloons and highlight -------------------------------------------------------------------

std::optional<HudToolPanels::Tool> HUDButtons::BalloonOf(int LvlNo) const {
    if (state_.Data().CurrLevel < state_.Data().OpenLevel)
        return {};  // a replay introduces nothing
    if (LvlNo == RevealBalloonLevel) return HudToolPanels::Tool::Reveal;
    if (LvlNo == RotateBalloonLevel) return HudToolPanels::Tool::Rotate;
    if (LvlNo == PaintBalloonLevel) return HudToolPanels::Tool::Paint;
    return {};
}

void HUDButtons::BalloonToolShow(bool Show, int LvlNo) {
    if (!Show) {
        tools_.HideBalloons();
        return;
    }
    if (const auto tool = BalloonOf(LvlNo)) tools_.ShowBalloon(*tool);
}

float HUDButtons::BalloonRoomPx(int LvlNo) const {
    return BalloonOf(LvlNo) ? ToolBalloonRoomPx(engine_.scene) : 0;
}

// Asks whether the balloon is actually up, not whether the level is due one, so the replay rule of
// BalloonOf is not applied.
bool HUDButtons::BalloonShown(int LvlNo) const {
    if (LvlNo == RevealBalloonLevel) return tools_.BalloonShown(HudToolPanels::Tool::Reveal);
    if (LvlNo == RotateBalloonLevel) return tools_.BalloonShown(HudToolPanels::Tool::Rotate);
    if (LvlNo == PaintBalloonLevel) return tools_.BalloonShown(HudToolPanels::Tool::Paint);
    return false;
}

void HUDButtons::ResetToolHighlight() {
    tools_.ResetPulses();
}

void HUDButtons::HighlightToolButton() {
    // Old pulses stop first, so a level that needs neither tool ends up with none.
    ResetToolHighlight();
    const JSLvlData& level = state_.CurrLevelData();
    const bool rotate = level.Header(LevelHelper::IdxLDLvlRotateCnt) != 0;
    const bool paint = level.Header(LevelHelper::IdxLDLvlPaintCnt) != 0;
    if (!rotate && !paint) return;
    // The argument is a bit mask: 1 for rotate, 2 for paint, 3 for both.
    tools_.StartPulses(rotate && paint ? 3 : rotate ? 1 : 2);
    // Keeps the per-frame update running for the pulses without any animation of its own.
    action_ = ActionHighlight;
    SetProcessing(true);
}

// StepPulses returns true while pulses remain. After the last one only the highlight's own action
// is cleared, and the update stays on if another animation still needs it.
void HUDButtons::StepHighlight(float dt) {
    if (tools_.StepPulses(dt)) return;
    if (action_ == ActionHighlight) action_.clear();
    if (action_.empty()) SetProcessing(false);
}

// ---- rewards ----------------------------------------------------------------------------------

void HUDButtons::AnimGiftCoins(int CoinsDelta) {
    // The credit has to come first: the count that follows works back from the balance with the
    // gift already in it.
    state_.CreditCoins(CoinsDelta);
    AnimCreditedCoins(CoinsDelta);
}

// Moves only the display. With a balance of 120 and a delta of 20 the label counts from 100 to
// 120, so the coins must already be in the balance.
void HUDButtons::AnimCreditedCoins(int CoinsDelta) {
    if (coinGrp_ && refs_.HUDBtnsCoinGrpCollect)
        coinGrp_->Player().Play(refs_.HUDBtnsCoinGrpCollect, WrapMode::None);
    action_ = ActionCoins;
    coins_.StartCount(Data().Coins - CoinsDelta, Data().Coins, duration_);
    SetProcessing(true);
}

void HUDButtons::AnimGiftCoinsMergeCollect(int CoinsDelta) {
    AnimCreditedCoins(CoinsDelta);
    // Replaces the action and restarts the count that AnimCreditedCoins has just set up, keeping
    // its collect timeline but using the merge gift's own duration.
    action_ = ActionCoinsMergeCollect;
    coins_.StartCount(Data().Coins - CoinsDelta, Data().Coins, durationGiftMerge_);
}

void HUDButtons::StepCoins(float dt) {
    bool done = false;
    // The group is laid out again on each step, because the text can change width while it counts.
    SetCoinLabel(coins_.StepCount(dt, done));
    RefreshCoinGroup();
    if (done) {
        SetProcessing(false);
        action_.clear();
    }
}

// The coin count keeps its clock in coins_; for other actions playTime_ is returned.
float HUDButtons::PlayTime() const {
    const bool counting = action_ == ActionCoins || action_ == ActionCoinsMergeCollect;
    return counting ? coins_.CountTime() : playTime_;
}

void HUDButtons::AnimGiftCoinsMerge(Vec3 StartPos) {
    if (Data().CurrLevel < Data().OpenLevel) return;  // replays earn no coins
    if (!refs_.CoinIconHUD) return;
    // The centre of the counter's coin from its four corners, in screen pixels.
    const Rect end = engine_.scene.ScreenRect(*refs_.CoinIconHUD);
    // If no flight starts, the action, the sound and the per-frame update are left as they were.
    if (!coins_.StartFlight({StartPos.x, StartPos.y}, {end.x + end.w * 0.5f, end.y + end.h * 0.5f}))
        return;
    action_ = ActionCoinsMergeMove;
    ports_.Sound->PlaySound(EnumSoundEnum::MergeCoinGift);
    SetProcessing(true);
}

void HUDButtons::StepCoinFlight(float dt) {
    // StepFlight is true once the coin has landed. The flight is closed before the count begins,
    // because the count sets its own action and turns the update on again.
    if (!coins_.StepFlight(dt)) return;
    SetProcessing(false);
    action_.clear();
    AnimGiftCoinsMergeCollect(MergeGiftCoins);
}

void HUDButtons::AnimGiftItems(int RevealDelta, int RotateDelta, int PaintDelta, int CoinDelta,
                               bool Animate) {
    // A value of -1 marks an item that is not part of this gift; the later steps test for it.
    revealS_ = revealE_ = rotateS_ = rotateE_ = paintS_ = paintE_ = coinsS_ = coinsE_ = -1;
    GameStateData& d = Data();
    // Records the stock before and after and raises it in place: a stock of 2 with a delta of 3
    // gives s = 2, e = 5 and a new stock of 5. A delta of zero or less changes nothing and leaves
    // both marks at -1.
    auto credit = [](int& stock, int delta, int& s, int& e) {
        if (delta <= 0) return;
        s = stock;
        stock += delta;
        e = s + delta;
    };
    credit(d.ToolRevealCnt, RevealDelta, revealS_, revealE_);
    credit(d.ToolRotateCnt, RotateDelta, rotateS_, rotateE_);
    credit(d.ToolPaintCnt, PaintDelta, paintS_, paintE_);
    credit(d.Coins, CoinDelta, coinsS_, coinsE_);
    // Saved once for the whole gift and before any fade, so the credit does not depend on the
    // animation running to its end.
    state_.SaveState();

    // Emptied first so that no panel from an earlier gift is faded again. Slots 0 to 2 are tool
    // panels, while slot 3 is the coin label itself.
    BtnCoinPanelList_ = {};
    if (RevealDelta > 0) BtnCoinPanelList_[0] = RevealCoinPanel_;
    if (RotateDelta > 0) BtnCoinPanelList_[1] = RotateCoinPanel_;
    if (PaintDelta > 0) BtnCoinPanelList_[2] = PaintCoinPanel_;
    if (CoinDelta > 0) BtnCoinPanelList_[3] = textCoinsHUD_;

    if (Animate) {
        action_ = ActionGiftItemsHide;
        playTime_ = 0;
        SetProcessing(true);
        return;
    }
    WriteGiftEnds();
}

// The new counts go straight in; a tool that was out of stock now shows its count.
void HUDButtons::WriteGiftEnds() {
    LookUpToolButtons();
    // Items without a gift have their end at -1 and are skipped, so their labels stay as they are.
    if (revealE_ > 0) SyncTool(*btnToolReveal_, revealE_);
    if (rotateE_ > 0) SyncTool(*btnToolRotate_, rotateE_);
    if (paintE_ > 0) SyncTool(*btnToolPaint_, paintE_);
    if (coinsE_ > 0) SetCoinLabel(coinsE_);
    RefreshCoinGroup();
}

// Sets one alpha on the parts that are changing. A tool that started at 0 was showing its price,
// so "Image" and "Text" fade; any other start fades the old count. With counts set, the new count
// follows too, whatever the start was.
void HUDButtons::TintGiftSlots(float alpha, bool counts) {
    const Color c = White.WithAlpha(alpha);
    const int starts[3] = {revealS_, rotateS_, paintS_};
    const int ends[3] = {revealE_, rotateE_, paintE_};
    for (int i = 0; i < 3; ++i) {
        Node* panel = BtnCoinPanelList_[static_cast<std::size_t>(i)];
        if (!panel || ends[i] == -1) continue;
        if (starts[i] == 0) {
            TakeColor(panel->Find("Image"), c);
            TakeColor(panel->Find("Text"), c);
        } else {
            TakeColor(panel->Find("TextCnt"), c);
        }
        if (counts) TakeColor(panel->Find("TextCnt"), c);
    }
    if (coinsE_ != -1) TakeColor(BtnCoinPanelList_[3], c);
}

// Turning point between the two fades: the old parts are invisible now, so the texts can be
// exchanged unseen before the show half starts.
void HUDButtons::EndGiftItemsHide() {
    SetProcessing(false);
    const int starts[3] = {revealS_, rotateS_, paintS_};
    for (int i = 0; i < 3; ++i) {
        Node* panel = BtnCoinPanelList_[static_cast<std::size_t>(i)];
        if (!panel) continue;
        // Only a tool that had run out showed its price. Those parts are switched off and put back
        // to full white, ready for the next time SyncTool turns them on.
        if (starts[i] == 0) {
            for (const char* part : {"Image", "Text"}) {
                Node& n = panel->Require(part);
                n.SetActive(false);
                TakeColor(&n, White);
            }
        }
        Node& count = panel->Require("TextCnt");
        // Transparent before it is activated, so the new number does not flash up ahead of its
        // fade.
        TakeColor(&count, White.WithAlpha(0));
        count.SetActive(true);
    }
    if (revealE_ > 0) SetText(RevealCoinPanel_->Find("TextCnt"), std::to_string(revealE_));
    if (rotateE_ > 0) SetText(RotateCoinPanel_->Find("TextCnt"), std::to_string(rotateE_));
    if (paintE_ > 0) SetText(PaintCoinPanel_->Find("TextCnt"), std::to_string(paintE_));
    if (coinsE_ > 0) SetCoinLabel(coinsE_);
    RefreshCoinGroup();
    action_ = ActionGiftItemsShow;
    // The show half runs on a fresh clock, so each half lasts durationGift_.
    playTime_ = 0;
    SetProcessing(true);
}

void HUDButtons::StepGiftItems(float dt) {
    playTime_ += dt;
    const float t = Progress(playTime_, durationGift_);
    if (action_ == ActionGiftItemsHide) {
        // Alpha falls from 1 to 0 here and rises again in the show half. As t is held at 1, the
        // last frame lands exactly on the end value.
        TintGiftSlots(1 - t, false);
        if (t >= 1) EndGiftItemsHide();
        return;
    }
    TintGiftSlots(t, true);
    if (t >= 1) {
        SetProcessing(false);
        action_.clear();
        playTime_ = 0;
    }
}

// Recolours the tool panels from the theme. Both rotate icons take the colour of bit 1, while
// paints 1 to 3 take bits 1, 2 and 4.
void HUDButtons::SyncTheme() {
    const HudTheme& theme = *ports_.Theme;
    SetIconColor(RotateCWIcon_, theme.GetSliceColor(1));
    SetIconColor(RotateCCWIcon_, theme.GetSliceColor(1));
    for (int i = 0; i < 3; ++i) {
        Node* icon = std::array{Paint1Icon_, Paint2Icon_, Paint3Icon_}[i];
        const Color c = theme.GetSliceColor(1 << i);
        SetIconColor(icon, c);
        if (icon) MarkWholeTile(icon->Require("Tile"), HudArt::SwatchSize, 1 << i, c);
    }
    for (Node* root : {toolRotateRoot_, toolPaintRoot_})
        if (root)
            SetMaterialColor(root->Find("MainPanel/ChildPanel/BackgroundStrip"),
                             theme.ProgBarDark());
    for (Node* skin : {RotateCWSkin_, RotateCCWSkin_, Paint1Skin_, Paint2Skin_, Paint3Skin_})
        SetMaterialColor(skin, theme.HexTileBaseClr());
}

// ---- level-select measurement -----------------------------------------------------------------

void HUDButtons::ComputeMetrics() {
    // Keeps a second request from queueing another measurement while one is waiting for the end of
    // the frame.
    if (metricsPending_) return;
    metricsPending_ = true;
    // Measured once the frame's layout has settled.
    engine_.loop.AtEndOfFrame([this] {
        metricsPending_ = false;
        metricsComputed_ = true;
        Node& ref = hudButtons_->Require("LevelGroupRef");
        const Rect tab = engine_.scene.ScreenRect(ref.Require("Tab"));
        const Rect last = engine_.scene.ScreenRect(ref.Require("Buttons/StripB/Btn5"));
        // Width from the left edge of "Tab" to the right edge of "Btn5", in screen pixels.
        const float w = last.x + last.w - tab.x;
        const float fit = 0.9f * static_cast<float>(engine_.scene.ScreenWidth());
        // Shrinks to at most 90% of the screen's width and never enlarges: a group 1200 wide on a
        // 1080 screen gives 972 / 1200 = 0.81, and one 900 wide stays at 1.
        const float scale = w > fit ? fit / w : 1.0f;
        ports_.LevelSelect->Initialize(scale);
    });
}

// ---- the buttons that follow the board --------------------------------------------------------

Node* HUDButtons::ButtonNode(StateButton Button) const {
    switch (Button) {
        case StateButton::Undo:
            return btnUndo_;
        case StateButton::Refresh:
            return btnRefresh_;
        case StateButton::ToolReveal:
            return toolGroups_[0] ? toolGroups_[0]->Find("ToolRevealRoot/BtnToolReveal") : nullptr;
        case StateButton::ToolRotate:
            return toolRotateRoot_ ? toolRotateRoot_->Find("BtnToolRotate") : nullptr;
        case StateButton::ToolPaint:
            return toolPaintRoot_ ? toolPaintRoot_->Find("BtnToolPaint") : nullptr;
        case StateButton::ToolPaint1:
            return paintButtons_[0];
        case StateButton::ToolPaint2:
            return paintButtons_[1];
        case StateButton::ToolPaint3:
            return paintButtons_[2];
    }
    return nullptr;
}

void HUDButtons::EnableButton(StateButton Button, bool Enable) {
    if (Node* n = ButtonNode(Button)) ButtonHelper::EnableButton(*n, Enable);
}

void HUDButtons::ShowToolGroup(ToolGroup Group, bool Shown) {
    Node* g = toolGroups_[static_cast<std::size_t>(Group)];
    if (!g || !g->opacity) return;
    // The group is hidden by alpha and its node stays active, so the two input flags must go off
    // with it; otherwise an invisible group could still catch presses.
    g->opacity.Edit().alpha = Shown ? 1.0f : 0.0f;
    g->opacity.Edit().interactable = Shown;
    g->opacity.Edit().blocksRaycasts = Shown;
}

void HUDButtons::ShowButton(StateButton Button, bool Shown) {
    if (Node* n = ButtonNode(Button)) n->SetActive(Shown);
}

void HUDButtons::SyncToolGroups() {
    for (ToolGroup g : {ToolGroup::Reveal, ToolGroup::Rotate, ToolGroup::Paint})
        ShowToolGroup(g, state_.OffersTool(g));
}

// ---- per frame --------------------------------------------------------------------------------

void HUDButtons::Update(float dt) {
    // Pulses come first and outside the chain below, so they go on while another action runs. If
    // they end here with no action left, the last branch sees an empty action_ in the same frame.
    if (tools_.Pulsing()) StepHighlight(dt);
    if (action_ == ActionCoins || action_ == ActionCoinsMergeCollect) {
        StepCoins(dt);
    } else if (action_ == ActionCoinsMergeMove) {
        StepCoinFlight(dt);
    } else if (action_ == ActionGiftItemsHide || action_ == ActionGiftItemsShow) {
        StepGiftItems(dt);
    } else if (action_ == ActionHighlight && !tools_.Pulsing()) {
        // The pulses were stopped from outside (the play group came or went): nothing is left
        // to keep the update running for.
        action_.clear();
        SetProcessing(false);
    } else if (action_.empty()) {
        // Reached on the first frame without an action after Initialize. The measurement is queued
        // once, and the update then goes off until something is animated.
        if (!metricsComputed_) ComputeMetrics();
        SetProcessing(false);
    }
}

}  // namespace qv
