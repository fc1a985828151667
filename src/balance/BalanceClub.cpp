#include "balance/BalanceClub.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "balance/Tilt.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/math/Euler.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameManager.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"

namespace game {

namespace {
constexpr float PI = std::numbers::pi_v<float>;
constexpr float RAD_TO_DEG = 57.29578f;
}  // namespace

engine::Node& BalanceClub::pivot() const {
    return balanceTransform ? *balanceTransform : node();
}

float BalanceClub::getAngle() const {
    return engine::toSignedEuler(pivot().localRotation()).z;
}

float BalanceClub::inputAngle() const {
    const Juggler* j = juggler.get();
    const bool demonstrating =
        patternDriven || (j && j->gameState == GameManager::GameState::SHOW_PATTERNS);
    if (demonstrating && constForce != 0.0f) return constForce * factor;
    return Tilt::club(input(), factor);
}

void BalanceClub::onEnable() {
    angularVelocity = 0.0f;
    pivot().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void BalanceClub::update() {
    const float dt = time().deltaTime();
    const float q = inputAngle();
    const float s = std::sin((getAngle() + 180.0f) * PI / 180.0f);
    const float g = glm::length(engine::PhysicsWorld::of(scene()).gravity());
    // The lean pulls the club further over; the tilt pushes it back.
    angularVelocity -= (std::sin(q) * g + s * g * 0.25f) * dt;
    engine::Node& n = pivot();
    n.setLocalRotation(n.localRotation() *
                       engine::angleAxis(angularVelocity * RAD_TO_DEG * dt, {0.0f, 0.0f, 1.0f}));
    const float lean = glm::degrees(
        std::acos(std::clamp(glm::dot(glm::normalize(n.up()), glm::vec3(0, 1, 0)), -1.0f, 1.0f)));
    if (lean > dropAngle) setEnabled(false);
}

JugglerObject* BalanceClub::mountedProp() const {
    return pivot().getComponentInChildren<JugglerObject>(true);
}

void BalanceClub::onDisable() {
    // A club going down with the scene stays where it is.
    if (destroyed() || node().destroyed()) return;
    JugglerObject* jo = mountedProp();
    if (jo && !jo->node().destroyed()) tipOff(*jo);
}

void BalanceClub::tipOff(JugglerObject& jo) {
    const glm::vec3 right{1.0f, 0.0f, 0.0f}, forward{0.0f, 0.0f, 1.0f}, up{0.0f, 1.0f, 0.0f};
    const glm::vec3 left = -right, back = -forward;
    // Leaning one way it is tossed towards the character's right hand, the other way its
    // left. The hands catch in the plane they hold the props in, so the toss goes up and
    // across rather than out towards the audience: a short arc into the catching hand.
    if (angularVelocity > 0.0f) {
        jo.release(1.25f * up + 0.75f * left, 3.0f * left + 2.0f * forward, false);
    } else {
        jo.release(1.25f * up + 0.75f * right, 3.0f * left + 2.0f * back, true);
    }
    jo.low = false;
    jo.height = jo.transform().position().y;
    if (Juggler* j = juggler.get()) {
        j->setLookAtClub(false);
        j->setInAir();
    }
}

}  // namespace game
