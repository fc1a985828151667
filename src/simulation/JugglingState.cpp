/*
 * Blends the character's arms, head and feet between the playing animation and the positions that
 * juggling needs. Entering the state looks up the nodes and takes the starting positions, each
 * update moves the weights and the look target by a limited step, and the IK pass hands the
 * results to the animator. Update and IK share ikWeights, the wish for the arms as a whole, while
 * rightWeight and leftWeight are what each arm really gets. Both passes do nothing without a
 * juggler.
 */
#include "simulation/JugglingState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/GameManager.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "simulation/Util.h"

namespace game {
namespace {

float frameTime(const engine::Animator& animator) {
    return animator.time().deltaTime();
}

// A missing hand counts as idle, so its weight simply follows the overall one.
bool busy(const JuggleHand* hand) {
    if (!hand) return false;
    using S = JuggleHand::State;
    return hand->state == S::THROWING_LOW || hand->state == S::THROWING ||
           hand->state == S::BALANCING_1 || hand->state == S::BALANCING_2;
}

}  // namespace

void JugglingState::onStateEnter(engine::Animator& animator,
                                 const engine::AnimatorStateInfo& /*info*/, int /*layer*/) {
    // The head starts from no influence on each entry and turns in gradually, whereas ikWeights
    // carries on from its last value.
    ikWeightsHead = 0.0f;
    juggler = GameManager::getJuggler();
    if (Juggler* j = juggler.get()) {
        jugglerTransform = &j->node();
        if (j->leftHand) leftHand = &j->leftHand->node();
        if (j->rightHand) rightHand = &j->rightHand->node();
        rightElbow = j->rightElbow;
        leftElbow = j->leftElbow;
        spinRightFoot = j->spinRightFoot;
    }
    refTrf = GameManager::referenceTransform;
    // Sampled once per entry: later movement of the reference changes the look target's axes but
    // not its origin.
    if (refTrf) refPos = refTrf->position();
    // Where the left foot stands on entry is where it is pinned during a pirouette.
    if (engine::Node* foot = animator.getBoneTransform(engine::HumanBodyBones::LeftFoot))
        spinLeftFootPosition = foot->position();
    CLAP = engine::Animator::stringToHash("Clap");
    IN_AIR = engine::Animator::stringToHash("InAir");
    FALL_BWD = engine::Animator::stringToHash("FallBwd");
    rightWeight = leftWeight = ikWeights;
}

void JugglingState::onStateUpdate(engine::Animator& animator,
                                  const engine::AnimatorStateInfo& /*info*/, int /*layer*/) {
    Juggler* j = juggler.get();
    if (!j) return;
    const float dt = frameTime(animator);
    // The head follows the props while a club is balanced, or while InAir is set without FallBwd.
    // Otherwise its weight fades out.
    float direction = -1.0f;
    if (j->lookAtClub()) {
        direction = 1.0f;
    } else if (animator.getBool(IN_AIR)) {
        direction = animator.getBool(FALL_BWD) ? -1.0f : 1.0f;
    }
    // At 4 per second the full range takes a quarter of a second.
    ikWeightsHead = std::clamp(ikWeightsHead + direction * ikWeightSpeed * dt, 0.0f, 1.0f);

    if (animator.isInState(3, "Clap")) {
        // The arms follow the clap animation.
        ikWeights = 0.0f;
        // Leaves before the look target is updated, so it resumes from its old value. After the
        // clap the arms' weight climbs back from 0.
        return;
    }
    // During a transition on the base layer the arms are handed back to the animation: 0.1 s takes
    // the weight from 1 to 0.6.
    const float sign = animator.isInTransition(0) ? -1.0f : 1.0f;
    ikWeights = std::clamp(ikWeights + sign * ikWeightSpeed * dt, 0.0f, 1.0f);

    // A balanced club takes precedence over a pirouette, which takes precedence over the props. A
    // lookUpInPirouette of 0 or less keeps the height of the props.
    float target = j->getLookAtHeight();
    if (j->lookAtClub()) {
        target = balanceLookHeight;
    } else if (j->inPirouette() && j->lookUpInPirouette > 0.0f) {
        target = j->lookUpInPirouette;
    }
    // The limited speed avoids a jerk of the head: going from 1.6 to 3.0 at 4 per second takes
    // 0.35 s.
    lookHeight = Util::lerpTo(lookHeight, target, lookSpeed);
    // The head also turns a little after the highest prop as it crosses from hand to hand;
    // a balanced club or a pirouette keeps it to the middle.
    const bool ahead = j->lookAtClub() || j->inPirouette();
    lookSide = Util::lerpTo(lookSide, ahead ? 0.0f : j->getLookAtSide(), lookSpeed * 0.5f);
}

void JugglingState::onStateExit(engine::Animator& animator,
                                const engine::AnimatorStateInfo& /*info*/, int /*layer*/) {
    // Left set, the flag could raise the head's weight as soon as the state is entered again.
    animator.setBool(IN_AIR, false);
}

void JugglingState::onStateIK(engine::Animator& animator, const engine::AnimatorStateInfo& /*info*/,
                              int /*layer*/) {
    Juggler* j = juggler.get();
    if (!j) return;
    using Goal = engine::AvatarIKGoal;
    using Hint = engine::AvatarIKHint;
    // Adjusted while the overall weight rises and once more in the frame it arrives, so
    // that the arms end at full weight rather than at the last step below it.
    const bool rising = ikWeights < 1.0f || weightsRising_;
    // Must come after rising has read the previous value, or the frame in which the weight reaches
    // 1 would be skipped.
    weightsRising_ = ikWeights < 1.0f;
    if (rising) {
        // A hand that throws takes full weight at once; the others rise with the rest.
        auto adjust = [&](float& weight, const JuggleHand* hand) {
            // This also runs while the overall weight falls. At an overall 0.4 a throwing hand
            // holds 1, and drops to the overall weight once its throw is over.
            if (weight != ikWeights) weight = busy(hand) ? 1.0f : ikWeights;
        };
        adjust(rightWeight, j->rightHand.get());
        adjust(leftWeight, j->leftHand.get());
    }
    const glm::vec3 up = refTrf ? refTrf->up() : glm::vec3(0.0f, 1.0f, 0.0f);
    auto handGoal = [&](Goal goal, const engine::Ref<engine::Node>& hand, float weight) {
        if (!hand) return;
        animator.setIKPosition(goal,
                               hand->position() + up * j->followThrough(goal == Goal::LeftHand));
        animator.setIKRotation(goal, hand->rotation());
        animator.setIKPositionWeight(goal, weight);
        animator.setIKRotationWeight(goal, weight);
    };
    handGoal(Goal::RightHand, rightHand, rightWeight);
    handGoal(Goal::LeftHand, leftHand, leftWeight);
    // Each elbow shares its hand's weight, so the arm blends as one.
    if (rightElbow) {
        animator.setIKHintPosition(Hint::RightElbow, rightElbow->position());
        animator.setIKHintPositionWeight(Hint::RightElbow, rightWeight);
    }
    if (leftElbow) {
        animator.setIKHintPosition(Hint::LeftElbow, leftElbow->position());
        animator.setIKHintPositionWeight(Hint::LeftElbow, leftWeight);
    }
    // The right foot's weight is 0 at either end of the spin and 1 halfway; at a spinLerpPosition
    // of 0.25 it is 0.5. The foot thus eases to its target and back, while the left stays fully
    // pinned.
    if (j->inPirouette()) {
        animator.setIKPosition(Goal::LeftFoot, spinLeftFootPosition);
        animator.setIKPositionWeight(Goal::LeftFoot, 1.0f);
        if (spinRightFoot) {
            animator.setIKPosition(Goal::RightFoot, spinRightFoot->position());
            animator.setIKPositionWeight(Goal::RightFoot,
                                         1.0f - 2.0f * std::fabs(0.5f - j->spinLerpPosition));
        }
    }
    if (refTrf) {
        const float base = jugglerTransform ? jugglerTransform->position().y : 0.0f;
        // The target lies two units against the reference's forward axis, at lookHeight above the
        // character's base and shifted by lookSide.
        lookAtPosition = refPos + refTrf->up() * (lookHeight + base) + refTrf->right() * lookSide -
                         refTrf->forward() * 2.0f;
        animator.setLookAtPosition(lookAtPosition);
        animator.setLookAtWeight(ikWeightsHead);
    }
}

}  // namespace game
