#pragma once
// The ad service client as the advert provider sees it: initialise with a completion callback;
// create, load, show, hide and release a unit; a unit reports a load failure with a message,
// its close and, for a rewarded unit, the reward earned. Every callback arrives on the main
// thread. The player's build runs a local ad network of house adverts (HouseAdNetwork); tests
// script it.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Vec.h"

namespace qv {

enum class AdUnitKind { Banner, Interstitial, Rewarded };

/// What a load asks for: named test devices, or the extras ("npa", "rdp") of the consent.
struct AdRequest {
    std::vector<std::string> TestDevices;
    std::vector<std::pair<std::string, std::string>> Extras;
};

struct AdHandlers {
    std::function<void(const std::string& Message)> LoadFailed = {};
    std::function<void()> Closed = {};        ///< interstitial and rewarded
    std::function<void()> RewardEarned = {};  ///< rewarded
};

class AdService {
  public:
    using AdId = int;
    virtual ~AdService() = default;
    /// `done` follows once the service can create units.
    virtual void Initialize(std::function<void()> done) = 0;
    /// A new ad object for a unit identifier; the handlers stay until Release.
    virtual AdId Create(AdUnitKind Kind, const std::string& UnitId, AdHandlers Handlers) = 0;
    virtual void Load(AdId Ad, const AdRequest& Request) = 0;
    virtual bool IsLoaded(AdId Ad) const = 0;
    virtual void Show(AdId Ad) = 0;
    /// Banners only.
    virtual void Hide(AdId Ad) = 0;
    virtual void Release(AdId Ad) = 0;
    /// A banner's size on screen, in pixels.
    virtual Vec2 BannerPixels(AdId Ad) const = 0;
    /// The consent settings of a mediation partner network ("AdColony", "gdpr_consent", "1").
    virtual void SetPartnerOption(std::string_view Network, std::string_view Key,
                                  std::string_view Value) = 0;
    /// An ad network that the game draws takes its own buttons; true when `Tag` was one.
    virtual bool PressButton(std::string_view /*Tag*/) { return false; }
};

}  // namespace qv
