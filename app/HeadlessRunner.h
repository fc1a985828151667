#pragma once

#include <string>

#include "app/BotSession.h"
#include "app/CommandLine.h"

namespace app {

// Plays practice mode with the autoplayer, headless, on a virtual clock.
BotReport runBot(const Options& options);

// Runs the game without a window or a sound device on a virtual clock at --frame-rate
// frames a second of game time (60 unless asked), as fast as the machine allows. Returns the exit
// code.
int runHeadless(const Options& options);

}  // namespace app
