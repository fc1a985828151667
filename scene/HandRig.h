#pragma once

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace game {

class JuggleHand;

// The hands' own scene content. Under each hand bone: one grip point per prop kind (named
// by the props' grip paths, each with a Grip and a trigger volume tagged "Hand"), the ball
// slots under the ball grip, and the balance pivot. Under the IK positions ("Hands"): the
// spin, start-balance and balance poses and the catch rig, which both hands share.
// Call it with the character on its mark, before the hands first take a prop.
void buildHandRig(engine::Scene& scene, engine::Node& ikPositions, engine::Node& rightHandBone,
                  engine::Node& leftHandBone, JuggleHand& rightHand, JuggleHand& leftHand);

}  // namespace game
