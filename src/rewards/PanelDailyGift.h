#pragma once
// The daily and level gift panel. One second after a board is built the start-of-level chain
// asks it whether a gift is due; if so it comes up over the board with four daily boxes or the
// single level box. A tapped box moves to the middle and opens onto its coins; the claim flies
// them into the counter through the HUD, and the claim is saved together with the coins.
//
// A claim pressed while the box is still opening finishes the opening at once and then claims:
// whatever the timing, one showing ends in exactly one claim.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Device.h"
#include "engine/Vec.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Idle.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "render/BoardPorts.h"
#include "rewards/GiftBoxHelper.h"
#include "scene/GiftArt.h"
#include "services/SoundEnum.h"
#include "state/GameState.h"

namespace qv {

/// What the panel asks of the game around it; each does nothing until connected.
struct GiftPanelPorts {
    SoundPlayer* Sound = Idle<SoundPlayer>();
    /// Stops (false) or restarts (true) the board's touch input.
    std::function<void(bool)> BoardTouch;
    /// The HUD's gift-items animation: credits tools and coins, saves, flies them in.
    std::function<void(int Reveal, int Rotate, int Paint, int Coins)> GiftItems;
    /// The level's openers are done: tutorial hints, tool highlight and balloon.
    std::function<void()> OpenersDone;
};

class PanelDailyGift final : public GiftPrompt {
  public:
    static constexpr std::string_view CaptionDaily = "DAILY GIFT";
    static constexpr std::string_view CaptionLevel = "LEVEL GIFT";
    static constexpr float defaultDuration = 0.5f;  ///< seconds

    /// Every reference must outlive the panel. `toolCoin` is where claimed coins fly.
    PanelDailyGift(Scene& scene, FrameLoop& loop, GameState& state, const DeviceServices& device,
                   Random& random, GiftArtRefs art, Node& toolCoin);
    ~PanelDailyGift() override;
    PanelDailyGift(const PanelDailyGift&) = delete;
    PanelDailyGift& operator=(const PanelDailyGift&) = delete;

    /// Finds the boxes, slots and buttons, puts the boxes on the frame loop and listens to the
    /// panel's timelines. A missing node is a SceneError naming the path.
    void Initialize(GiftPanelPorts ports = {});

    /// The gift link of the start-of-level chain: shows the panel when a gift is due now.
    bool ShowIfDue() override;
    void Show(bool IsDailyGift, bool IsLevelGift, int LvlGiftCoins);
    /// The boxes ("GIFTBOX", "GIFTBOX1" to "GIFTBOX4") and the claim button, by tag.
    void OnClick(std::string_view tag);
    /// Records the claim, gives the board back and plays the hide timeline. A claim under way
    /// ends the showing itself; a second hide does nothing.
    void Hide();

    bool IsShowing() const { return panel_ && panel_->Active(); }
    bool IsDailyGift() const { return isDailyGift_; }
    bool IsLevelGift() const { return isLevelGift_; }
    int LvlGiftCoins() const { return lvlGiftCoins_; }
    bool IsLayoutCaptured() const { return !(finalBoxPos_ == Vec3{}); }
    /// Measured, and at the screen size of now: a resized window moves the card's places.
    bool IsLayoutCurrent() const;
    Node& Panel() const { return *panel_; }
    /// The box of a tag, or null.
    GiftBoxHelper* BoxOf(std::string_view tag);
    GiftBoxHelper* SelectedBox() const { return selected_; }

  private:
    enum Slot { Reveal, Rotate, Paint, Coin };
    void OnStopped(const std::string& timelineName);
    void CaptureLayout();
    /// Measures the boxes again at rest when the screen size changed since the last measure.
    void RemeasureIfResized();
    void ResetObjects();
    void OpenBox(GiftBoxHelper& box);
    void Claim();
    void OnClaimed();
    std::vector<GiftItemInfo> GetGiftItemList();
    Vec3 CentreOf(const Node& n) const;

    Scene& scene_;
    FrameLoop& loop_;
    GameState& state_;
    const DeviceServices& device_;
    Random& random_;
    GiftArtRefs art_;
    GiftBoxCurves curves_;
    Node& toolCoin_;
    GiftPanelPorts ports_;

    Node* panel_ = nullptr;
    Node* caption_ = nullptr;
    Node* claimBtn_ = nullptr;
    Node* hint_ = nullptr;
    std::array<std::unique_ptr<GiftBoxHelper>, 5> boxes_;  ///< single, TL, TR, BR, BL
    std::array<Node*, 4> slots_{};                         ///< reveal, rotate, paint, coin
    std::array<Vec2, 5> boxAnchored_{};
    std::array<Vec3, 5> boxCentre_{};
    std::array<Vec2, 4> slotAnchored_{};
    std::array<Vec3, 4> slotCentre_{};
    Vec3 finalBoxPos_{};  ///< zero until the layout is captured
    Vec3 itemGatherPos_{};
    int layoutScreenW_ = 0, layoutScreenH_ = 0;  ///< the screen the layout was measured on

    bool isDailyGift_ = false;
    bool isLevelGift_ = false;
    int lvlGiftCoins_ = 0;
    GiftBoxHelper* selected_ = nullptr;
    std::vector<GiftItemInfo> giftItems_;
    bool claiming_ = false;
    bool hiding_ = false;
    int stoppedId_ = 0;
};

}  // namespace qv
