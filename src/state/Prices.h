#pragma once
// Coin prices of the tools, the bulb hint and undo. A header of its own so the art that prints
// a price needs nothing of the game state.

namespace qv::Prices {

inline constexpr int CoinsReveal = 99;
inline constexpr int CoinsRotate = 199;
inline constexpr int CoinsPaint = 299;
inline constexpr int CoinsBulb = 499;
inline constexpr int CoinsUndo = 49;

}  // namespace qv::Prices
