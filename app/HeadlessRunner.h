#pragma once

#include <cstdio>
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

// Plays every demonstration of the pattern menu in turn, as its self-test does, writing
// "Test Passed, pattern: NAME" or "Test Failed, pattern: NAME" for each to `out`.
// True when all passed.
bool runPatternTest(std::FILE* out);

}  // namespace app
