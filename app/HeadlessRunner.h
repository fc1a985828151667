#pragma once

#include <string>

#include "app/CommandLine.h"

namespace app {

// What an autoplayer run measured; printed as one JSON object by --report.
struct BotReport {
    std::string pattern, prop;
    int props = 0;
    double seconds = 0.0;  // game time played
    long frames = 0;
    int releases = 0;
    int catches = 0;  // as the game manager counts them
    int drops = 0;
    int pirouettes = 0;
    std::string result = "running";  // "running" when time ran out, "dropped" after a drop
    int streak = 0;
    std::string tricks = "{}";  // the trick counters above zero, as a JSON object
    std::string json() const;
};

// Plays practice mode with the autoplayer, headless, on a virtual clock.
BotReport runBot(const Options& options);

// Runs the game without a window or a sound device on a virtual clock at 60 frames a
// second of game time, as fast as the machine allows. Returns the exit code.
int runHeadless(const Options& options);

}  // namespace app
