#pragma once

namespace engine {
class Scene;
class Node;
}  // namespace engine

namespace game {

class Juggler;
struct GameScene;

// The juggling character: mannequin, animation controller, IK rig, hands with their grip
// points, catch rig and poses, the prop templates with their throws, and the body
// collider for taps, dressed as character `character`. Stands at the origin facing -z
// (towards the camera). The character's node is left inactive for the caller to switch on.
Juggler& buildJuggler(engine::Scene& scene, engine::Node& parent, GameScene& out,
                      int character = 0);

}  // namespace game
