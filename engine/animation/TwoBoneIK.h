#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Node;

// Closed-form solvers that rotate bone nodes in place (world-space targets).
class TwoBoneIK {
  public:
    struct Goal {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float positionWeight = 0.0f;  // 0..1
        float rotationWeight = 0.0f;  // 0..1
        glm::vec3 hint{0.0f};         // where the middle joint should point
        float hintWeight = 0.0f;      // 0..1
    };

    // Rotates `upper` and `middle` so that `end` reaches the goal's position (blended
    // from where it is by positionWeight), bending the middle joint in the plane that the
    // hint chooses (blended from the present bend by hintWeight). A target out of reach
    // leaves the chain straight, pointing at it. Then the end's world rotation is blended
    // towards the goal's rotation by rotationWeight.
    static void solve(Node& upper, Node& middle, Node& end, const Goal& goal);

    // The world rotation that swings direction `from` `weight` (0..1) of the way onto
    // `to`, turning by at most `maxDegrees` in all.
    static glm::quat turnTowards(const glm::vec3& from, const glm::vec3& to, float weight,
                                 float maxDegrees);
};

}  // namespace engine
