#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
class RigidBody;
class Collider;
class AudioSource;
class AudioClip;
class Animator;
struct Collision;
}  // namespace engine

namespace game {

class ThrowConfig;

// One prop of the act: a ball, ring or club. Held, it is kinematic with its solid colliders
// off under a grip point and eases into place; released, it flies freely under the stage
// reference and stays harmless until it has been clear of trigger volumes for a moment.
class JugglerObject : public engine::Component {
  public:
    enum class Type { BALL = 0, RING = 1, CLUB = 2, UNDEFINED = 3 };

    static constexpr const char* boundsTag = "Finish";
    static constexpr const char* groundTag = "Ground";

    Type type = Type::UNDEFINED;
    float heightMultiplier = 1.0f;  // applied to every throw height of this prop
    glm::vec3 com{0.0f};            // centre of mass in the prop's own frame, metres
    std::vector<engine::Ref<engine::Collider>> colliders;  // solid ones, found at creation
    engine::Ref<engine::AudioSource> sound;
    std::shared_ptr<const engine::AudioClip> hitSound;
    engine::Ref<engine::Node> joTransform;
    bool rotating = false;  // spins when thrown; a rotating ball starts at a random rotation
    engine::Ref<engine::Node> configParent;
    std::string configPath;
    engine::Ref<ThrowConfig> config;
    engine::Ref<engine::RigidBody> rb;
    std::string leftGripPath;   // under the character's left-hand bone
    std::string rightGripPath;  // under the right-hand bone
    bool dropped = false;
    float lerpSpeed = 15.0f;    // fractions of the settle motion per second
    float lerpPosition = 1.0f;  // 0..1, 1 = settled
    glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 startPosition{0.0f};
    bool catchWithLeft = false;
    bool low = false;
    float targetPosition = 0.0f;            // lateral meeting point along the reference's right
    glm::vec3 dynamicRotationOffset{0.0f};  // Euler degrees added to every hand pose
    float height = 0.0f;                    // world y of the current flight's apex
    float pitch = 0.975f;
    double timeOnTrigger = 0.0;  // real seconds since start-up, on the physics steps' clock
    float timeToEnable = 0.1f;   // real seconds clear of triggers before arming, / time scale
    bool triggered = false;      // armed
    engine::Ref<engine::Animator> animator;
    glm::vec3 endPosition{0.0f};

    void init();
    void initConfig(bool reset, ThrowConfig* throwConfig);
    ThrowConfig* getDefaultConfig() const;
    void startLerp(const glm::vec3& end);
    void stopLerp(const glm::vec3& end);
    void lerp();
    bool isInAir() const;
    bool shouldCatch(bool leftHand) const { return leftHand == catchWithLeft; }
    void release(const glm::vec3& force, const glm::vec3& torque, bool catchWithLeft);
    void onCatch(bool left, engine::Node& parent);
    void drop(float force, int i);
    void enableCollider(bool enable);
    void playSound(const std::shared_ptr<const engine::AudioClip>& clip, float volume);

    // Held: kinematic (or no body at all).
    bool isKinematic() const;
    engine::Node& transform() const;

    void awake() override;
    void onEnable() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;

  private:
    void setAnimatorBool(const char* name, bool value);
    void groundDrop();
    void refreshTrigger(const engine::Collider& other);
};

}  // namespace game
