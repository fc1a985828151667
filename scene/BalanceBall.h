#pragma once

namespace engine {
class Scene;
class Node;
}  // namespace engine

namespace game {

class BalancingObject;

// The big ball the character can juggle on, at home on the character's mark: a rolling
// rigid body whose weight rides high (the character on top), so that it tips over unless
// the player steers it. Left inactive; acts with the balance option switch it on.
BalancingObject& buildBalanceBall(engine::Scene& scene, engine::Node& parent);

}  // namespace game
