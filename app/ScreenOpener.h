#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace app {

// Opens a screen or dialog of a game built with its menu, for pictures and tests:
// "levels", "description", "win", "levelup", "lose", "practice" or "menu". Runs the first
// frame so that the game has started. False for an unknown name.
bool openScreen(engine::Scene& scene, const std::string& name);

}  // namespace app
