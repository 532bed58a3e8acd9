/*
 * Turns touches on one pack group into a level choice, an opening or closing of its strips, or the
 * shake of a locked tab. Update routes touches to Began, Moved and Ended: Began fixes the hit
 * area, the button and the rest colour, and Ended weighs the lift point against them before
 * Release forgets the press. All groups hold the same LevelGroupShared, so opening one closes the
 * other that was open, and a running show or hide blocks further taps on unlocked tabs.
 */
#include "screens/LevelGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/TimelinePlayer.h"
#include "engine/core/UpperCase.h"
#include "scene/ButtonHelper.h"
#include "scene/LevelsArt.h"

namespace qv {

LevelGroup::LevelGroup(Scene& scene, Node& group, LevelGroupShared& shared,
                       LevelGroupTimelines timelines, LevelGroupPorts ports)
    : scene_(scene),
      group_(group),
      shared_(shared),
      timelines_(std::move(timelines)),
      ports_(std::move(ports)) {
    left_ = UpperCase(group_.tag) == "LEVELGROUPLEFT";
    tabTop_ = &group_.Require("Tab/TabTop");
    buttons_ = &group_.Require("Buttons");
    strips_[0] = &buttons_->Require("StripA");
    strips_[1] = &buttons_->Require("StripB");
    strips_[2] = &buttons_->Require("StripC");
    lock_ = &tabTop_->Require("Icons/Lock");
    arrow_ = &tabTop_->Require("Icons/Arrow");
    TimelinePlayer& player = group_.Player();
    // The callbacks capture this, so the destructor has to drop both subscriptions: the node and
    // its player may live on after the group.
    playedSub_ = player.OnPlayed(
        [this](TimelinePlayer&, const std::string& name) { OnPlayerEvent(name, true); });
    stoppedSub_ = player.OnStopped(
        [this](TimelinePlayer&, const std::string& name) { OnPlayerEvent(name, false); });
}

LevelGroup::~LevelGroup() {
    if (group_.player) {
        group_.player->Unsubscribe(playedSub_);
        group_.player->Unsubscribe(stoppedSub_);
    }
    // Otherwise another group's CollapseActiveStrip would call into a destroyed group. The hide
    // timeline may stay set, as it is used only together with a non-null expandedGO.
    if (shared_.expandedGO == this) shared_.expandedGO = nullptr;
}

void LevelGroup::Initialize(Node& root) {
    shared_.panelSettings = root.Find("HUDRoot/PanelSettings");
}

void LevelGroup::OnPlayerEvent(const std::string& name, bool started) {
    const std::string n = UpperCase(name);
    if (n == "LVLGRPLEFTSHOW" || n == "LVLGRPLEFTHIDE" || n == "LVLGRPRIGHTSHOW" ||
        n == "LVLGRPRIGHTHIDE")
        shared_.IsAnimating = started;
}

void LevelGroup::Update(const std::vector<Touch>& touches) {
    for (const Touch& t : touches) {
        // While one finger is held, touches of other fingers match neither branch and are ignored
        // until Release.
        if (t.phase == TouchPhase::Began && fingerId == NoFinger) {
            Began(t);
        } else if (t.fingerId == fingerId) {
            if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) Moved(t);
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) Ended(t);
        }
    }
}

void LevelGroup::Began(const Touch& t) {
    // Counted afresh for each press: one that hits nothing returns without Release, and its count
    // would add to the next.
    LvlCnt_ = 0;
    if (ButtonHelper::IsPointerOverButton(scene_, t.position)) return;
    if (shared_.panelSettings && shared_.panelSettings->ActiveInHierarchy()) return;
    const Vec2 p = t.position;
    if (scene_.ScreenRect(*tabTop_).Contains(p)) {
        TouchPoly_ = tabTop_;
        TouchGO_ = tabTop_;
    }
    for (int i = 0; i < 3; ++i) {
        Node* strip = strips_[i];
        if (!strip->Active()) continue;
        LvlCnt_ += 5;
        if (TouchPoly_ || !strip->ActiveInHierarchy() || !scene_.ScreenRect(*strip).Contains(p))
            continue;
        TouchPoly_ = strip;
        TouchBtnStrip_ = strip;
        const int k = ButtonUnder(p);
        TouchGO_ = &strip->Require("Btn" + std::to_string(k) + "/BtnTop");
        lastStripBtnIdx_ = k;
        btnIdx_ = k;
        // Positions in the pack: a pack of ten fills StripA and StripC, of fifteen all three.
        if (i == 1 && LvlCnt_ == 10) btnIdx_ += 5;
        if (i == 2) btnIdx_ += LvlCnt_ == 10 ? 5 : 10;
    }
    // The finger is claimed only past this point, so a press that misses leaves the group free for
    // the next one.
    if (!TouchPoly_) return;
    fingerId = t.fingerId;
    xLast = p.x;
    yLast = p.y;
    // Read before the first tint, so this is the resting colour that Moved and Ended put back.
    ColorNormal_ = TouchGO_->sprite ? TouchGO_->sprite->color : Color{};
    ColorPressed_ = {ColorNormal_.r * 0.95f, ColorNormal_.g * 0.95f, ColorNormal_.b * 0.95f, 1};
    SetTouchedColor(ColorPressed_);
}

