/*
 * Runs the entry screen in halves around the overlay's covers. Show hands this screen to the
 * overlay, ShowEx raises the panel, and the hexagon starts to turn once the show timeline stops;
 * Hide plays the panel out and leads to HideEx. Initialize has to come first, as it finds the
 * nodes the other steps use.
 */
#include "screens/PanelEntry.h"

#include "engine/core/UpperCase.h"
#include "engine/scene/Node.h"

namespace qv {

PanelEntry::PanelEntry(const GameStateData& data, EntryRefs refs, ScreenPorts ports)
    : data_(data), refs_(std::move(refs)), ports_(std::move(ports)) {}

PanelEntry::~PanelEntry() {
    // The callback captures this, and the node's player may outlive the screen. Before Initialize
    // there is no node and nothing to drop.
    if (panelEntry_ && panelEntry_->player) panelEntry_->player->Unsubscribe(stoppedSub_);
}

void PanelEntry::Initialize() {
    panelEntry_ = refs_.panelEntry;
    scoreHex_ = &panelEntry_->Require("PanelRoot/ScoreGroup/ScoreHex");
    button_ = &panelEntry_->Require("PanelRoot/BtnPlayNextLevel");
    textScore_ = &panelEntry_->Require("PanelRoot/ScoreGroup/TextScore");
    textPlayLevel_ = &button_->Require("TextPlayLevel");
    stoppedSub_ = panelEntry_->Player().OnStopped(
        [this](TimelinePlayer&, const std::string& name) { OnStopped(name); });
    RefreshGameState();
}

void PanelEntry::RefreshGameState() {
    textScore_->label.Edit().text = std::to_string(data_.Score);
    textPlayLevel_->label.Edit().text = "LEVEL " + std::to_string(data_.CurrLevel);
    // The caption sits centred in the button's own rectangle: nothing else to lay out.
}

void PanelEntry::Show() {
    ports_.Themes->UpdateTheme();
    ports_.Overlay->ShowGameOverlayHUD(PanelName, true, *this);
    Call(ports_.HideStartCover);
}

void PanelEntry::ShowEx() {
    ResetHex();
    panelEntry_->SetAlpha(1);
    panelEntry_->SetActive(true);
    shown_ = true;
    panelEntry_->Player().Play(refs_.panelEntryShow, WrapMode::None);
    Call(ports_.ShowBanner);
}

void PanelEntry::Hide() {
    if (!shown_) return;  // not up, or a second press while it plays out
    shown_ = false;
    // The hexagon stays at the angle it reached; ResetHex straightens it only when the hide
    // timeline has stopped and the panel is inactive.
    scoreHex_->Player().Stop();
    panelEntry_->Player().Play(refs_.panelEntryHide, WrapMode::None);
    ports_.Overlay->HideGameOverlayHUD(PanelName, *this);
}

void PanelEntry::HideEx() {
    Call(ports_.ShowOthers);
    Call(ports_.RenderLevel);
}

void PanelEntry::Dismiss() {
    // The null test lets this be called before Initialize.
    if (!panelEntry_ || !panelEntry_->Active()) return;
    shown_ = false;
    panelEntry_->SetActive(false);  // first: the stops below then start nothing
    scoreHex_->Player().Stop();
    panelEntry_->Player().Stop();
    ResetHex();
}

void PanelEntry::OnStopped(const std::string& name) {
    if (!panelEntry_->Active()) return;  // dismissed
    const std::string n = UpperCase(name);
    if (n == "PANELENTRYSHOW") {
        ResetHex();
        // The loop does not end by itself: Hide and Dismiss stop it.
        scoreHex_->Player().Play(refs_.panelEntryHexAnim, WrapMode::Loop);
        Call(ports_.ShowSK);
    } else if (n == "PANELENTRYHIDE") {
        panelEntry_->SetActive(false);
        ResetHex();
    }
}

void PanelEntry::ResetHex() {
    scoreHex_->SetLocalEuler({0, 0, 0});
}

}  // namespace qv
