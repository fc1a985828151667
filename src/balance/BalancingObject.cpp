#include "balance/BalancingObject.h"

#include <algorithm>
#include <cmath>

#include "balance/Tilt.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/GameManager.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"

namespace game {

void BalancingObject::subscribeFall(const void* owner, std::function<void()> callback) {
    unsubscribeFall(owner);
    onFallCallback_.emplace_back(owner, std::move(callback));
}

void BalancingObject::unsubscribeFall(const void* owner) {
    std::erase_if(onFallCallback_, [owner](const auto& entry) { return entry.first == owner; });
}

void BalancingObject::awake() {
    startPos = node().localPosition();
    ballTransform = &node();
    if (!rb) rb = node().getComponent<engine::RigidBody>();
    if (!sphereCollider) sphereCollider = node().getComponent<engine::SphereCollider>();
}

void BalancingObject::onEnable() {
    juggler = GameManager::getJuggler();
    resetPosition(true);
}

void BalancingObject::onDisable() {
    if (destroyed() || node().destroyed()) return;
    resetPosition(true);
}

void BalancingObject::resetPosition(bool kinematic) {
    if (rb) {
        rb->setVelocity(glm::vec3(0.0f));
        rb->setAngularVelocity(glm::vec3(0.0f));
        rb->setKinematic(kinematic);
    }
    node().setLocalPosition(startPos);
    node().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ballLerpPosition = 1.0f;
}

void BalancingObject::initializeBallLerp() {
    if (rb) rb->setKinematic(true);
    ballCurrentPos = node().localPosition();
    ballCurrentRot = node().localRotation();
    ballLerpPosition = 0.0f;
}

bool BalancingObject::lerp() {
    ballLerpPosition = std::clamp(ballLerpPosition + 3.0f * time().deltaTime(), 0.0f, 1.0f);
    node().setLocalPosition(glm::mix(ballCurrentPos, startPos, ballLerpPosition));
    node().setLocalRotation(
        glm::slerp(ballCurrentRot, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), ballLerpPosition));
    return ballLerpPosition >= 1.0f;
}

float BalancingObject::leanAngle() const {
    const float c = glm::dot(glm::normalize(node().up()), glm::vec3(0.0f, 1.0f, 0.0f));
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

float BalancingObject::inputTilt() const {
    return Tilt::ball(input());
}

void BalancingObject::fixedUpdate() {
    const Juggler* j = juggler.get();
    if (!rb || rb->isKinematic() || !j || !j->isJuggling()) return;
    if (sphereCollider) sphereCollider->setEnabled(true);
    keepInStagePlane();
    rb->addRelativeTorque(glm::vec3(0.0f, 0.0f, -TORQUE * inputTilt()), engine::ForceMode::Force);
    carryHeldProps(*j);
    if (leanAngle() > FALL_ANGLE) fall();
}

glm::vec3 BalancingObject::rollAxis() const {
    const engine::Node* frame = node().parent();
    return frame ? frame->forward() : glm::vec3(0.0f, 0.0f, 1.0f);
}

void BalancingObject::keepInStagePlane() {
    // The tilt steers sideways only, so the ball rolls sideways only: it runs in the
    // stage's plane as if in a shallow groove, turning about the axis towards the audience.
    const glm::vec3 axis = rollAxis();
    const glm::vec3 w = rb->angularVelocity();
    rb->setAngularVelocity(axis * glm::dot(w, axis));
    const glm::vec3 v = rb->velocity();
    rb->setVelocity(v - axis * glm::dot(v, axis));
    // What a step let through: only the twist about the roll axis stays, and the ball
    // stays on its line across the stage.
    const glm::quat q = node().localRotation();
    const float len = std::sqrt(q.w * q.w + q.z * q.z);
    if (len > 1e-6f) node().setLocalRotation(glm::quat(q.w / len, 0.0f, 0.0f, q.z / len));
    glm::vec3 p = node().localPosition();
    if (p.z != startPos.z) {
        p.z = startPos.z;
        node().setLocalPosition(p);
    }
}

void BalancingObject::carryHeldProps(const Juggler& j) {
    // The character stands on the ball, so what its hands hold weighs on the ball where the
    // hands are: a hand with two props pulls its side down.
    const glm::vec3 g = engine::PhysicsWorld::of(scene()).gravity();
    const glm::vec3 centre = rb->worldCenterOfMass();
    for (int i = 0; i < Juggler::numberOfObjects; ++i) {
        const JugglerObject* jo = j.getObject(i);
        if (!jo || !jo->rb || !jo->isKinematic()) continue;
        const glm::vec3 weight = jo->rb->mass() * g;
        rb->addForce(weight, engine::ForceMode::Force);
        const glm::vec3 torque = glm::cross(jo->node().position() - centre, weight);
        rb->addTorque(rollAxis() * glm::dot(torque, rollAxis()), engine::ForceMode::Force);
    }
}

void BalancingObject::fall() {
    // The ball shoots out from under the character, away from where it leans.
    // Right and x as the ball's home frame sees them.
    const engine::Node* frame = node().parent();
    const glm::vec3 right = frame ? frame->right() : glm::vec3(1.0f, 0.0f, 0.0f);
    rb->addForce(node().localPosition().x > 0.0f ? 2.0f * right : -2.0f * right,
                 engine::ForceMode::VelocityChange);
    const auto listeners = onFallCallback_;  // a listener may leave while we call
    for (const auto& [owner, callback] : listeners)
        if (callback) callback();
}

}  // namespace game
