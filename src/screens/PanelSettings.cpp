/*
 * Drives a settings panel whose switches mirror stored preferences and the consent field of the
 * game record, and whose reset row must be held down. Show copies the stored values into the
 * buttons; after that a press flips whatever the button displays, and OnClick passes the result on
 * to the preferences or the ports. Update follows one finger over the reset row and feeds
 * OnResetStart and OnResetEnd while it counts the hold. Hide only starts the closing timeline, and
 * OnStopped then deactivates the panel and either reports it closed or asks for a reload.
 */
#include "screens/PanelSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/TimelinePlayer.h"
#include "engine/core/UpperCase.h"
#include "screens/ScreenPorts.h"
#include "shell/QVUtils.h"

namespace qv {

namespace {

void RemoveAll(std::string& s, std::string_view part) {
    // Each pass shortens the string, so the loop ends as long as `part` is not empty.
    for (std::size_t at; (at = s.find(part)) != std::string::npos;) s.erase(at, part.size());
}

// The label at `path` below `node`, to change at once (a held pointer would change it unseen);
// null when there is none.
Label* LabelAt(Node& node, std::string_view path) {
    Node* n = node.Find(path);
    return n && n->label ? &n->label.Edit() : nullptr;
}

}  // namespace

PanelSettings::PanelSettings(Engine& engine, GamePrefs& prefs, const GameStateData& data,
                             SettingsRefs refs, SettingsPorts ports)
    : engine_(engine),
      prefs_(prefs),
      data_(data),
      refs_(std::move(refs)),
      ports_(std::move(ports)) {}

PanelSettings::~PanelSettings() {
    // The handler captures `this`, so it must not outlive the screen; the checks cover a screen
    // that was never initialized.
    if (panelSettings_ && panelSettings_->player) panelSettings_->player->Unsubscribe(stoppedSub_);
}

void PanelSettings::Initialize() {
    panelSettings_ = refs_.panelSettings;
    resetRow_ = &panelSettings_->Require("ContentRoot/Box/VGroup/ResetGameProgress");
    stoppedSub_ = panelSettings_->Player().OnStopped(
        [this](TimelinePlayer&, const std::string& name) { OnStopped(name); });
    SetProcessing(false);
}

bool PanelSettings::IsSwitchTag(std::string_view upperTag) {
    return upperTag == "BTNMUSIC" || upperTag == "BTNSOUND" || upperTag == "BTNSYNCPROGRESS" ||
           upperTag == "BTNGDPRCONSENT";
}

Node* PanelSettings::SwitchByTag(std::string_view upperTag) const {
    // Only the node's tag is upper-cased here; the caller must pass `upperTag` in capitals
    // already.
    for (Node* b : {refs_.btnMusic, refs_.btnSound, refs_.btnSyncProgress, refs_.btnGDPRConsent})
        if (b && UpperCase(b->tag) == upperTag) return b;
    return nullptr;
}

void PanelSettings::Show() {
    if (open_) return;
    ReloadOnExit_ = false;
    Call(ports_.StopLogic);
    resetSuccess_ = false;
    SetBtnState(*refs_.btnMusic, !prefs_.MusicON(), false);
    SetBtnState(*refs_.btnSound, !prefs_.SoundON(), false);
    SetBtnState(*refs_.btnSyncProgress, !prefs_.SyncON(), false);
    // Any consent value other than Personalised reads as off.
    SetBtnState(*refs_.btnGDPRConsent, data_.AdsConsent != EnumAdsConsent::Personalised, true);
    panelSettings_->SetAlpha(0);
    panelSettings_->SetActive(true);
    panelSettings_->Player().Play(refs_.panelSettingsShow, WrapMode::None);
    open_ = true;
    SetProcessing(true);
}

// The caption may already carry either suffix, so both are stripped first: "Music - OFF" becomes
// "Music", then "Music - ON".
void PanelSettings::SetBtnState(Node& button, bool off, bool swap) {
    if (Label* label = button.Parent() ? LabelAt(*button.Parent(), "Strip/TextLabel") : nullptr) {
        std::string text = label->text;
        RemoveAll(text, " - ON");
        RemoveAll(text, " - OFF");
        label->text = text + (off ? " - OFF" : " - ON");
    }
    Node* icon = button.Find("Icon");
    Node* iconOff = button.Find("IconOff");
    if (iconOff) iconOff->SetActive(off);
    if (icon) {
        // With `swap`, Icon disappears while off; without it, Icon stays active and is only
        // dimmed. Switching on reactivates it in both cases.
        if (off && swap) icon->SetActive(false);
        if (!off) icon->SetActive(true);
        // The icon's parts carry the colour; the icon's own alpha stays as it is.
        const float v = off ? 175.0f / 255.0f : 1.0f;
        for (const auto& part : icon->Children())
            if (part->sprite) part->sprite.Edit().color = {v, v, v, part->sprite->color.a};
        if (icon->sprite) icon->sprite.Edit().color = {v, v, v, icon->sprite->color.a};
    }
}

// IconOff's active flag is the switch's state, so a button that was off returns true, its new
// value. Without an IconOff node it counts as on.
bool PanelSettings::ToggleBtnState(Node& button, bool swap) {
    const Node* iconOff = button.Find("IconOff");
    const bool wasOff = iconOff && iconOff->Active();
    SetBtnState(button, !wasOff, swap);
    return wasOff;  // the new "on"
}

void PanelSettings::OnClick(Node& button) {
    const std::string tag = UpperCase(button.tag);
    if (tag == "BTNMUSIC") {
        const bool on = ToggleBtnState(button, false);
        prefs_.MusicON(on);
        Call(ports_.Music, on);
    } else if (tag == "BTNSOUND") {
        prefs_.SoundON(ToggleBtnState(button, false));
    } else if (tag == "BTNGDPRCONSENT") {
        // Consent is not written here, since the record is const to this screen; the port receives
        // the new value.
        Call(ports_.UpdateGDPRConsent, ToggleBtnState(button, true));
    } else if (tag == "BTNSYNCPROGRESS") {
        const bool on = ToggleBtnState(button, false);
        prefs_.SyncON(on);
        Call(ports_.SetUserProperty, "cloudsyncgplay", on ? "True" : "False");
    }
    if (ports_.Sound) ports_.Sound->PlaySound(EnumSoundEnum::BtnTap);
}

void PanelSettings::OnResetStart() {
    if (resetSuccess_) return;
    Node* caption = resetRow_->Find("Strip/TextLabelEx");
    txtResetEx_ = caption && caption->label ? caption : nullptr;
    // The hint timeline of an earlier aborted hold may still be running on this row.
    resetRow_->Player().Stop();
    resetRow_->Require("Strip/TextLabel").SetAlpha(0);
    Node& ex = resetRow_->Require("Strip/TextLabelEx");
    txtResetEx_->label.Edit().text = "Resetting - 0%";
    ex.SetAlpha(1);
    resetSuccess_ = false;
    action_ = ActionReset;
    playTime_ = 0;
    percentReset_ = 0;
}

void PanelSettings::OnResetEnd() {
    action_.clear();
    if (resetSuccess_ || !txtResetEx_) return;  // done already, or no hold began
    // Up to 10 percent, 0.6 s of the 6, counts as a mere tap: 0.5 s gives the hint, 2 s (33
    // percent) reports an abort.
    if (percentReset_ < 100) {
        txtResetEx_->label.Edit().text =
            percentReset_ <= 10 ? "Tap and hold to reset!" : "Reset aborted!";
        resetRow_->Player().Play(refs_.resetHint, WrapMode::None);
        return;
    }
    ResetProgress();
    txtResetEx_->label.Edit().text = "Reset completed!";
    txtResetEx_ = nullptr;
}

void PanelSettings::ResetProgress() {
    Call(ports_.ResetState);
    // The cloud copy is deleted only while sync is switched on.
    if (prefs_.SyncON()) Call(ports_.DeleteCloudState);
    resetSuccess_ = true;
    percentReset_ = 0;
    Call(ports_.DisposeAds);
    if (refs_.btnClose)
        if (Label* caption = LabelAt(*refs_.btnClose, "TextCaption")) caption->text = "Reload Game";
    // The caption is centred in the button's own rectangle: nothing else to lay out.
}

void PanelSettings::Update(float dt) {
    if (!open_) return;
    // One finger owns the hold until it lifts or is cancelled; others are ignored, and sliding off
    // the row does not end it. Touches come before the count, so a release in the frame that would
    // reach 100 still aborts.
    for (const Touch& t : engine_.Touches()) {
        if (t.phase == TouchPhase::Began && resetFinger_ < 0 &&
            engine_.scene.ScreenRect(*resetRow_).Contains(t.position)) {
            resetFinger_ = t.fingerId;
            OnResetStart();
        } else if (t.fingerId == resetFinger_ &&
                   (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)) {
            resetFinger_ = -1;
            OnResetEnd();
        }
    }
    if (action_ != ActionReset) return;
    playTime_ += dt;
    // For example, 1.5 s of holding gives 25.
    percentReset_ = std::clamp(playTime_ * 100.0f / durationReset_, 0.0f, 100.0f);
    // Nearest integer, halves to even.
    txtResetEx_->label.Edit().text =
        "Resetting - " + std::to_string(static_cast<int>(std::nearbyint(percentReset_))) + "%";
    // The unrounded value decides: 99.6 is displayed as 100% but keeps counting.
    if (percentReset_ < 100) return;
    // Completion happens with the finger still down; clearing the action keeps the next frame from
    // resetting again.
    action_.clear();
    playTime_ = 0;
    ResetProgress();
    txtResetEx_->label.Edit().text = "Reset completed!";
}

void PanelSettings::Hide() {
    if (!open_) return;
    open_ = false;
    // Must be settled before the timeline plays, because OnStopped chooses between closing and
    // reloading by this flag.
    if (resetSuccess_) ReloadOnExit_ = true;
    Call(ports_.StartLogic);
    panelSettings_->Player().Play(refs_.panelSettingsHide, WrapMode::None);
}

void PanelSettings::OnStopped(const std::string& name) {
    // The show timeline's end arrives here too and must not deactivate the panel.
    if (UpperCase(name) != "PANELSETTINGSHIDE") return;
    panelSettings_->SetActive(false);
    SetProcessing(false);
    // Update ignores touches once closing starts, so a finger lifted meanwhile goes unnoticed; a
    // stale id would block the next hold.
    resetFinger_ = -1;
    if (!ReloadOnExit_) {
        Call(ports_.Closed);
        return;
    }
    QVUtils::Log("Reload Game");
    Call(ports_.ReloadGame);
}

}  // namespace qv
