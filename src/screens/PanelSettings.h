#pragma once
// The settings screen: four on/off switches (music, sound, cloud sync, personalised adverts)
// and a reset row that must be held for six seconds. Board play pauses while it is open. After a
// completed reset its close button reads "Reload Game" and closing it restarts the whole game.
// It opens and closes with its own timelines, without the covers.

#include <functional>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/core/Controller.h"
#include "scene/SettingsArt.h"
#include "services/SoundEnum.h"
#include "state/GamePrefs.h"
#include "state/GameStateData.h"

namespace qv {

/// What the switches and the reset reach; every member may be left empty.
struct SettingsPorts {
    std::function<void()> StopLogic, StartLogic;  ///< board play paused and resumed
    std::function<void(bool)> Music;              ///< starts (true) or stops the music
    std::function<void(bool)> UpdateGDPRConsent;  ///< the record, then the adverts
    std::function<void(std::string_view, std::string_view)> SetUserProperty;  ///< analytics
    std::function<void()> ResetState;        ///< the record back to a first start
    std::function<void()> DeleteCloudState;  ///< the cloud copy goes too
    std::function<void()> DisposeAds;
    std::function<void()> ReloadGame;  ///< the game starts again from scratch
    std::function<void()> Closed;      ///< played out: the board is in front again
    SoundPlayer* Sound = nullptr;
};

class PanelSettings final : public Controller {
  public:
    static constexpr std::string_view Path = "HUDRoot/PanelSettings";
    static constexpr std::string_view ActionReset = "ANIMRESETPROGRESS";
    static constexpr float DurationReset = 6.0f;  ///< seconds of holding

    /// Everything must outlive the screen; add it to the frame loop. `data` is the record.
    PanelSettings(Engine& engine, GamePrefs& prefs, const GameStateData& data, SettingsRefs refs,
                  SettingsPorts ports = {});
    ~PanelSettings() override;
    PanelSettings(const PanelSettings&) = delete;
    PanelSettings& operator=(const PanelSettings&) = delete;
    void Connect(SettingsPorts ports) { ports_ = std::move(ports); }

    void Initialize() override;
    void Show();
    void Hide();
    /// A switch was pressed (by its tag); every press ends with the tap sound.
    void OnClick(Node& button);
    /// Press and release of the reset row.
    void OnResetStart();
    void OnResetEnd();
    /// While open: follows the finger on the reset row and counts the hold; dt in seconds.
    void Update(float dt) override;

    /// The tags of the four switches, upper-cased.
    static bool IsSwitchTag(std::string_view upperTag);
    Node* SwitchByTag(std::string_view upperTag) const;

    const std::string& Action() const { return action_; }
    float PercentReset() const { return percentReset_; }
    bool ResetSuccess() const { return resetSuccess_; }
    bool ReloadOnExit() const { return ReloadOnExit_; }
    bool IsOpen() const { return open_; }
    /// On screen, from Show until its closing has played out.
    bool IsUp() const { return panelSettings_ && panelSettings_->Active(); }

  private:
    void SetBtnState(Node& button, bool off, bool swap);
    bool ToggleBtnState(Node& button, bool swap);
    void ResetProgress();
    void OnStopped(const std::string& name);

    Engine& engine_;
    GamePrefs& prefs_;
    const GameStateData& data_;
    SettingsRefs refs_;
    SettingsPorts ports_;
    Node* panelSettings_ = nullptr;
    Node* resetRow_ = nullptr;
    Node* txtResetEx_ = nullptr;  // a label
    std::string action_;
    float playTime_ = 0;
    float durationReset_ = DurationReset;
    float percentReset_ = 0;
    bool resetSuccess_ = false;
    bool ReloadOnExit_ = false;
    bool open_ = false;
    int resetFinger_ = -1;  // the finger holding the reset row; -1 when none
    int stoppedSub_ = 0;
};

}  // namespace qv
