#pragma once

namespace engine {
class Scene;
class Node;
}  // namespace engine

namespace game {

// The show stage of the challenges: a raised round stage with a ring mat, a red curtain
// behind it, a lighting truss with spot lights, its own floor and bounds, and the
// "Audience" on its stands round the ring (scene/Audience). Built inactive; the game
// manager shows it in challenges.
engine::Node& buildCircusStage(engine::Scene& scene, engine::Node& parent);

}  // namespace game
