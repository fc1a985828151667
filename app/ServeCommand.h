#pragma once

#include "app/CommandLine.h"

namespace app {

// `jugglestage serve`: the game-services server until SIGINT or SIGTERM.
class ServeCommand {
  public:
    // 0 after a clean stop, 1 when the database or the port cannot be used.
    static int run(const Options& options);
};

}  // namespace app
