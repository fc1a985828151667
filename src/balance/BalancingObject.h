#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RigidBody;
class SphereCollider;
}  // namespace engine

namespace game {

class Juggler;

// The large ball the character juggles on: a rigid body that rolls on the floor and that
// the player keeps upright by tilting. Leaning past 17 degrees it throws the character off.
// It is kinematic at home until an act on it starts, and rolls back home when it ends.
class BalancingObject : public engine::Component {
  public:
    static constexpr float FALL_ANGLE = 17.0f;  // degrees from upright
    static constexpr float TORQUE = 10.0f;      // newton metres per unit of tilt

    glm::vec3 startPos{0.0f};
    engine::Ref<engine::RigidBody> rb;
    engine::Ref<engine::Node> ballTransform;
    engine::Ref<Juggler> juggler;
    glm::vec3 ballCurrentPos{0.0f};
    glm::quat ballCurrentRot{1.0f, 0.0f, 0.0f, 0.0f};
    float ballLerpPosition = 1.0f;
    engine::Ref<engine::SphereCollider> sphereCollider;

    // Who hears the fall, keyed by owner so that each can leave again.
    void subscribeFall(const void* owner, std::function<void()> callback);
    void unsubscribeFall(const void* owner);

    // Stops the ball and puts it home, kinematic or free.
    void resetPosition(bool kinematic);
    void initializeBallLerp();
    // One frame of the return home; true once it is complete.
    bool lerp();
    // Degrees between the ball's up and world up.
    float leanAngle() const;
    // The tilt input a: from the keys (W +0.5, I -0.5, I winning), the accelerometer
    // (-sin of the calibrated reading) or the stick, whichever is strongest.
    float inputTilt() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

  private:
    void fall();
    void carryHeldProps(const Juggler& j);
    glm::vec3 rollAxis() const;
    void keepInStagePlane();

    std::vector<std::pair<const void*, std::function<void()>>> onFallCallback_;
};

}  // namespace game
