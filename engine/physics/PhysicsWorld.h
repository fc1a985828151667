#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/math/Euler.h"

namespace engine {

class Collider;
class Node;
class RigidBody;
class PhysicsWorldInternal;

struct RaycastHit {
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;  // the collider's body, if any
    Node* node = nullptr;            // the collider's node
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;  // metres along the ray
};

enum class QueryTriggers { Ignore, Collide };

// The scene's rigid-body world. Each fixed step it moves kinematic bodies to their nodes,
// moves dynamic bodies whose nodes game code has placed, steps the simulation once by the
// step's length, writes the dynamic bodies' poses back to their nodes and then calls the
// trigger and collision hooks in a stable order (pairs of colliders in the order they
// entered the world).
//
// Overlaps are taken at the poses after each step. A falling prop moves 8-12 cm per 20 ms
// step at catch speed, so a trigger volume must be deeper than that plus the prop along the
// prop's path, or a prop can pass it between two steps unseen. Solid contacts do not have
// this gap: a body that moves more than its smallest solid shape in one step is swept along
// its path and stopped at the first solid surface.
class PhysicsWorld final : public SceneSystem {
  public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The scene's world, created on first use.
    static PhysicsWorld& of(Scene& scene);

    Scene& scene() const { return scene_; }
    // Metres per second squared, (0, -9.81, 0) unless set.
    glm::vec3 gravity() const { return gravity_; }
    void setGravity(const glm::vec3& gravity);

    // The nearest collider the ray meets within maxDistance metres, if any.
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit,
                 QueryTriggers triggers = QueryTriggers::Ignore);

    // Physics steps taken so far.
    long stepCount() const { return stepCount_; }

    void fixedStep(float seconds) override;

    // --- used by RigidBody and Collider ---
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    void bodyChanged(RigidBody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void colliderChanged(Collider& collider);

  private:
    Scene& scene_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    long stepCount_ = 0;
    std::unique_ptr<PhysicsWorldInternal> internal_;
};

}  // namespace engine
