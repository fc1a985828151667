#pragma once

#include "app/CommandLine.h"

namespace app {

// Runs the game without a window or a sound device on a virtual clock at 60 frames a
// second of game time, as fast as the machine allows. Returns the exit code.
int runHeadless(const Options& options);

}  // namespace app
