#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

namespace game {

// A right-hand pose and its mirror image for the left hand, reflected in the plane through
// the stage reference's position perpendicular to its right axis. Throws, hand poses and
// hand pivots all build on it. A pose is only as fresh as its last init: whoever moves the
// carrying transform calls init again.
class MirrorTransform : public engine::Component {
  public:
    glm::vec3 rightPosition{0.0f};  // world, metres
    glm::vec3 leftPosition{0.0f};
    glm::quat rightRotation{1.0f, 0.0f, 0.0f, 0.0f};  // world
    glm::quat leftRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The node that carries the right-hand pose; the component's own node when unset.
    engine::Ref<engine::Node> mirrorTransform;

    // Recomputes both poses from the present world pose of mirrorTransform.
    void init();
    glm::vec3 getPosition(bool left) const { return left ? leftPosition : rightPosition; }
    glm::quat getRotation(bool left) const { return left ? leftRotation : rightRotation; }

    // The mirror rule in the reference's frame: rotation (w, x, y, z) becomes (w, x, -y, -z),
    // Euler angles (x, y, z) become (x, -y, -z).
    static glm::quat mirrorLocal(const glm::quat& relative);
    static glm::vec3 mirrorEuler(const glm::vec3& degrees);
    // The reflection of a world pose across the plane of `reference` (position, right axis).
    static glm::vec3 mirrorPosition(const glm::vec3& world, const engine::Node* reference);
    static glm::quat mirrorRotation(const glm::quat& world, const engine::Node* reference);
};

}  // namespace game
