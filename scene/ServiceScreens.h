#pragma once

namespace engine {
class Scene;
}

namespace game {

class ServicesScreen;

// The leaderboard and achievement screens over the menu ("ServicesScreen"): a title, a
// scrolling list of rows and a line for when there is nothing to list. The game services
// open it when the menu's tiles ask for their screens.
ServicesScreen& buildServicesScreen(engine::Scene& scene);

}  // namespace game
