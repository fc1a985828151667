#pragma once

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace game {

class Crowd;

// The challenge stage's audience: two curved stands of tiered benches round the ring, one
// each side of the curtain's opening, full of seated spectators facing the act, with the
// crowd's murmur and its cheer, gasp and groan. `hallFloor` is the height of the hall's
// floor under the stage's parent; the crowd node is called "Audience".
Crowd& buildAudience(engine::Scene& scene, engine::Node& stage, float hallFloor);

}  // namespace game
