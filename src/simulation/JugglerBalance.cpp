// The juggler on the ball: its fall, the body riding the ball's roll and the feet on it.
#include <algorithm>
#include <cmath>

#include "balance/BalancingObject.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "simulation/Util.h"

namespace game {
namespace {

// Seconds after a fall before the ball rolls home: the character is down by then.
constexpr double BALL_HOME_DELAY = 1.5;

}  // namespace

// Clearing isStanding makes updateBalance fade the feet IK out from its next call on, and
// onAnimatorIK stops setting the feet goals at once.
void Juggler::onFall() {
    isStanding = false;
    if (audioSource) {
        audioSource->setPitch(time().timeScale());
        if (ohSound) audioSource->playOneShot(ohSound, 0.5f);
    }
    // The lowest bit of the random integer picks one of the two fall animations: an odd value
    // falls backwards, an even one forwards.
    const bool backwards = (Util::getRandomInt() & 1) != 0;
    setBool(backwards ? hashes().FALL_BWD : hashes().FALL_FWD, true);
    if (animator) animator->setApplyRootMotion(false);
    engine::Ref<Juggler> self(this);
    // The callback holds a Ref instead of a bare this, and checks it before use because the
    // juggler may be gone when the delay has passed.
    scene().scheduler().invoke(*this, BALL_HOME_DELAY, [self] {
        if (self) self->ballHome();
    });
    if (GameManager* gm = GameManager::getInstance()) gm->onGameOver();
}

void Juggler::ballHome() {
    // The state can change during the delay, so the ball rolls home only if the juggler is still
    // balancing and still counts as fallen.
    if (!isBalancing || !balancingObject || !hasFallen()) return;
    balancingObject->initializeBallLerp();
    // From here updateBalance advances the ball through its ball->lerp() call until that reports
    // true.
    ballReturning_ = true;
}

void Juggler::resetBallPosition(bool kinematic) {
    if (balancingObject) balancingObject->resetPosition(kinematic);
    ikWeightsFeet = 1.0f;
}

// Starts the blend that updateBalance carries out. The hands' current world poses are stored as
// the starting points and the blend position goes back to 0, so the hands leave from where they
// are without a jump.
void Juggler::stopBalancing() {
    lerpBall = true;
    if (balancingObject) balancingObject->initializeBallLerp();
    for (JuggleHand* hand : {rightHand.get(), leftHand.get()})
        if (hand) hand->setState(JuggleHand::State::LERP);
    if (rightHand) {
        rightStartPosition = rightHand->node().position();
        rightStartRotation = rightHand->node().rotation();
    }
    if (leftHand) {
        leftStartPosition = leftHand->node().position();
        leftStartRotation = leftHand->node().rotation();
    }
    handLerpPosition = 0.0f;
}

// Advances the ball and hand blends first, then the feet weight, and places the body and feet
// last, so that they use the ball position reached in this call.
void Juggler::updateBalance() {
    BalancingObject* ball = balancingObject.get();
    if (!ball || !ballTransform) return;
    const float dt = time().deltaTime();
    if (lerpBall) {
        // At 10 per second the hands arrive after 0.1 s: with dt = 0.02 they take five steps of
        // 0.2. If the ball needs longer, the clamp holds them at their end poses meanwhile.
        handLerpPosition = std::clamp(handLerpPosition + 10.0f * dt, 0.0f, 1.0f);
        if (rightHand)
            rightHand->node().setPositionAndRotation(
                glm::mix(rightStartPosition, rightPosition, handLerpPosition),
                glm::slerp(rightStartRotation, rightRotation, handLerpPosition));
        if (leftHand)
            leftHand->node().setPositionAndRotation(
                glm::mix(leftStartPosition, leftPosition, handLerpPosition),
                glm::slerp(leftStartRotation, leftRotation, handLerpPosition));
        if (ball->lerp()) lerpBall = false;
    } else if (ballReturning_ && ball->lerp()) {
        ballReturning_ = false;
    }
    float direction = isStanding ? 1.0f : -1.0f;
    // In these two animations the feet have to leave the ball although isStanding is still set, so
    // their weight falls instead of rising.
    if (isStanding && hasFallen() && (inState(0, "Win") || inState(0, "Jump"))) direction = -1.0f;
    ikWeightsFeet = std::clamp(ikWeightsFeet + direction * ikWeightSpeed * dt, 0.0f, 1.0f);
    // The crouch follows the feet weight: the body sinks by the full balanceCrouch at weight 1 and
    // returns to its own height at 0.
    if (balanceBody) balanceBody->setLocalPosition({0.0f, -balanceCrouch * ikWeightsFeet, 0.0f});
    const float bx = ballTransform->localPosition().x;
    if (lerpBall || isJuggling()) placeOnBall(bx);
    balanceFeet(bx);
}

// The body shifts and leans against the ball's roll. Both are measured in the ball's home
// frame, which faces the audience as the character does: its x is the character's right.
void Juggler::placeOnBall(float bx) {
    const engine::Node* frame = ballTransform->parent();
    // With the ball at x = 0.2 the body moves to x = -0.05 and the lean angle below is -35 * 0.2 =
    // -7.
    const glm::vec3 local(-bx / 4.0f, BALL_HEIGHT, 0.0f);
    const glm::vec3 position = frame ? frame->transformPoint(local) : local;
    const glm::vec3 forward = frame ? frame->forward() : glm::vec3(0.0f, 0.0f, 1.0f);
    node().setPosition(position);
    // The lean is applied on top of a rotation that does not depend on the node's current one, so
    // it does not build up from call to call.
    node().setRotation(engine::angleAxis(-35.0f * bx, forward) * uprightRotation());
}

glm::quat Juggler::uprightRotation() const {
    const engine::Node* parent = node().parent();
    return (parent ? parent->rotation() : glm::quat(1, 0, 0, 0)) * startRotation;
}

// Blends each foot from its rest pose to its balance pose, one foot for each side. At bx = 0.1 the
// left foot is at (0.1 - 0.05) * 7.5 = 0.375 and the right one is clamped to 0. Between -0.05 and
// 0.05 both feet rest, and a foot is fully over at about 0.183.
void Juggler::balanceFeet(float bx) {
    auto target = [](const engine::Node* from, const engine::Node* to, float t, glm::vec3& position,
                     glm::quat& rotation) {
        // Without both nodes the foot keeps the goal it had before.
        if (!from || !to) return;
        t = std::clamp(t, 0.0f, 1.0f);
        position = glm::mix(from->position(), to->position(), t);
        rotation = glm::slerp(from->rotation(), to->rotation(), t);
    };
    target(rightFoot.get(), rightFootBalance.get(), (-0.05f - bx) * 7.5f, balancePositionRight,
           balanceRotationRight);
    target(leftFoot.get(), leftFootBalance.get(), (bx - 0.05f) * 7.5f, balancePositionLeft,
           balanceRotationLeft);
}

void Juggler::setFeetGoals(engine::Animator& a, float weight) const {
    using Goal = engine::AvatarIKGoal;
    a.setIKPosition(Goal::RightFoot, balancePositionRight);
    a.setIKRotation(Goal::RightFoot, balanceRotationRight);
    a.setIKPosition(Goal::LeftFoot, balancePositionLeft);
    a.setIKRotation(Goal::LeftFoot, balanceRotationLeft);
    for (Goal g : {Goal::RightFoot, Goal::LeftFoot}) {
        a.setIKPositionWeight(g, weight);
        a.setIKRotationWeight(g, weight);
    }
}

void Juggler::onAnimatorIK(int /*layerIndex*/) {
    if (!isBalancing || !animator) return;
    if (isStanding) {
        engine::Animator& a = *animator;
        setFeetGoals(a, ikWeightsFeet);
        // The knees bend forward, towards the audience.
        using Hint = engine::AvatarIKHint;
        // Taken from the upright rotation, so the offset of the knee hints does not tilt with the
        // body's lean.
        const glm::vec3 ahead = uprightRotation() * glm::vec3(0.0f, 0.0f, -0.5f);
        auto knee = [&](Hint hint, engine::HumanBodyBones bone) {
            if (const engine::Node* k = a.getBoneTransform(bone)) {
                a.setIKHintPosition(hint, k->position() + ahead);
                a.setIKHintPositionWeight(hint, ikWeightsFeet);
            }
        };
        knee(Hint::RightKnee, engine::HumanBodyBones::RightLowerLeg);
        knee(Hint::LeftKnee, engine::HumanBodyBones::LeftLowerLeg);
    } else if (inState(0, "Idle") && !hasFallen()) {
        // Standing begins once layer 0 plays Idle without a fall. The goals are set from the next
        // IK pass on, with the weight that updateBalance raises.
        isStanding = true;
    }
}

}  // namespace game
