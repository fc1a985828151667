#pragma once

#include <memory>
#include <string>

#include "simulation/JugglerObject.h"

namespace engine {
class Scene;
class Node;
class Camera;
class Mesh;
}  // namespace engine

namespace game {

class GameManager;
class Juggler;
class TrickHandler;
class TrickEditor;

// What the practice scene is made of, for the app, the autoplayer and the tests.
struct GameScene {
    engine::Node* stage = nullptr;      // the practice stage: floor, bounds, reference
    engine::Node* reference = nullptr;  // the stage reference transform
    engine::Camera* camera = nullptr;
    GameManager* gameManager = nullptr;
    Juggler* juggler = nullptr;
    TrickHandler* trickHandler = nullptr;
    engine::Node* propTemplates = nullptr;  // inactive templates, one per kind
    TrickEditor* editor = nullptr;          // custom throws and configurations
};

// A stage's floor: the solid ground with its "Ground" trigger just above (top at y = 0)
// and the bounds of the act round it.
void buildStageFloor(engine::Scene& scene, engine::Node& stage);

// A flat disc facing up, in rings `ringStep` metres apart: a stage floor whose light,
// worked out at its vertices, still shows the pools under the stage lights.
std::shared_ptr<engine::Mesh> ringedDisc(float radius, float ringStep);

// Builds the whole practice scene: stage, lights, camera, the juggling character with its
// rig and hands, the prop templates and their throws, the game manager and its screen.
GameScene buildGameScene(engine::Scene& scene);

// The template prop of a kind, or null.
JugglerObject* findPropTemplate(const GameScene& gameScene, JugglerObject::Type type);
// "ball", "ring", "club" (as on the command line) to a prop type; UNDEFINED otherwise.
JugglerObject::Type propTypeFromName(const std::string& name);

// Starts a practice act with `props` props of `type`, on the ball when `balancing`, the
// way the menu does.
bool startPractice(GameScene& gameScene, int props, JugglerObject::Type type,
                   bool balancing = false);

}  // namespace game
