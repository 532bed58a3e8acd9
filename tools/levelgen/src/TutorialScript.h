#pragma once
// The tutorial script (assets/Helpers/helpers), written from the teaching levels' plans and
// certificates: a hand on each tile to tap, an arrow for each slide, a static arrow and a
// caption where a new element appears, and a bulb on a few harder early levels.
//
// Steps follow the certificate: a HAND is the next tap, an ARROW the next slide (from the tile
// to where it lands), and the tap after a slide is a static arrow without shade, because a
// shaded step after the arrow would block the drag. Other static arrows and bulbs only point.

#include <string>
#include <vector>

#include "LevelGenerator.h"

namespace qv::levelgen {

/// The script in its single-quote dialect; `levels` indexed by level number - 1.
std::string WriteTutorialScript(const std::vector<GeneratedLevel>& levels);

/// Levels whose bulb offers a hint about the first move.
inline constexpr int BulbLevels[] = {9, 12, 13, 14};

}  // namespace qv::levelgen
