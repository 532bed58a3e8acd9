#pragma once
// What the coin counter says for a balance: every digit up to 9999, then a short form rounded
// down (12K, 1.2M, 2.1B), so the count keeps its full text size beside the level's plate on the
// narrowest phone.

#include <string>

namespace qv {

std::string CoinCountText(int coins);

}  // namespace qv
