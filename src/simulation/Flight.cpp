/*
 * Works out flight times, speeds and heights from h = g·t²/2 and v = g·t, splitting a longer
 * flight at its apex.
 */
#include "simulation/Flight.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// Gravity's y component, m/s²: the physics world's standard gravity.
float gravityY() {
    return -9.81f;
}

float g() {
    return -gravityY();
}

}  // namespace

float Flight::getTimeToHeight(float velocity) {
    return std::fabs(velocity / gravityY());
}

float Flight::getTimeToImpact(float height) {
    return std::sqrt(-2.0f * height / gravityY());
}

float Flight::getTimeToImpact(float currentHeight, float endHeight, float velocity) {
    const float t0 = getTimeToHeight(velocity);
    // Treats a falling body as dropped from its apex t0 ago. At height 2, velocity -4.905 and end
    // 1, t0 is 0.5 and the whole fall 2.226 m takes 0.674 s, leaving 0.174 s. An end above the
    // apex gives NaN.
    return getTimeToImpact(getHeight(t0) + currentHeight - endHeight) - t0;
}

float Flight::getVelocityAtTime(float t) {
    return g() * t;
}

float Flight::getHeight(float time) {
    return 0.5f * g() * time * time;
}

float Flight::getAirTime(float startY, float endY, float height) {
    const float tUp = getTimeToImpact(height - startY);
    if (endY < height) return tUp + getTimeToImpact(height - endY);
    return 2.0f * tUp;
}

int Flight::getRotations(float h) {
    // The fraction must reach 0.75 to count up: 1.7 gives 1, 1.8 gives 2, and 0.5 is lifted to 1.
    const int n = static_cast<int>(h + 0.25f);
    return std::clamp(n, 1, 4);
}

}  // namespace game
