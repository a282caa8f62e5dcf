// The runner: one run of the game as the options say (see app/options.h).
#pragma once
#include "app/options.h"

namespace saurhunt {

// Runs the game as the options say; returns the process exit status (0 done, 1 the run
// failed: a script or data error, 2 it could not start: a bad option, file or folder).
int Run(const Options& options);

}  // namespace saurhunt
