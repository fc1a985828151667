#pragma once

#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"

namespace engine {
class Node;
}

namespace game {

class Juggler;

// Attached to the fall states of the character's controller: the character coming down
// off the ball turns back to face the audience and sinks to the floor, losing a share of
// its remaining height each frame, while its feet leave the ball.
class Falling : public engine::StateMachineBehaviour {
  public:
    explicit Falling(engine::AnimationCurve height = {}) : fallHeight(std::move(height)) {}

    engine::AnimationCurve fallHeight;  // seconds into the fall -> share of the height lost
    float fallTime = 0.0f;              // seconds of fall while above the floor
    engine::Ref<engine::Node> animatorTransform;
    glm::quat initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<Juggler> juggler;
    bool adjustFeet = false;

  private:
    void onStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                      int layer) override;
    void onStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                       int layer) override;
    void onStateMove(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                     int layer) override;
    void onStateIK(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                   int layer) override;
    void onStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                     int layer) override;
};

}  // namespace game
