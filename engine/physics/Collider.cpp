/*
 * Ties a collider component to its scene's physics world: enabling registers it, while disabling,
 * destroying or destruction removes it. A non-null internal_ marks membership, and removal clears
 * it, so repeated removals do nothing.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/ColliderInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

// world_ and internal_ stay null, so the copy enters a world through its own onEnable().
Collider::Collider(const Collider& other)
    : Component(other), center_(other.center_), isTrigger_(other.isTrigger_) {}

Collider::~Collider() {
    if (world_ && internal_) world_->removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setCenter(const glm::vec3& local) {
    center_ = local;
    shapeChanged();
}

RigidBody* Collider::attachedRigidBody() const {
    // Inside a world the body chosen at attachment answers. Outside, the walk upwards skips bodies
    // that are not in a world themselves.
    if (internal_) return internal_->rigidBody();
    for (const Node* n = &node(); n; n = n->parent())
        if (auto* body = n->getComponent<RigidBody>(); body && body->inWorld()) return body;
    return nullptr;
}

const std::string& Collider::tag() const {
    return node().tag();
}

bool Collider::compareTag(std::string_view tag) const {
    return node().compareTag(tag);
}

bool Collider::raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    return internal_ && internal_->raycast(ray, maxDistance, hit);
}

void Collider::onEnable() {
    world_ = &PhysicsWorld::of(scene());
    world_->addCollider(*this);
}

void Collider::onDisable() {
    if (world_ && internal_) world_->removeCollider(*this);
}

void Collider::onDestroy() {
    if (world_ && internal_) world_->removeCollider(*this);
}

void Collider::shapeChanged() {
    // Outside a world nothing needs updating, since registration reads the shape afresh.
    if (world_ && internal_) world_->colliderChanged(*this);
}

}  // namespace engine
