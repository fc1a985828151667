#pragma once

namespace engine {
class Scene;
class Node;
}  // namespace engine

namespace game {

struct GameScene;
class CharacterCustomiser;

// The customisation screen: the character's name between two arrows, a row of arrows per
// option, the face close-up switch and a done button. Drawn over the game screen's
// canvas; closed until `toggleCustomize` opens it.
struct CustomiseScreen {
    engine::Node* panel = nullptr;
    CharacterCustomiser* customiser = nullptr;
    engine::Node* hidden = nullptr;  // what the screen covers (the practice settings)
    // Opens or closes the screen; the act's own interface hides while it is open.
    void toggleCustomize();
};

CustomiseScreen buildCustomiseScreen(engine::Scene& scene, engine::Node& canvas,
                                     const GameScene& gameScene);

}  // namespace game
