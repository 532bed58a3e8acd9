#pragma once
// `quorvel --headless`: boots the scene content in a HeadlessSession and runs the script.

#include "app/Options.h"

namespace qv {

/// Returns 0 on success, 2 on a script error (the message names the line), 1 otherwise.
int RunHeadless(const Options& options);

}  // namespace qv
