#pragma once

#include "scene/MainMenu.h"

namespace engine {
class Scene;
class Node;
}  // namespace engine

namespace game {

struct GameScene;
struct GameScreen;
class LevelManager;
class BackAction;
class PopupDialog;

// The game around the act: the main menu, the level list, the dialogs of the game
// screen, the back navigation, the circus stage and the levels.
struct GameFlow {
    engine::Node* menu = nullptr;  // "MenuScreen/Menu"
    MainMenu mainMenu;
    engine::Node* levelList = nullptr;  // "LevelList"
    engine::Node* circus = nullptr;
    LevelManager* levelManager = nullptr;
    BackAction* backAction = nullptr;
    PopupDialog* infoPanel = nullptr;
    PopupDialog* popupPanel = nullptr;
};

// Builds it on a scene made by buildGameScene and buildGameScreen, wires it into the game
// manager and the screen, and makes the game open on the menu.
GameFlow buildGameFlow(engine::Scene& scene, GameScene& gameScene, GameScreen& screen);

}  // namespace game
