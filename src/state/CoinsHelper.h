#pragma once
// Whether the player can pay for a tool, the bulb hint or undo, and taking the payment.

#include "state/GameState.h"
#include "state/Prices.h"

namespace qv {

// An instance owned by the game controller rather than a class-wide pointer: each game (and each
// test) pays from its own purse, and nothing can reach a game state that has gone away.
class CoinsHelper {
  public:
    static constexpr int CoinsReveal = Prices::CoinsReveal;
    static constexpr int CoinsRotate = Prices::CoinsRotate;
    static constexpr int CoinsPaint = Prices::CoinsPaint;
    static constexpr int CoinsBulb = Prices::CoinsBulb;
    static constexpr int CoinsUndo = Prices::CoinsUndo;

    /// `State` must outlive the helper. Before this call nothing can be paid for.
    void Initialize(GameState& State) { gameState_ = &State; }

    bool CanUndo() const { return CanPay(CoinsUndo); }
    bool CanBulb() const { return CanPay(CoinsBulb); }
    /// A tool in stock is enough, whatever the balance.
    bool CanReveal() const;
    bool CanRotate() const;
    bool CanPaint() const;

    /// Takes one tool from the stock when there is one, otherwise its price in coins.
    void DeductCoinsReveal();
    void DeductCoinsRotate();
    void DeductCoinsPaint();
    void DeductCoinsBulb();
    void DeductCoinsUndo();

  private:
    /// A balance equal to the price is enough.
    bool CanPay(int Price) const;
    bool HasStock(int GameStateData::*Stock) const;
    void DeductTool(int GameStateData::*Stock, void (GameState::*TakeOne)(), int Price);

    GameState* gameState_ = nullptr;
};

}  // namespace qv
