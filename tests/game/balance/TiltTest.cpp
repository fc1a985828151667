#include <cmath>
#include <numbers>
#include <optional>

#include <gtest/gtest.h>

#include "balance/Calibration.h"
#include "balance/Tilt.h"
#include "engine/input/Input.h"

namespace game {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Every source of tilt at once; the strongest wins, on the ball and on a club alike.
TEST(Tilt, TheStrongestSourceWins) {
    struct Case {
        const char* what;
        bool w, i;
        std::optional<float> accelerometer;  // sideways reading, when the device has one
        std::optional<float> stick;          // left stick x, when a controller is plugged in
        float ball;                          // expected input a
    };
    const Case cases[] = {
        {"nothing", false, false, {}, {}, 0.0f},
        {"W", true, false, {}, {}, 0.5f},
        {"I", false, true, {}, {}, -0.5f},
        {"W and I: I wins", true, true, {}, {}, -0.5f},
        {"a phone tilted right", false, false, 0.3f, {}, -std::sin(0.3f)},
        {"a phone at rest does not drown a key", true, false, 0.01f, {}, 0.5f},
        {"a phone tilted past the key wins", true, false, -0.8f, {}, -std::sin(-0.8f)},
        {"the stick", false, false, {}, -0.4f, -std::sin(-0.4f)},
        {"the stick over a phone at rest", false, false, 0.05f, 0.6f, -std::sin(0.6f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Calibration::reset();
        engine::Input in;
        in.setCapabilities(false, false, c.accelerometer.has_value());
        if (c.accelerometer) in.setAcceleration({*c.accelerometer, -0.9f, 0.0f});
        in.setGamepadConnected(c.stick.has_value());
        if (c.stick) in.setGamepadStick({*c.stick, 0.0f});
        if (c.w) in.pressKey(engine::Key::W);
        if (c.i) in.pressKey(engine::Key::I);
        EXPECT_NEAR(Tilt::ball(in), c.ball, 1e-5f);
        // The club reads the same sources: keys as factor * pi, readings as -asin.
        const float factor = 0.1f;
        const float keys = c.i ? factor * PI : c.w ? -factor * PI : 0.0f;
        const float reading = Tilt::reading(in);
        const float expected =
            std::abs(std::asin(reading)) > std::abs(keys) ? -std::asin(reading) : keys;
        EXPECT_NEAR(Tilt::club(in, factor), expected, 1e-5f);
    }
    Calibration::reset();
}

// The rest value the player stored is the new neutral: the same reading steers nothing.
TEST(Tilt, TheStoredRestShiftsNeutral) {
    Calibration::reset();
    engine::Input in;
    in.setCapabilities(false, false, true);
    in.setAcceleration({0.25f, -0.95f, 0.0f});
    EXPECT_NEAR(Tilt::ball(in), -std::sin(0.25f), 1e-5f);
    for (int i = 0; i < 10; ++i) Calibration::readAverage(in);
    Calibration::store();
    EXPECT_NEAR(Calibration::getValue(), 0.25f, 1e-6f);
    EXPECT_NEAR(Tilt::ball(in), 0.0f, 1e-6f);
    in.setAcceleration({0.35f, -0.9f, 0.0f});
    EXPECT_NEAR(Tilt::ball(in), -std::sin(0.1f), 1e-5f);
    Calibration::reset();
}

}  // namespace
}  // namespace game
