/*
 * Closed-form free-fall arithmetic, plus a signed angle, a frame-paced approach, time scaling and
 * random numbers. The flight functions share one gravity constant and ignore drag. lerpTo and
 * setTimeScale work on the active scene's clock, so without a scene the first returns current
 * unchanged and the second does nothing.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "simulation/Util.h"

namespace game {
namespace {

// Gravity's y component, m/s²; negative in every sane world.
float gravityY() {
    return -9.81f;
}

float g() {
    return -gravityY();
}

}  // namespace

float Util::getTimeToHeight(float velocity) {
    return std::fabs(velocity / gravityY());
}

float Util::getTimeToImpact(float height) {
    // Solves height = g·t²/2 for t, so height must not be negative; 4.905 m gives 1 s.
    return std::sqrt(-2.0f * height / gravityY());
}

float Util::getTimeToImpact(float currentHeight, float endHeight, float velocity) {
    const float t0 = getTimeToHeight(velocity);
    // Takes velocity as a downward speed whatever its sign: t0 is the time already fallen from a
    // virtual apex. At 9.81 m/s and 14.715 m above the end, the whole fall is 19.62 m or 2 s,
    // which leaves 1 s.
    return getTimeToImpact(getHeight(t0) + currentHeight - endHeight) - t0;
}

float Util::getVelocityAtTime(float t) {
    return g() * t;
}

float Util::getHeight(float time) {
    return 0.5f * g() * time * time;
}

float Util::getAirTime(float startY, float endY, float height) {
    const float tUp = getTimeToImpact(height - startY);
    if (endY < height) return tUp + getTimeToImpact(height - endY);
    return 2.0f * tUp;
}

int Util::getRotations(float h) {
    // The cast truncates, so the added quarter puts each step at .75: 1.75 gives 2, 1.7 gives 1.
    const int n = static_cast<int>(h + 0.25f);
    return std::clamp(n, 1, 4);
}

float Util::getAngle(const glm::vec3& u, const glm::vec3& v, const glm::vec3& n) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN.
    const float dot = std::clamp(glm::dot(glm::normalize(u), glm::normalize(v)), -1.0f, 1.0f);
    float angle = std::acos(dot) * 180.0f / std::numbers::pi_v<float>;
    if (glm::dot(n, glm::cross(u, v)) < 0.0f) angle = -angle;
    return angle;
}

float Util::lerpTo(float current, float target, float speed) {
    engine::Scene* scene = engine::Scene::active();
    const float dt = scene ? scene->time().deltaTime() : 0.0f;
    if (current < target) return std::min(current + dt * speed, target);
    if (current > target) return std::max(current - dt * speed, target);
    return current;
}

void Util::setTimeScale(float timeScale) {
    engine::Scene* scene = engine::Scene::active();
    if (!scene) return;
    scene->time().setTimeScale(timeScale);
    scene->time().setFixedDeltaTime(0.02f * timeScale);
}

int Util::getRandomInt() {
    return engine::Random::nextInt();
}

float Util::getRandomFloat() {
    // A double just below 1 rounds up to 1.0f when narrowed; keep the promise of [0, 1).
    const float f = static_cast<float>(engine::Random::nextDouble());
    return f < 1.0f ? f : std::nextafter(1.0f, 0.0f);
}

}  // namespace game
