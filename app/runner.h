// The runner: one run of the game as the options say (see app/options.h).
#pragma once
#include "app/options.h"

namespace saurhunt {

// Runs the game as the options say; returns the process exit status (0 done, 1 the run
// failed: a script or data error, 2 it could not start: a bad option, file or folder).
// `registerTypes` (the composition root's list of the game's classes) is called once the
// data folder is set and inside the run's error handling: registering reads data tables
// (the species, the wildlife traits), which must come from --assets and whose faults are
// one message like any data file's.
int Run(const Options& options, void (*registerTypes)() = nullptr);

}  // namespace saurhunt
