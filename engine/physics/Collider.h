#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
class ColliderInternal;
struct Ray;
struct RaycastHit;

// The shape a collider describes, in its node's frame before the node's scale.
struct ColliderShape {
    enum class Kind { Sphere, Capsule, Box };
    Kind kind = Kind::Sphere;
    glm::vec3 center{0.0f};
    float radius = 0.5f;   // sphere and capsule
    float height = 2.0f;   // capsule, end to end including the caps
    int direction = 1;     // capsule axis: 0 x, 1 y, 2 z
    glm::vec3 size{1.0f};  // box, full edge lengths
};

// Base of the shapes. A solid collider takes part in contacts; a trigger only reports
// overlaps. A collider belongs to the nearest enabled RigidBody on its node or above it;
// without one it is static (floor, walls, the stage's volumes). Switching the component
// off takes the collider out of the world; events need a body on at least one side.
class Collider : public Component {
  public:
    Collider() = default;
    // A copy carries the shape and the trigger flag, not the place in a world.
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& local);

    // The body this collider moves with, or nullptr for a static collider.
    RigidBody* attachedRigidBody() const;
    // The node's tag: what game code compares contacts against.
    const std::string& tag() const;
    bool compareTag(std::string_view tag) const;

    virtual ColliderShape shape() const = 0;

    // The ray against this collider alone, trigger or solid, where its node stands now; what
    // lies in front of it does not matter. False while the collider is out of the world.
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;

    // True while the collider is part of a physics world.
    bool inWorld() const { return internal_ != nullptr; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  protected:
    // Subclasses call this after a change of dimensions.
    void shapeChanged();

  private:
    friend class PhysicsWorld;
    friend class ColliderInternal;
    friend class PhysicsWorldInternal;

    glm::vec3 center_{0.0f};
    bool isTrigger_ = false;
    ColliderInternal* internal_ = nullptr;  // owned by the world
    PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
