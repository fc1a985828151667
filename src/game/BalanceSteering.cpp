#include "game/BalanceSteering.h"

#include <cmath>

#include "balance/BalancingObject.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/math/Euler.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

// How far ahead the steering looks (seconds of lean rate), how much the body's lean (35
// degrees per metre the ball has rolled from the mark) counts, and a dead band against
// chatter, in degrees. The body's lean is held against the ball's: counted with it, the
// steering let a push roll the ball 19 cm out, beyond where the feet can follow its
// surface; held against it, pushes at any moment of a cascade stay within about 15 cm.
constexpr float LOOK_AHEAD = 0.5f;
constexpr float BODY_WEIGHT = -0.6f;
constexpr float DEAD_BAND = 0.05f;

}  // namespace

BalanceSteering::BalanceSteering(engine::Scene& scene, Juggler& juggler)
    : scene_(scene), juggler_(juggler) {}

float BalanceSteering::ballLean() const {
    const BalancingObject* ball = juggler_.balancingObject.get();
    if (!ball) return 0.0f;
    const engine::Node& n = ball->node();
    const engine::Node* frame = n.parent();
    const glm::vec3 axis = frame ? frame->forward() : glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 ballUp = glm::normalize(n.up());
    return glm::degrees(std::atan2(glm::dot(glm::cross(up, ballUp), axis), glm::dot(up, ballUp)));
}

void BalanceSteering::press(bool w, bool i) {
    engine::Input& in = scene_.input();
    w ? in.pressKey(engine::Key::W) : in.releaseKey(engine::Key::W);
    i ? in.pressKey(engine::Key::I) : in.releaseKey(engine::Key::I);
    pressing_ = w || i;
}

void BalanceSteering::beforeFrame() {
    const bool onBall = juggler_.hasBall() && juggler_.isJuggling() && juggler_.isStanding;
    if (!onBall) {
        if (pressing_) press(false, false);
        lastLean_ = ballLean();
        return;
    }
    const float lean = ballLean();
    const float dt = scene_.time().deltaTime();
    const float rate = dt > 0.0f ? (lean - lastLean_) / dt : 0.0f;
    lastLean_ = lean;
    const float bodyLean = engine::toSignedEuler(juggler_.node().localRotation()).z;
    const float u = lean + LOOK_AHEAD * rate + BODY_WEIGHT * bodyLean;
    press(u > DEAD_BAND, u < -DEAD_BAND);
}

}  // namespace game
