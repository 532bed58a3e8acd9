#pragma once
// The command line: quorvel [--headless] [--size WxH] [--data-dir DIR] [--seed N]
//                           [--dt SECONDS] [--clock YYYY-MM-DDTHH:MM:SS] [--script FILE]
//                           [--board LEVEL | --demo] [--cloud-dir DIR]
//                           [--colour-tuner] [--ads house|nofill|offline]

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/DateTime.h"

namespace qv {

struct Options {
    bool headless = false;
    std::optional<int> width, height;  ///< pixels; defaults differ for window and headless
    std::string dataDir;
    std::string cloudDir;       ///< the synced folder that holds the cloud slot
    std::string ads = "house";  ///< the house ad network's fill: house, nofill or offline
    std::uint64_t seed = 1;
    float dt = 1.0f / 60.0f;        ///< headless frame time, seconds
    std::optional<DateTime> clock;  ///< headless device's local time at start
    std::string script;
    std::optional<int> board;  ///< show this level's board alone instead of the game
    bool demo = false;         ///< the engine's demo scene instead of the game
    bool colourTuner = false;  ///< developers only: the colour tuner's button in the top bar
};

/// A command line that does not parse; what() says why.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

Options ParseOptions(const std::vector<std::string>& args);
/// A local date and time written YYYY-MM-DDTHH:MM:SS; nothing when it is not a real one.
std::optional<DateTime> ParseLocalTime(const std::string& text);
extern const char* const UsageText;

}  // namespace qv
