#pragma once

#include "app/CommandLine.h"

namespace app {

// Runs the game in a window: SDL events into the engine's input, one scene frame per
// displayed frame on the wall clock, then the renderer. With --screenshot it renders
// the requested number of frames offscreen at 60 frames per second of game time,
// writes the last one as a PNG and returns. Returns the exit code.
int runWindowed(const Options& options);

}  // namespace app
