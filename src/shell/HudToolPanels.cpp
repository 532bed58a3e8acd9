/*
 * Moves the tool column's sub-panels, balloons and button pulses by playing timelines on bound
 * nodes, and keeps flags for what is open or shown. A tap goes through Toggle, which shuts the
 * other panel before it opens its own; the flags flip at once, while ToolAction hears of the
 * finished move when the timeline's end comes back through OnTimelineStopped. Without the nodes
 * from Bind the panel flags still flip but nothing moves. Pulses run apart from this: StartPulses
 * arms them, and StepPulses needs the frame time until it returns false.
 */
#include "shell/HudToolPanels.h"

#include "engine/anim/TimelinePlayer.h"
#include "engine/core/UpperCase.h"
#include "rules/ToolAction.h"

namespace qv {

// The balloons keep their own pointers to their timelines, while the sub-panels read theirs from
// refs_ at each play.
HudToolPanels::HudToolPanels(const HudRefs& refs) : refs_(refs) {
    balloonReveal_.show = refs_.timelineBalloonRevealShow;
    balloonReveal_.hide = refs_.timelineBalloonRevealHide;
    balloonRotate_.show = refs_.timelineBalloonRotateShow;
    balloonRotate_.hide = refs_.timelineBalloonRotateHide;
    balloonPaint_.show = refs_.timelineBalloonPaintShow;
    balloonPaint_.hide = refs_.timelineBalloonPaintHide;
}

void HudToolPanels::Bind(const Parts& parts) {
    rotateRoot_ = parts.rotateRoot;
    paintRoot_ = parts.paintRoot;
    btnRotate_ = parts.btnRotate;
    btnPaint_ = parts.btnPaint;
    balloonReveal_.node = parts.balloonReveal;
    balloonRotate_.node = parts.balloonRotate;
    balloonPaint_.node = parts.balloonPaint;
    // The flags are reset without playing a hide timeline, so the nodes handed in must already
    // stand closed.
    rotateExpanded_ = false;
    paintExpanded_ = false;
}

// ---- sub-panels -------------------------------------------------------------------------------

bool HudToolPanels::ToggleRotate() {
    return Toggle(true);
}

bool HudToolPanels::TogglePaint() {
    return Toggle(false);
}

// With paint open, a tap on rotate sets hideNShow_, shuts paint, opens rotate and returns true. A
// second tap finds paint closed, clears hideNShow_, shuts rotate and returns false.
bool HudToolPanels::Toggle(bool rotate) {
    // Opening one panel closes the other first; that collapse is then part of the switch.
    hideNShow_ = rotate ? paintExpanded_ : rotateExpanded_;
    if (hideNShow_) Shut(!rotate);
    if (rotate ? rotateExpanded_ : paintExpanded_)
        Shut(rotate);
    else
        Open(rotate);
    return rotate ? rotateExpanded_ : paintExpanded_;
}

void HudToolPanels::Collapse() {
    if (paintExpanded_) Shut(false);
    if (rotateExpanded_) Shut(true);
}

void HudToolPanels::Open(bool rotate) {
    ToolAction::BeginExpand();
    Play(rotate, rotate ? refs_.ToolRotateShow : refs_.ToolPaintShow);
    (rotate ? rotateExpanded_ : paintExpanded_) = true;
}

void HudToolPanels::Shut(bool rotate) {
    Play(rotate, rotate ? refs_.ToolRotateHide : refs_.ToolPaintHide);
    (rotate ? rotateExpanded_ : paintExpanded_) = false;
}

void HudToolPanels::Play(bool rotate, const std::shared_ptr<const Timeline>& timeline) {
    Node* root = rotate ? rotateRoot_ : paintRoot_;
    if (root && timeline) root->Player().Play(timeline, WrapMode::None);
}

void HudToolPanels::OnTimelineStopped(const std::string& name) {
    // Upper case on both sides makes the match independent of how the timeline's name is spelt;
    // other names fall through without effect.
    const std::string n = UpperCase(name);
    if (n == "TOOLROTATESHOW" || n == "TOOLPAINTSHOW") {
        ToolAction::EndExpand();
    } else if (n == "TOOLROTATEHIDE" || n == "TOOLPAINTHIDE") {
        // A switch from one panel to the other must not drop the state that the expanding
        // panel set. The switch is over once its collapse has ended, so a later collapse
        // (a tap on the board) ends the tool state again.
        if (hideNShow_)
            hideNShow_ = false;
        else
            ToolAction::EndCollapse();
    }
}

// ---- balloons ---------------------------------------------------------------------------------

HudToolPanels::Balloon& HudToolPanels::BalloonOf(Tool tool) {
    return tool == Tool::Reveal   ? balloonReveal_
           : tool == Tool::Rotate ? balloonRotate_
                                  : balloonPaint_;
}

void HudToolPanels::ShowBalloon(Tool tool) {
    Balloon& b = BalloonOf(tool);
    if (b.shown || !b.node) return;
    b.shown = true;
    // Alpha goes to zero before the node turns active, so the balloon cannot appear at its old
    // alpha ahead of its timeline.
    b.node->SetAlpha(0);
    b.node->SetActive(true);
    if (b.show) b.node->Player().Play(b.show, refs_.balloonShowWrap);
}

void HudToolPanels::HideBalloons() {
    for (Balloon* b : {&balloonReveal_, &balloonRotate_, &balloonPaint_}) {
        if (!b->shown || !b->node) continue;
        b->shown = false;
        // The node stays active here; Hold keeps the last pose of the hide timeline, so the
        // balloon does not spring back when it ends.
        if (b->hide) b->node->Player().Play(b->hide, WrapMode::Hold);
    }
}

bool HudToolPanels::BalloonShown(Tool tool) const {
    return tool == Tool::Reveal   ? balloonReveal_.shown
           : tool == Tool::Rotate ? balloonRotate_.shown
                                  : balloonPaint_.shown;
}

// ---- pulses -----------------------------------------------------------------------------------

void HudToolPanels::ResetPulses() {
    pulsing_ = false;
    pulseMask_ = 0;
    pulseTime_ = 0;
    pulseCount_ = 0;
}

void HudToolPanels::StartPulses(int mask) {
    ResetPulses();
    pulsing_ = mask != 0;
    pulseMask_ = mask;
}

bool HudToolPanels::StepPulses(float dt) {
    pulseTime_ += dt;
    // The clock restarts at zero after a pulse while the threshold grows with the count, so the
    // waits are 1, 2, 3, 4 and 5 seconds, about fifteen in all. A long frame gives one pulse at
    // most, and the time left over is dropped.
    if (pulseTime_ >= PulseEvery + PulseEvery * static_cast<float>(pulseCount_)) {
        if ((pulseMask_ & 1) && btnRotate_ && refs_.highlightRotate)
            btnRotate_->Require("HighlightMask")
                .Player()
                .Play(refs_.highlightRotate, WrapMode::None);
        if ((pulseMask_ & 2) && btnPaint_ && refs_.highlightPaint)
            btnPaint_->Require("HighlightMask").Player().Play(refs_.highlightPaint, WrapMode::None);
        pulseTime_ = 0;
        ++pulseCount_;
    }
    if (pulseCount_ >= PulseTimes) pulsing_ = false;
    return pulsing_;
}

}  // namespace qv
