/*
 * Fronts the scene's physics: calls pass straight to the internal world, while this class keeps
 * the gravity value and the step count. Bodies and colliders find it through of().
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsWorldInternal.h"

namespace engine {

// gravity_ is declared before internal_, so it already holds its default when passed on.
PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), internal_(std::make_unique<PhysicsWorldInternal>(gravity_)) {}

// Defined here because the unique_ptr needs the complete internal type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(Scene& scene) {
    if (auto* world = scene.system<PhysicsWorld>()) return *world;
    // The scene takes ownership, so later calls find this same world.
    return scene.addSystem(std::make_unique<PhysicsWorld>(scene));
}

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    gravity_ = gravity;
    internal_->setGravity(gravity);
}

bool PhysicsWorld::raycast(const Ray& ray, float maxDistance, RaycastHit& hit,
                           QueryTriggers triggers) {
    return internal_->raycast(ray, maxDistance, hit, triggers);
}

void PhysicsWorld::fixedStep(float seconds) {
    internal_->step(seconds);
    // Counted after the hooks have run, so a hook reading stepCount() does not yet see its own
    // step.
    ++stepCount_;
}

void PhysicsWorld::addBody(RigidBody& body) {
    internal_->addBody(body);
}
void PhysicsWorld::removeBody(RigidBody& body) {
    internal_->removeBody(body);
}
void PhysicsWorld::bodyChanged(RigidBody& body) {
    internal_->bodyChanged(body);
}
void PhysicsWorld::addCollider(Collider& collider) {
    internal_->addCollider(collider);
}
void PhysicsWorld::removeCollider(Collider& collider) {
    internal_->removeCollider(collider);
}
void PhysicsWorld::colliderChanged(Collider& collider) {
    internal_->colliderChanged(collider);
}

}  // namespace engine
