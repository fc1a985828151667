/*
 * Implements the body component as a set of stored settings plus a link to a live Bullet body. A
 * setter writes its field first; while internal_ is set, the changes that concern Bullet also go
 * to the world through bodyChanged, and velocities go straight to the internal body. onEnable
 * enters the world, while onDisable, onDestroy and the destructor leave it, each only if internal_
 * is still set. Outside a world, impulses still change the stored velocities, but continuous
 * forces are dropped.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBodyInternal.h"

namespace engine {

RigidBody::RigidBody() = default;

// Velocities are read through the getters, because a live dynamic source has its current values in
// Bullet and its fields may be stale. internal_ and world_ keep their null defaults, so the copy
// starts outside any world.
RigidBody::RigidBody(const RigidBody& other)
    : Component(other),
      mass_(other.mass_),
      kinematic_(other.kinematic_),
      useGravity_(other.useGravity_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      maxAngularVelocity_(other.maxAngularVelocity_),
      centerOfMass_(other.centerOfMass_),
      collisionGroup_(other.collisionGroup_),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()) {}

RigidBody::~RigidBody() {
    if (world_ && internal_) world_->removeBody(*this);
}

void RigidBody::setMass(float kilograms) {
    // The floor keeps the divisions by mass_ finite: a mass of 0 or -3 becomes 1e-7.
    mass_ = std::max(kilograms, 1e-7f);
    if (internal_) world_->bodyChanged(*this);
}

void RigidBody::setKinematic(bool kinematic) {
    // Setting the current value again must not stop a moving body, so the reset below runs only on
    // a real change.
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    velocity_ = glm::vec3(0.0f);
    angularVelocity_ = glm::vec3(0.0f);
    if (!internal_) return;
    // The internal body is cleared directly because the public setters skip Bullet once kinematic_
    // is true.
    internal_->setVelocity(glm::vec3(0.0f));
    internal_->setAngularVelocity(glm::vec3(0.0f));
    // A body let go of starts from where its node is now.
    internal_->written = false;
    world_->bodyChanged(*this);
}

void RigidBody::setCollisionGroup(int group) {
    if (group == collisionGroup_) return;
    collisionGroup_ = group;
    if (internal_) world_->bodyChanged(*this);
}

void RigidBody::setUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    if (internal_) world_->bodyChanged(*this);
}

void RigidBody::setDrag(float perSecond) {
    // Only the field changes; Bullet's own damping is set to zero when the body is built, so it
    // needs no update.
    drag_ = std::max(0.0f, perSecond);
}

void RigidBody::setAngularDrag(float perSecond) {
    angularDrag_ = std::max(0.0f, perSecond);
}

void RigidBody::setMaxAngularVelocity(float radiansPerSecond) {
    maxAngularVelocity_ = std::max(0.0f, radiansPerSecond);
}

void RigidBody::setCenterOfMass(const glm::vec3& local) {
    centerOfMass_ = local;
    if (internal_) world_->bodyChanged(*this);
}

glm::vec3 RigidBody::worldCenterOfMass() const {
    // The offset turns with the node but is not scaled. With the node at (0, 1, 0) turned 90
    // degrees about y, a local centre of (1, 0, 0) lies at (0, 1, -1).
    return position() + rotation() * centerOfMass_;
}

// A kinematic body answers the velocity game code gave it, not the one Bullet derives
// from its moves: a held prop carried downwards is not falling.
glm::vec3 RigidBody::velocity() const {
    return internal_ && !kinematic_ ? internal_->velocity() : velocity_;
}

void RigidBody::setVelocity(const glm::vec3& v) {
    velocity_ = v;
    if (internal_ && !kinematic_) internal_->setVelocity(v);
}

glm::vec3 RigidBody::angularVelocity() const {
    return internal_ && !kinematic_ ? internal_->angularVelocity() : angularVelocity_;
}

void RigidBody::setAngularVelocity(const glm::vec3& w) {
    angularVelocity_ = w;
    if (internal_ && !kinematic_) internal_->setAngularVelocity(w);
}

void RigidBody::addForce(const glm::vec3& force, ForceMode mode) {
    if (kinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            if (internal_) internal_->applyForce(force);
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass cancels Bullet's division: 3 m/s² on 2 kg is applied as 6 N
            // and yields 3 m/s² again.
            if (internal_) internal_->applyForce(force * mass_);
            break;
        case ForceMode::Impulse:
            // An impulse of 10 on 2 kg adds 5 m/s at once, inside a world or not.
            setVelocity(velocity() + force / mass_);
            break;
        case ForceMode::VelocityChange:
            setVelocity(velocity() + force);
            break;
    }
}

void RigidBody::addRelativeForce(const glm::vec3& force, ForceMode mode) {
    addForce(rotation() * force, mode);
}

void RigidBody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (kinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            if (internal_) internal_->applyTorque(torque);
            break;
        case ForceMode::Acceleration:
            // Kept apart from Bullet's torque, which would be divided by the inertia; calls add up
            // in pendingAngularAcceleration.
            if (internal_) internal_->applyAngularAcceleration(torque);
            break;
        case ForceMode::Impulse:
            if (internal_) {
                setAngularVelocity(angularVelocity() + internal_->inverseInertiaTimes(torque));
            } else {
                // Without a Bullet body there is no inertia tensor, so the mass alone divides the
                // torque.
                setAngularVelocity(angularVelocity() + torque / mass_);
            }
            break;
        case ForceMode::VelocityChange:
            setAngularVelocity(angularVelocity() + torque);
            break;
    }
}

void RigidBody::addRelativeTorque(const glm::vec3& torque, ForceMode mode) {
    addTorque(rotation() * torque, mode);
}

// The node's pose: physics writes it after every step, and between steps game code may have
// moved a held prop that is about to be thrown in its own frame.
glm::vec3 RigidBody::position() const {
    return node().position();
}

glm::quat RigidBody::rotation() const {
    return node().rotation();
}

void RigidBody::onEnable() {
    // world_ is set before the body enters, since the setters use it unchecked whenever internal_
    // is set.
    world_ = &PhysicsWorld::of(scene());
    world_->addBody(*this);
}

void RigidBody::onDisable() {
    if (world_ && internal_) world_->removeBody(*this);
}

void RigidBody::onDestroy() {
    if (world_ && internal_) world_->removeBody(*this);
}

}  // namespace engine
