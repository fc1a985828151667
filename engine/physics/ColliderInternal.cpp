/*
 * Builds the Bullet shape for one collider from its dimensions and node scale, and casts rays
 * against that shape alone. The shape has to be built before a ray can hit. The centre stays out
 * of the shape and is applied through the pose.
 */
#include "engine/physics/ColliderInternal.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/math/Euler.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBodyInternal.h"

namespace engine {

RigidBody* ColliderInternal::rigidBody() const {
    return body ? body->body : nullptr;
}

bool ColliderInternal::isTrigger() const {
    return collider->isTrigger();
}

void ColliderInternal::buildShape() {
    const ColliderShape s = collider->shape();
    // A mirrored node has negative scale, which must not produce negative extents.
    const glm::vec3 scale = glm::abs(collider->node().lossyScale());
    switch (s.kind) {
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot stretch, so the largest scale wins: radius 0.5 under scale (1, 2, 1)
            // becomes 1.
            const float r = s.radius * std::max({scale.x, scale.y, scale.z});
            shape = std::make_unique<btSphereShape>(std::max(r, 1e-4f));
            break;
        }
        case ColliderShape::Kind::Box: {
            const glm::vec3 half = glm::max(s.size * scale * 0.5f, glm::vec3(1e-4f));
            // With a thinnest half extent of 0.05 the margin is 0.01; from 0.2 upwards it stays at
            // 0.04.
            auto box = std::make_unique<btBoxShape>(toBt(half));
            // Bullet keeps the margin inside the box; a thin volume needs a thin margin.
            box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
            shape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(s.direction, 0, 2);
            // Picks the two axes across the capsule, for axis 1 those are z and x, and takes the
            // larger scale to keep it round.
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float r = std::max(s.radius * across, 1e-4f);
            const float length = std::max(s.height * scale[axis], 2.0f * r);
            // Bullet measures a capsule between its cap centres, so radius 0.5 and length 2 leave
            // 1.
            const float cylinder = length - 2.0f * r;
            if (axis == 0) {
                shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            } else if (axis == 1) {
                shape = std::make_unique<btCapsuleShape>(r, cylinder);
            } else {
                shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            }
            break;
        }
    }
}

bool ColliderInternal::raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const float length = glm::length(ray.direction);
    // The negated comparisons also reject NaN.
    if (!shape || !(maxDistance > 0.0f) || !(length > 0.0f) || !std::isfinite(length)) return false;
    // A solid collider on a body has no object of its own, so the body's stands in. Shape and pose
    // are passed separately, which keeps the compound's other children out of the test.
    btCollisionObject* target = object ? object.get() : body ? body->rb.get() : nullptr;
    if (!target) return false;
    // An infinite distance would make the ray's end point infinite.
    const float reach = std::min(maxDistance, 1.0e5f);
    const Node& node = collider->node();
    const btTransform pose(toBt(node.rotation()), toBt(node.transformPoint(collider->center())));
    const btVector3 from = toBt(ray.origin);
    // Dividing by the length lets callers pass a direction that is not unit length.
    const btVector3 to = toBt(ray.origin + ray.direction * (reach / length));
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), target,
                                    shape.get(), pose, callback);
    if (!callback.hasHit()) return false;
    hit.collider = collider;
    hit.rigidBody = rigidBody();
    hit.node = &collider->node();
    hit.point = toGlm(callback.m_hitPointWorld);
    hit.normal = toGlm(callback.m_hitNormalWorld);
    // The fraction is of the whole reach: 0.25 of 40 metres is 10.
    hit.distance = float(callback.m_closestHitFraction) * reach;
    return true;
}

}  // namespace engine
