#pragma once

#include <cstdint>
#include <string_view>

namespace qv {

/// The player's answer to the advert consent prompt; stored in the save file by number.
enum class EnumAdsConsent : std::int32_t { Unknown = 0, Personalised = 1, NonPersonalised = 2 };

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

/// What a rewarded advert grants when it is watched to the end.
enum class EnumRewardType : std::int32_t { None = 0, Merge4 = 1, Coin500 = 2 };

}  // namespace qv