void LevelGroup::Moved(const Touch& t) {
    // Travel is measured from where the finger went down, not along its path, so the pressed tint
    // returns when the finger does.
    if (!Inside(t.position) || Scrolled(t.position)) {
        SetTouchedColor(ColorNormal_);
    } else if (TouchBtnStrip_) {
        SetTouchedColor(ButtonUnder(t.position) == lastStripBtnIdx_ ? ColorPressed_ : ColorNormal_);
    } else {
        SetTouchedColor(ColorPressed_);
    }
}

bool LevelGroup::Scrolled(Vec2 p) const {
    const float dx = p.x - xLast, dy = p.y - yLast;
    // The slop scales with the screen: 36 pixels at 1080 wide, 48 at 1440. Travelling exactly that
    // far still counts as a tap.
    const float limit = ScrollSlop * static_cast<float>(scene_.ScreenWidth()) / 1080.0f;
    return dx * dx + dy * dy > limit * limit;
}

void LevelGroup::Ended(const Touch& t) {
    SetTouchedColor(ColorNormal_);
    // A finger that travelled scrolled the list: the content moved with it, so it may well
    // lift over the button it went down on, and that is no choice.
    if (Inside(t.position) && !Scrolled(t.position)) {
        if (TouchBtnStrip_) {
            if (ButtonUnder(t.position) == lastStripBtnIdx_ && TouchGO_->Active()) {
                const Node* text = TouchGO_->Find("TextLevel");
                int level = 0;
                if (text && text->label) {
                    try {
                        level = std::stoi(text->label->text);
                    } catch (const std::exception&) {
                        level = 0;  // a face without a number loads nothing
                    }
                }
                if (level > 0 && ports_.OnLevelSelect) {
                    // Released before the callback, so whatever the level choice sets off finds no
                    // finger held here.
                    Release();
                    ports_.OnLevelSelect(level);
                    return;
                }
            }
        } else {
            TapTab();
        }
    }
    Release();
}

void LevelGroup::TapTab() {
    TimelinePlayer& player = group_.Player();
    if (lock_->Active()) {
        if (ports_.Sound) ports_.Sound->PlaySound(EnumSoundEnum::NoMerge);
        player.Play(timelines_.levelGrpLocked, WrapMode::None);
        return;
    }
    if (shared_.IsAnimating) return;
    if (IsExpanded()) {
        // Forgotten at once, or the next group to open would play this group's hide a second time.
        shared_.expandedGO = nullptr;
        shared_.expandedHideTimeline = nullptr;
        player.Play(timelines_.levelGrpHide, WrapMode::None);
    } else {
        // This must come first: it reads the shared open group, which ExpandStrip then overwrites
        // with this one.
        CollapseActiveStrip();
        ExpandStrip();
    }
    if (ports_.Sound) ports_.Sound->PlaySound(EnumSoundEnum::BtnTap);
}

bool LevelGroup::IsExpanded() const {
    return buttons_->opacity && buttons_->opacity->alpha != 0;
}

void LevelGroup::ExpandStrip() {
    shared_.expandedGO = this;
    shared_.expandedHideTimeline = timelines_.levelGrpHide;
    group_.Player().Play(timelines_.levelGrpShow, WrapMode::None);
}

void LevelGroup::CollapseActiveStrip() {
    LevelGroup* open = shared_.expandedGO;
    if (!open || !shared_.expandedHideTimeline) return;
    open->GetNode().Player().Play(shared_.expandedHideTimeline, WrapMode::None);
}

void LevelGroup::CollapseStrip() {
    const float x = left_ ? LevelsArt::CollapsedLeftX : LevelsArt::CollapsedRightX;
    if (buttons_->rect->anchoredPosition.x == x) return;
    // A timeline still running could write over the closed pose set below.
    if (group_.player && group_.player->IsPlaying()) group_.player->Stop();
    buttons_->rect.Edit().anchoredPosition = {x, 0};
    arrow_->SetLocalEuler({0, 0, left_ ? 0.0f : 180.0f});
    buttons_->SetAlpha(0);
}

bool LevelGroup::Inside(Vec2 p) const {
    return TouchPoly_ && scene_.ScreenRect(*TouchPoly_).Contains(p);
}

int LevelGroup::ButtonUnder(Vec2 p) const {
    const Rect r = scene_.ScreenRect(TouchPoly_ ? *TouchPoly_ : *strips_[1]);
    const float step = r.w / 5.0f;
    // Five equal columns, numbered from 1: on a strip 500 wide that starts at x 100, a touch at
    // 350 gives 2.5, floored to 2, so button 3. The clamp gives the right edge to button 5 and
    // points beyond either end to the nearest button.
    return static_cast<int>(std::floor(std::clamp((p.x - r.x) / step, 0.0f, 4.0f))) + 1;
}

void LevelGroup::SetTouchedColor(Color c) {
    if (TouchGO_ && TouchGO_->sprite) TouchGO_->sprite.Edit().color = c;
}

// The tint has to be taken off before this, since SetTouchedColor does nothing once TouchGO_ is
// null.
void LevelGroup::Release() {
    fingerId = NoFinger;
    xLast = yLast = 0;
    LvlCnt_ = 0;
    btnIdx_ = 0;
    lastStripBtnIdx_ = 0;
    TouchBtnStrip_ = nullptr;
    TouchGO_ = nullptr;
    TouchPoly_ = nullptr;
}

}  // namespace qv
