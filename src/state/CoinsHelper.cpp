/*
 * Checks whether a tool, the bulb or undo can be paid for, and takes the payment from the game
 * state. The three tools are paid from stock first and in coins only when the stock is empty; the
 * bulb and undo cost coins. Deductions do not check the balance, so the matching check comes
 * first: a purse too small simply drops to 0.
 */
#include "state/CoinsHelper.h"

namespace qv {

bool CoinsHelper::CanPay(int Price) const {
    // For a price of 50, a balance of 50 passes (50 > 49) and 49 does not.
    return gameState_ != nullptr && gameState_->Data().Coins > Price - 1;
}

bool CoinsHelper::HasStock(int GameStateData::*Stock) const {
    return gameState_ != nullptr && gameState_->Data().*Stock > 0;
}

bool CoinsHelper::CanReveal() const {
    return CanPay(CoinsReveal) || HasStock(&GameStateData::ToolRevealCnt);
}

bool CoinsHelper::CanRotate() const {
    return CanPay(CoinsRotate) || HasStock(&GameStateData::ToolRotateCnt);
}

bool CoinsHelper::CanPaint() const {
    return CanPay(CoinsPaint) || HasStock(&GameStateData::ToolPaintCnt);
}

void CoinsHelper::DeductTool(int GameStateData::*Stock, void (GameState::*TakeOne)(), int Price) {
    if (gameState_ == nullptr) return;
    if (HasStock(Stock))
        (gameState_->*TakeOne)();
    else
        gameState_->DecrementCoins(Price);
}

void CoinsHelper::DeductCoinsReveal() {
    DeductTool(&GameStateData::ToolRevealCnt, &GameState::DecrementToolRevealCnt, CoinsReveal);
}

void CoinsHelper::DeductCoinsRotate() {
    DeductTool(&GameStateData::ToolRotateCnt, &GameState::DecrementToolRotateCnt, CoinsRotate);
}

void CoinsHelper::DeductCoinsPaint() {
    DeductTool(&GameStateData::ToolPaintCnt, &GameState::DecrementToolPaintCnt, CoinsPaint);
}

void CoinsHelper::DeductCoinsBulb() {
    if (gameState_ != nullptr) gameState_->DecrementCoins(CoinsBulb);
}

void CoinsHelper::DeductCoinsUndo() {
    if (gameState_ != nullptr) gameState_->DecrementCoins(CoinsUndo);
}

}  // namespace qv
