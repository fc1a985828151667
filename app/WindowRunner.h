#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace engine {
class Scene;
}

namespace app {

class BotSession;
class InputMapper;
class Window;

// The scene the window shows: the practice screen, preset from the command line, or the
// autoplayer's act under --bot (then the session is returned).
std::unique_ptr<BotSession> buildWindowScene(engine::Scene& scene, const Options& options);

// The player's act as the autoplayer's report counts it, as one JSON object: catches, the
// drop that ended it, and "running", "dropped" or "ended" (with the catch button).
std::string playerReport(const engine::Scene& scene);

// Hands the window's pending events to the game's input and to the window itself (resize,
// focus, F11). False once the player has closed the window.
bool pumpEvents(Window& window, InputMapper& input);

// Runs the game in a window: SDL events into the engine's input, one scene frame per
// displayed frame on the wall clock, then the renderer. With --screenshot it renders
// the requested number of frames offscreen at 60 frames per second of game time,
// writes the last one as a PNG and returns. Returns the exit code.
int runWindowed(const Options& options);

}  // namespace app
