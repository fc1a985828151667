#include "balance/Tilt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "balance/Calibration.h"
#include "engine/input/Input.h"
#include "input/ActInput.h"

namespace game {
namespace {

float stronger(float a, float b) {
    return std::abs(b) > std::abs(a) ? b : a;
}

// The player's tilt, or the act's that is being played again.
TiltSample source(const engine::Input& input) {
    if (const ActInput* act = ActInput::current()) return act->tilt(input);
    return Tilt::sample(input);
}

}  // namespace

float Tilt::reading(const engine::Input& input) {
    float r = 0.0f;
    if (input.accelerometerSupported()) r = Calibration::read(input);
    if (input.gamepadConnected()) r = stronger(r, input.gamepadStick().x);
    return r;
}

TiltSample Tilt::sample(const engine::Input& input) {
    return TiltSample{input.key(engine::Key::W), input.key(engine::Key::I), reading(input)};
}

float Tilt::ball(const engine::Input& input) {
    return ball(source(input));
}

float Tilt::club(const engine::Input& input, float factor) {
    return club(source(input), factor);
}

float Tilt::ball(const TiltSample& tilt) {
    float keys = 0.0f;
    if (tilt.i) {
        keys = -0.5f;
    } else if (tilt.w) {
        keys = 0.5f;
    }
    return stronger(keys, -std::sin(tilt.reading));
}

float Tilt::club(const TiltSample& tilt, float factor) {
    constexpr float PI = std::numbers::pi_v<float>;
    float keys = 0.0f;
    if (tilt.i) {
        keys = factor * PI;
    } else if (tilt.w) {
        keys = -factor * PI;
    }
    // A reading past one g (a shake, or a rest value stored askew) leans as far as a
    // phone on its side.
    return stronger(keys, -std::asin(std::clamp(tilt.reading, -1.0f, 1.0f)));
}

}  // namespace game
