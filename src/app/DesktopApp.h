#pragma once
// The game in a real window: the steady clock, mouse and touch.

#include "app/Options.h"

namespace qv {

/// Runs until the window is closed; returns the process exit code.
int RunDesktop(const Options& options);

}  // namespace qv
