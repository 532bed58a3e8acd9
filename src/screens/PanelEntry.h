#pragma once
// The entry screen that greets a returning player: the total score in a turning hexagon and one
// button naming the level to play next. Shown once per start; it opens and closes in two halves
// around the covers' fades, each step starting when a timeline stops.

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/TimelinePlayer.h"
#include "scene/EntryArt.h"
#include "screens/ScreenPorts.h"
#include "state/GameStateData.h"

namespace qv {

class PanelEntry final : public TwoHalfScreen {
  public:
    static constexpr std::string_view PanelName = "PanelEntry";
    static constexpr std::string_view Path = "HUDRoot/PanelEntry";

    /// `data` is the game state's record; it and the refs' nodes must outlive the screen.
    PanelEntry(const GameStateData& data, EntryRefs refs, ScreenPorts ports = {});
    ~PanelEntry() override;
    PanelEntry(const PanelEntry&) = delete;
    PanelEntry& operator=(const PanelEntry&) = delete;
    void Connect(ScreenPorts ports) { ports_ = std::move(ports); }

    /// Looks the nodes up, listens to the screen's player and fills the texts.
    void Initialize();
    /// The score and the next level from the record (again after a cloud copy replaced it).
    void RefreshGameState();
    /// Themes the materials, brings the covers in and fades the start-up cover out.
    void Show();
    void ShowEx() override;
    /// Plays the screen out while the HUD cover fades.
    void Hide();
    /// The covers are out: the play group comes back and the level is built.
    void HideEx() override;
    /// Goes at once and builds nothing: a level chosen in level select over the screen brings
    /// its own board. Nothing happens when the screen is not up.
    void Dismiss();
    bool Shown() const { return shown_; }

  private:
    void OnStopped(const std::string& name);
    void ResetHex();

    const GameStateData& data_;
    EntryRefs refs_;
    ScreenPorts ports_;
    Node* panelEntry_ = nullptr;
    Node* scoreHex_ = nullptr;
    Node* button_ = nullptr;
    Node* textScore_ = nullptr;  // labels, written through their node
    Node* textPlayLevel_ = nullptr;
    int stoppedSub_ = 0;
    bool shown_ = false;  // between ShowEx and Hide
};

}  // namespace qv
