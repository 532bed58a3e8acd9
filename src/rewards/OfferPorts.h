#pragma once
// The out-of-coins offer as the game's buyers see it: a tool, undo or the tutorial's bulb that
// the player cannot pay for opens it.

namespace qv {

class OutOfCoinsOffer {
  public:
    virtual ~OutOfCoinsOffer() = default;
    virtual void Show() {}
};

namespace detail {
inline OutOfCoinsOffer idleOutOfCoinsOffer;
}  // namespace detail

}  // namespace qv
