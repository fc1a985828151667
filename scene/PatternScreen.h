#pragma once

namespace engine {
class Scene;
class Node;
}  // namespace engine

namespace game {

struct GameScene;
struct GameScreen;
class PatternSelect;
class PracticeScreen;

// The pattern menu over the practice stage: a drop-down of the demonstrations with a
// filter by number of props, restart and back buttons, and the hints of a running
// demonstration (a lit ring on the touch zone to press, arrows for the swipes).
struct PatternScreen {
    engine::Node* canvas = nullptr;
    engine::Node* menu = nullptr;  // the panel with the drop-downs
    PatternSelect* select = nullptr;
    PracticeScreen* practice = nullptr;  // the practice settings, back from the menu
};

// Builds the menu with one pattern object per demonstration of the shipped library.
PatternScreen buildPatternScreen(engine::Scene& scene, const GameScene& gameScene,
                                 const GameScreen& gameScreen);

// Enters the demonstration mode and opens the menu, as the main menu's button does.
void openPatternMenu(const PatternScreen& screen);

}  // namespace game
