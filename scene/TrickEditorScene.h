#pragma once

namespace engine {
class Node;
class Scene;
}  // namespace engine

#include <string>

namespace game {

class TrickEditor;
struct GameScene;
class GameManager;

// The trick editor's model in the scene: the editor object with its templates (a custom
// throw root with its four hand rigs, a group member, a configuration), the container of
// the player's custom throws (on the stage reference, so that their poses are the act's),
// the configurations' parent with the scene's "Custom" configuration, and the ready-made
// throws and configurations made on a first start.
TrickEditor& buildTrickEditor(engine::Scene& scene, engine::Node& parent, engine::Node& reference);

// The ready-made throws and configurations, made through the editor's own procedures and
// written to its files: a high same-hand throw, a two-prop multiplex, and configurations
// mixing them with the built-in throws.
void makeReadyMadeTricks(TrickEditor& editor);

// The command line's --config N: the practice settings' configuration list takes entry N
// (0 is "Default") for this run, clamped to the list as a stored choice is; the stored
// choice is left as it was.
void chooseConfiguration(GameScene& gameScene, int entry);

// The report's "editor" object: the loaded custom throws and configurations by name and
// id (a configuration's id is its entry in the list, the number --config takes) and the
// selected entry.
std::string editorReportJson(const GameManager* gameManager);

}  // namespace game
