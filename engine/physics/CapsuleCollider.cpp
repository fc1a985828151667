/*
 * Keeps capsule dimensions within valid ranges and reports each change so the physics shape is
 * rebuilt.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine {

void CapsuleCollider::setRadius(float metres) {
    radius_ = std::max(0.0f, metres);
    shapeChanged();
}

void CapsuleCollider::setHeight(float metres) {
    height_ = std::max(0.0f, metres);
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    shapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center();
    s.radius = radius_;
    // Leaves room for both caps: radius 1.5 with height 2 is described as height 3.
    s.height = std::max(height_, 2.0f * radius_);
    s.direction = direction_;
    return s;
}

}  // namespace engine
