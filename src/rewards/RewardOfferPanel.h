#pragma once
// What the two offers share: a modal card that stops the board while it shows, an advert strip
// that flashes an error when no rewarded advert could show, and the reward animation (a 0.3 s
// pause, then the reward's icon flies 0.45 s from the strip to its counter and is granted).
// A granted reward leaves the offer open.

#include <functional>
#include <string>
#include <string_view>

#include "engine/Vec.h"
#include "engine/core/Controller.h"
#include "engine/core/Idle.h"
#include "engine/scene/Scene.h"
#include "scene/OfferArt.h"
#include "services/RewardAds.h"
#include "services/SoundEnum.h"

namespace qv {

namespace detail {
inline NoRewardAds noRewardAds{*Idle<AdRewardOffers>()};
}  // namespace detail

struct OfferPorts {
    SoundPlayer* Sound = Idle<SoundPlayer>();
    /// Stops (false) or restarts (true) the board's touch input.
    std::function<void(bool)> BoardTouch;
    RewardAds* Ads = &detail::noRewardAds;
};

class RewardOfferPanel : public Controller, public RewardOffer {
  public:
    static constexpr std::string_view AnimReward = "ANIMREWARD";
    static constexpr float Duration = 0.45f;  ///< seconds of the flight
    static constexpr float Pause = 0.3f;      ///< seconds before it

    /// The scene and the art's nodes must outlive the panel. Add it to the frame loop.
    RewardOfferPanel(Scene& scene, OfferArtRefs art, EnumRewardType kind);
    ~RewardOfferPanel() override;
    RewardOfferPanel(const RewardOfferPanel&) = delete;
    RewardOfferPanel& operator=(const RewardOfferPanel&) = delete;

    /// Listens to the panel's timelines.
    void Connect(OfferPorts ports);
    void Hide();
    void ShowRewardError(std::string_view ErrMsg) override;
    void AnimateReward() override;
    void Update(float dt) override;

    bool IsShowing() const { return art_.panel->Active(); }
    const std::string& Action() const { return action_; }
    Node& Panel() const { return *art_.panel; }
    Node& ErrorLabel() const { return *errorLabel_; }
    Node& FlyingIcon() const { return *art_.iconRewardAdProxy; }

  protected:
    /// Negative sound, board stopped, the card comes in.
    void ShowPanel();
    /// Asks for the advert of this offer's kind.
    void AskForAdvert();
    /// The reward has landed.
    virtual void Grant() = 0;
    SoundPlayer& Sound() { return *ports_.Sound; }

  private:
    void OnStopped(const std::string& timelineName);
    void PlaceIconOnStrip();

    Scene& scene_;
    OfferArtRefs art_;
    EnumRewardType kind_;
    OfferPorts ports_;
    Node* errorLabel_ = nullptr;
    std::string showName_, hideName_;
    std::string action_;
    float playTime_ = 0;
    Vec3 startPos_{}, endPos_{};
    bool soundPlayed_ = false;
    bool hiding_ = false;
    int stoppedId_ = 0;
};

}  // namespace qv
