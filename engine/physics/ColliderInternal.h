#pragma once

// Private to the physics module: Bullet types live here and in the .cpp files only.

#include <cstdint>
#include <memory>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Collider;
class RigidBody;
class RigidBodyInternal;
struct Ray;
struct RaycastHit;

// A collider's share of the world. A static collider and a trigger on a body own a
// collision object; a solid collider on a body is a child of the body's compound shape.
class ColliderInternal {
  public:
    static constexpr int kUserIndex = 1;

    ColliderInternal(Collider& owner, std::uint64_t key) : collider(&owner), id(key) {}

    RigidBody* rigidBody() const;
    bool isTrigger() const;

    // Builds the Bullet shape from the component's dimensions and its node's scale.
    void buildShape();
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;

    Collider* collider;
    std::uint64_t id;                   // order of entry into the world; keys the contact pairs
    RigidBodyInternal* body = nullptr;  // null for a static collider
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers on a body
    bool objectInWorld = false;
    int childIndex = -1;  // in the body's compound, solid colliders on a body
    // Pose relative to the body's node (position also includes the collider's centre).
    glm::vec3 relativePosition{0.0f};
    glm::quat relativeRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Static colliders: the world pose last given to Bullet.
    glm::vec3 placedPosition{0.0f};
    glm::quat placedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool placed = false;
};

}  // namespace engine
