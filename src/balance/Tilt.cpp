#include "balance/Tilt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "balance/Calibration.h"
#include "engine/input/Input.h"

namespace game {
namespace {

float stronger(float a, float b) {
    return std::abs(b) > std::abs(a) ? b : a;
}

}  // namespace

float Tilt::reading(const engine::Input& input) {
    float r = 0.0f;
    if (input.accelerometerSupported()) r = Calibration::read(input);
    if (input.gamepadConnected()) r = stronger(r, input.gamepadStick().x);
    return r;
}

float Tilt::ball(const engine::Input& input) {
    float keys = 0.0f;
    if (input.key(engine::Key::I)) {
        keys = -0.5f;
    } else if (input.key(engine::Key::W)) {
        keys = 0.5f;
    }
    return stronger(keys, -std::sin(reading(input)));
}

float Tilt::club(const engine::Input& input, float factor) {
    constexpr float PI = std::numbers::pi_v<float>;
    float keys = 0.0f;
    if (input.key(engine::Key::I)) {
        keys = factor * PI;
    } else if (input.key(engine::Key::W)) {
        keys = -factor * PI;
    }
    // A reading past one g (a shake, or a rest value stored askew) leans as far as a
    // phone on its side.
    return stronger(keys, -std::asin(std::clamp(reading(input), -1.0f, 1.0f)));
}

}  // namespace game
