/*
 * Drives one caption screen through the use of a tool. The public show calls choose an icon and a
 * caption and share Show, which begins the tool state and starts the show timeline; Hide starts
 * the other one. Neither waits for its timeline: OnStopped moves the state on when the player
 * reports the end. Initialize must come first, since the rotate and paint calls tint icons it
 * looks up.
 */
#include "play/PanelTool.h"

#include "engine/anim/TimelinePlayer.h"
#include "engine/core/UpperCase.h"
#include "rules/ToolAction.h"
#include "rules/ToolRules.h"

namespace qv {

PanelTool::PanelTool(const SliceColorSource& colors, std::shared_ptr<const Timeline> panelToolShow,
                     std::shared_ptr<const Timeline> panelToolHide)
    : colors_(colors),
      panelToolShow_(std::move(panelToolShow)),
      panelToolHide_(std::move(panelToolHide)) {}

PanelTool::~PanelTool() {
    // The callback captures this, so it must not outlive the panel.
    if (screen_ && stoppedId_) screen_->Player().Unsubscribe(stoppedId_);
}

void PanelTool::Initialize(Node& root, PanelToolPorts ports) {
    ports_ = ports;
    screen_ = &root.Require(ScreenPath);
    icons_ = &screen_->Require(IconsPath);
    caption_ = &screen_->Require(CaptionPath);
    iconReveal_ = &icons_->Require("IconReveal");
    iconRotateCW_ = &icons_->Require("IconRotateCW");
    iconRotateCCW_ = &icons_->Require("IconRotateCCW");
    iconPaint_ = &icons_->Require("IconPaint");
    if (stoppedId_) screen_->Player().Unsubscribe(stoppedId_);
    // The id is kept for unsubscribing; zero stands for no subscription.
    stoppedId_ = screen_->Player().OnStopped(
        [this](TimelinePlayer&, const std::string& name) { OnStopped(name); });
}

void PanelTool::ShowReveal() {
    Show(iconReveal_, CaptionReveal);
}

void PanelTool::ShowRotate(bool IsCW) {
    const Color tint = colors_.GetSliceColor(1);
    iconRotateCW_->SetColor(tint);
    iconRotateCCW_->SetColor(tint);
    Show(IsCW ? iconRotateCW_ : iconRotateCCW_, CaptionRotate);
}

void PanelTool::ShowPaint(int ClrIdx) {
    iconPaint_->SetColor(colors_.GetSliceColor(PaintColorBit(ClrIdx)));
    Show(iconPaint_, CaptionPaint);
}

void PanelTool::Show(Node* icon, std::string_view caption) {
    if (!screen_) return;
    for (Node* n : {iconReveal_, iconRotateCW_, iconRotateCCW_, iconPaint_})
        n->SetActive(n == icon);
    caption_->label.Edit().text = std::string(caption);
    ToolAction::BeginShow();
    // Zero alpha before activation keeps the screen from appearing at full strength ahead of its
    // timeline.
    screen_->SetAlpha(0);
    screen_->SetActive(true);
    screen_->Player().Play(panelToolShow_, WrapMode::None);
}

void PanelTool::Hide() {
    ports_.Overlay->ShowToolOverlayFull(false);
    // The marks belong to the tool in hand; with the screen going, no tile is offered any more.
    ports_.Marks->HideToolMarks();
    if (screen_) screen_->Player().Play(panelToolHide_, WrapMode::None);
}

void PanelTool::OnStopped(const std::string& timelineName) {
    // Compared in upper case, so the letter case of timeline names does not matter.
    const std::string name = UpperCase(timelineName);
    if (name == "PANELTOOLSHOW") {
        ToolAction::EndShow();
    } else if (name == "PANELTOOLHIDE") {
        ToolAction::EndTool();
        // Done here rather than in Hide, so the screen stays active while its hide timeline plays.
        screen_->SetActive(false);
    }
}

}  // namespace qv
