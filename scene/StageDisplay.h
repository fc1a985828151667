#pragma once

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace game {

class Spot;
class TrickHandler;

// The stage's trick display: one 3D text per trick type naming it, a number text for streak
// counts, and the `Spot` that shows one of them at a time above the character's head. The
// spot lives on the stage, not on the recogniser's object, which switches itself off.
Spot& buildStageDisplay(engine::Scene& scene, engine::Node& parent, TrickHandler& handler);

}  // namespace game
