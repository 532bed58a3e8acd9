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

}  // namespace qv
