#pragma once
// Stand-ins that board-play tests share: the out-of-merges offer that counts its showings, and
// the board builder's calls on board play handed on to the controller once it exists.

#include "play/GameLogic.h"
#include "render/BoardPorts.h"

namespace qv::test {

struct Offer final : OutOfMergesOffer {
    int shown = 0;
    void Show() override { ++shown; }
};

struct PlayRelay final : BoardPlay {
    GameLogic* to = nullptr;
    void EnablePlay(bool e) override { to->EnablePlay(e); }
    void ClearTouchInfo() override { to->ClearTouchInfo(); }
    void InitMinMovePixels() override { to->InitMinMovePixels(); }
};

}  // namespace qv::test
