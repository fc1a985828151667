#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace app {

// The report's "progress": the mode, the current level, every level's state and stars, the
// streaks, and the player's settings as the game would save them (sound, consent, the
// game-services switch, the practice props and prop kind, the character, height and
// calibration). A scene without a level list reports none.
std::string progressJson(engine::Scene& scene);

}  // namespace app
