/*
 * Hands out this one object as each tutorial port except the out-of-coins offer, so it must
 * outlive whoever holds the ports.
 */
#include "shell/TutorialLinks.h"

namespace qv {

HelperPorts TutorialLinks::Ports(OutOfCoinsOffer* OutOfCoins) {
    return HelperPorts{.Board = this,
                       .Play = this,
                       .Overlay = this,
                       .Progress = this,
                       .OutOfCoins = OutOfCoins,
                       .Device = this,
                       .Crashes = this,
                       .Screens = this};
}

}  // namespace qv
