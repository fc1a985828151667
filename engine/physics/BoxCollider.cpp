/*
 * Keeps a box's edge lengths, with negatives raised to zero, and reports each change so the
 * physics shape is rebuilt.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

namespace engine {

void BoxCollider::setSize(const glm::vec3& metres) {
    size_ = glm::max(metres, glm::vec3(0.0f));
    shapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center();
    s.size = size_;
    return s;
}

}  // namespace engine
