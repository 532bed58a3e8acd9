#pragma once
// The ad service of the player's build: a local ad network of house adverts, the game's own
// tips and features, never a third party. The banner is a strip at the bottom; an
// interstitial fills the screen and offers its close button after a 5 s countdown; a rewarded
// advert fills the screen with its close button always there and grants only once its 15 s
// countdown has run out. Fill is settable: "house" fills every load, "nofill" none, "offline"
// fails every load with a network error.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Controller.h"
#include "engine/scene/Scene.h"
#include "services/AdService.h"

namespace qv {

class HouseAdNetwork final : public AdService, public Controller {
  public:
    enum class Fill { House, NoFill, Offline };
    static constexpr float InterCountdown = 5.0f;    ///< seconds before the close button
    static constexpr float RewardCountdown = 15.0f;  ///< seconds before the reward is earned
    static constexpr std::string_view CloseTag = "BTNADCLOSE";

    /// "house", "nofill" or "offline"; none of them: nothing.
    static std::optional<Fill> ParseFill(std::string_view Name);

    /// The scene's advert nodes are found at Initialize, once the game has built them.
    HouseAdNetwork(Scene& scene, Fill fill) : scene_(scene), fill_(fill) {}

    void Initialize(std::function<void()> done) override;
    using Controller::Initialize;  // the frame loop's own set-up stays beside the service's
    AdId Create(AdUnitKind Kind, const std::string& UnitId, AdHandlers Handlers) override;
    void Load(AdId Ad, const AdRequest& Request) override;
    bool IsLoaded(AdId Ad) const override;
    void Show(AdId Ad) override;
    void Hide(AdId Ad) override;
    void Release(AdId Ad) override;
    Vec2 BannerPixels(AdId Ad) const override;
    void SetPartnerOption(std::string_view Network, std::string_view Key,
                          std::string_view Value) override;
    /// "BTNADCLOSE" closes the full-screen advert when its close button is up.
    bool PressButton(std::string_view Tag) override;
    /// The countdown of the full-screen advert.
    void Update(float dt) override;

    /// The last request of each advert and the partners' settings, for a maintainer to read.
    const AdRequest* LastRequest(AdId Ad) const;
    const std::map<std::string, std::string>& PartnerOptions() const { return partners_; }
    /// The full-screen advert on screen, or -1.
    AdId Showing() const { return showing_; }

  private:
    struct Ad {
        AdUnitKind kind;
        AdHandlers handlers;
        bool loaded = false;
        int creative = 0;  // which house advert it carries
        AdRequest lastRequest = {};
    };
    Ad* Find(AdId id);
    const Ad* Find(AdId id) const;
    void FindNodes();
    void SetText(const char* path, const std::string& text);
    void CloseFullScreen();

    Scene& scene_;
    Fill fill_;
    std::map<AdId, Ad> ads_;
    AdId nextId_ = 1;
    int nextCreative_ = 0;
    AdId showing_ = -1;
    float countdown_ = 0;
    bool rewardEarned_ = false;
    std::map<std::string, std::string> partners_;
    Node* banner_ = nullptr;
    Node* full_ = nullptr;
    Node* close_ = nullptr;
};

}  // namespace qv
