/*
 * Gives a light's travel direction as its node's forward, at unit length.
 */
#include "engine/render/Light.h"

#include "engine/core/Node.h"

namespace engine {

glm::vec3 Light::direction() const {
    return glm::normalize(node().forward());
}

}  // namespace engine
