#pragma once

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;
class RigidBodyInternal;

// How addForce and addTorque read their vector.
enum class ForceMode {
    Force,           // newtons (newton metres), spread over the next step, divided by mass
    Acceleration,    // metres per second squared, spread over the next step, mass ignored
    Impulse,         // newton seconds, changes the velocity now, divided by mass
    VelocityChange,  // metres (radians) per second, changes the velocity now, mass ignored
};

// A rigid body on its node. A dynamic body drives the node's world pose after every physics
// step; a kinematic body follows the node. The colliders on the node and on its descendants
// (down to the next body) make up the body's shape. Bodies never fall asleep: props must
// answer the next touch however long they have rested.
class RigidBody : public Component {
  public:
    RigidBody();
    // A copy carries the settings and the velocities, not the place in a world.
    RigidBody(const RigidBody& other);
    ~RigidBody() override;

    float mass() const { return mass_; }  // kilograms, > 0
    void setMass(float kilograms);
    bool isKinematic() const { return kinematic_; }
    // Either way the velocities start from zero.
    void setKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    // Linear damping per second: the velocity loses drag × step of itself each step.
    float drag() const { return drag_; }
    void setDrag(float perSecond);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float perSecond);
    // Radians per second; the angular speed is clamped to it at every step.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float radiansPerSecond);
    // Bodies that share a non-zero group pass through one another: their solid shapes never
    // touch, while their triggers still meet. 0, the default, collides with everything.
    int collisionGroup() const { return collisionGroup_; }
    void setCollisionGroup(int group);

    // In the node's own frame, metres.
    const glm::vec3& centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(const glm::vec3& local);
    glm::vec3 worldCenterOfMass() const;

    // World frame, metres and radians per second.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);

    // World-frame force or velocity change at the centre of mass.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // The same in the node's own frame.
    void addRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // World-frame torque or angular velocity change.
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // The same about the node's own axes.
    void addRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // The node's world pose, which physics writes after every step.
    glm::vec3 position() const;
    glm::quat rotation() const;

    // True while the body is part of a physics world (enabled on an active node).
    bool inWorld() const { return internal_ != nullptr; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class PhysicsWorld;
    friend class RigidBodyInternal;
    friend class PhysicsWorldInternal;

    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    glm::vec3 centerOfMass_{0.0f};
    int collisionGroup_ = 0;
    // Kept while the body is outside a world; the world holds the live values.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};

    RigidBodyInternal* internal_ = nullptr;  // owned by the world
    PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
