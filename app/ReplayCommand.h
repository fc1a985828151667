#pragma once

#include "app/CommandLine.h"

namespace app {

// `jugglestage replay FILE`: a recorded act played again exactly as it was juggled.
// --report plays it headless and prints its report (exit 1 when the replay's report is not
// the recorded act's); --screenshot renders its last frame (or frame --frames N);
// --animation writes it as an animated GIF; without either it plays in the window.
// A file that is not a whole recording this game reads: one line, exit 1.
class ReplayCommand {
  public:
    static int run(const Options& options);
};

}  // namespace app
