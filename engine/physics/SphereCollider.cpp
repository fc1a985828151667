/*
 * Describes a sphere by its centre and radius, unscaled; negative radii become 0, and each radius
 * set is reported through shapeChanged().
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace engine {

void SphereCollider::setRadius(float metres) {
    radius_ = std::max(0.0f, metres);
    shapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center();
    s.radius = radius_;
    return s;
}

}  // namespace engine
