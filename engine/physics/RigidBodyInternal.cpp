/*
 * Builds the Bullet body for a component and converts between the node's pose and Bullet's, whose
 * origin is offset by centerOfMass. Placing and reading back must use the same stored offset, or
 * the node would shift.
 */
#include "engine/physics/RigidBodyInternal.h"

#include "engine/core/Node.h"
#include "engine/physics/RigidBody.h"

namespace engine {

RigidBodyInternal::RigidBodyInternal(RigidBody& owner, std::uint64_t key)
    : body(&owner), id(key), compound(std::make_unique<btCompoundShape>()) {
    // Bullet keeps a raw pointer to the compound, which is declared before rb and so outlives it.
    btRigidBody::btRigidBodyConstructionInfo info(owner.mass(), nullptr, compound.get(),
                                                  btVector3(1, 1, 1));
    rb = std::make_unique<btRigidBody>(info);
    rb->setUserIndex(kUserIndex);
    rb->setUserPointer(this);
    // Props must answer the next touch however long they have rested.
    rb->setActivationState(DISABLE_DEACTIVATION);
    // Without this flag, adding the body to the world would overwrite its gravity with the
    // world's.
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb->setDamping(0, 0);
    centerOfMass = owner.centerOfMass();
}

glm::vec3 RigidBodyInternal::nodePosition() const {
    const btTransform& t = rb->getWorldTransform();
    return toGlm(t.getOrigin()) - toGlm(t.getRotation()) * centerOfMass;
}

glm::quat RigidBodyInternal::nodeRotation() const {
    return toGlm(rb->getWorldTransform().getRotation());
}

void RigidBodyInternal::placeAtNode() {
    const Node& node = body->node();
    const glm::quat r = node.rotation();
    const glm::vec3 p = node.position() + r * centerOfMass;
    btTransform t(toBt(r), toBt(p));
    rb->setWorldTransform(t);
    rb->setInterpolationWorldTransform(t);
    // The world-space inertia depends on the rotation just set.
    rb->updateInertiaTensor();
}

}  // namespace engine
