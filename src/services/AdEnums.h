#pragma once

#include <cstdint>
#include <string_view>

namespace qv {

/// The advert kinds; `All` asks for every kind at once.
enum class EnumAdType : std::int32_t { All = 0, Banner = 1, Interstitial = 2, Reward = 3 };
/// What a watched rewarded advert grants.
enum class EnumRewardType : std::int32_t { None = 0, Merge4 = 1, Coin500 = 2 };
/// The player's answer to the advert consent prompt; stored in the save file by number.
enum class EnumAdsConsent : std::int32_t { Unknown = 0, Personalised = 1, NonPersonalised = 2 };
/// Which ad units the build asks for: the service's test units, production units on named test
/// devices, or production units.
enum class EnumAdBuildType : std::int32_t { TestAd = 0, TestDevice = 1, Production = 2 };

/// The member name, as the "npa" user property reports it.
constexpr std::string_view ToString(EnumAdsConsent c) {
    switch (c) {
        case EnumAdsConsent::Personalised:
            return "Personalised";
        case EnumAdsConsent::NonPersonalised:
            return "NonPersonalised";
        case EnumAdsConsent::Unknown:
            break;
    }
    return "Unknown";
}

}  // namespace qv
