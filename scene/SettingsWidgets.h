#pragma once

namespace engine {
class Scene;
class Node;
}  // namespace engine

namespace game {

struct GameScreen;
class SettingsScreen;

// The settings screen on its own canvas over the menu: sound, game services, the language
// list, the swipe-sensitivity slider and the calibrate button, every label following the
// interface language. Closed until the menu opens it; `menuButtons` hide while it shows.
SettingsScreen& buildSettingsScreen(engine::Scene& scene, const GameScreen& screen,
                                    engine::Node* menuButtons);

}  // namespace game
