#pragma once

// Private to the physics module: Bullet types live here and in the .cpp files only.

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class ColliderInternal;
class RigidBody;

inline btVector3 toBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 toGlm(const btVector3& v) {
    return glm::vec3(float(v.x()), float(v.y()), float(v.z()));
}
inline btQuaternion toBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat toGlm(const btQuaternion& q) {
    return glm::quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}

// A body's share of the world: the Bullet body whose origin is the centre of mass and whose
// compound shape holds the solid colliders.
class RigidBodyInternal {
  public:
    static constexpr int kUserIndex = 2;

    RigidBodyInternal(RigidBody& owner, std::uint64_t key);

    glm::vec3 velocity() const { return toGlm(rb->getLinearVelocity()); }
    void setVelocity(const glm::vec3& v) { rb->setLinearVelocity(toBt(v)); }
    glm::vec3 angularVelocity() const { return toGlm(rb->getAngularVelocity()); }
    void setAngularVelocity(const glm::vec3& w) { rb->setAngularVelocity(toBt(w)); }
    void applyForce(const glm::vec3& f) { rb->applyCentralForce(toBt(f)); }
    void applyTorque(const glm::vec3& t) { rb->applyTorque(toBt(t)); }
    void applyAngularAcceleration(const glm::vec3& a) { pendingAngularAcceleration += a; }
    glm::vec3 inverseInertiaTimes(const glm::vec3& t) const {
        return toGlm(rb->getInvInertiaTensorWorld() * toBt(t));
    }

    // The node's pose as the body places it.
    glm::vec3 nodePosition() const;
    glm::quat nodeRotation() const;
    // Puts the body where the node stands.
    void placeAtNode();

    RigidBody* body;
    std::uint64_t id;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    bool inWorld = false;
    std::vector<ColliderInternal*> colliders;  // every collider on this body, in entry order
    std::vector<ColliderInternal*> children;   // compound child index -> collider
    glm::vec3 centerOfMass{0.0f};              // the one the Bullet transform was built with
    glm::vec3 pendingAngularAcceleration{0.0f};
    // Velocities at the start of the last step, for the relative velocity of new contacts.
    glm::vec3 stepStartVelocity{0.0f};
    glm::vec3 stepStartOrigin{0.0f};
    btQuaternion stepStartRotation = btQuaternion::getIdentity();
    // The sphere swept along a fast body's path, a little inside its smallest solid shape.
    std::unique_ptr<btSphereShape> sweepSphere;
    float sweepRadius = 0.0f;
    float sweepThreshold = 0.0f;  // metres moved in a step before the path is swept
    // The node pose physics last wrote; a different one means game code moved the node.
    glm::vec3 writtenPosition{0.0f};
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool written = false;
};

}  // namespace engine
