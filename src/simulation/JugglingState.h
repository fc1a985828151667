#pragma once

#include <glm/glm.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Ref.h"

namespace game {

class Juggler;

// Attached to the juggling states of the character's controller: pulls the hands and
// elbows to the hand objects that the hand state machines move, turns the head towards
// the props and keeps the feet planted during a pirouette.
class JugglingState : public engine::StateMachineBehaviour {
  public:
    engine::Ref<Juggler> juggler;
    engine::Ref<engine::Node> jugglerTransform;
    engine::Ref<engine::Node> leftHand, rightHand;
    glm::vec3 spinLeftFootPosition{0.0f};
    engine::Ref<engine::Node> spinRightFoot;
    engine::Ref<engine::Node> rightElbow, leftElbow;
    engine::Ref<engine::Node> refTrf;
    glm::vec3 refPos{0.0f};
    float ikWeights = 1.0f;      // 0..1
    float ikWeightsHead = 0.0f;  // 0..1
    float ikWeightSpeed = 4.0f;  // per second
    float rightWeight = 1.0f, leftWeight = 1.0f;
    int CLAP = 0, IN_AIR = 0, FALL_BWD = 0;
    float balanceLookHeight = 3.0f;  // metres
    float lookHeight = 1.6f;         // metres above the character's base
    float lookSpeed = 4.0f;          // metres per second
    float lookSide = 0.0f;           // metres sideways: the head turns after the highest prop
    glm::vec3 lookAtPosition{0.0f};

  private:
    bool weightsRising_ = true;  // ikWeights was below 1 in the previous IK pass

    void onStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                      int layer) override;
    void onStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                       int layer) override;
    void onStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                     int layer) override;
    void onStateIK(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                   int layer) override;
};

}  // namespace game
