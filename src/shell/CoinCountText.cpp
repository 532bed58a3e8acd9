#include "shell/CoinCountText.h"

namespace qv {

std::string CoinCountText(int coins) {
    if (coins < 10000) return std::to_string(coins);
    // One decimal below ten of a unit (1.2M), whole units from ten (12K, 340M); never more than
    // the player holds.
    const auto shorten = [](int value, int unit, char suffix) {
        const int whole = value / unit;
        if (whole >= 10) return std::to_string(whole) + suffix;
        return std::to_string(whole) + "." + std::to_string(value / (unit / 10) % 10) + suffix;
    };
    if (coins < 1000000) return shorten(coins, 1000, 'K');
    if (coins < 1000000000) return shorten(coins, 1000000, 'M');
    return shorten(coins, 1000000000, 'B');
}

}  // namespace qv
