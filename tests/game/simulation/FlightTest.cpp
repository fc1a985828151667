/*
 * Checks the flight helpers for air time, impact time, launch speed, spin count and angles,
 * together with the time and random helpers. Most expected values come from free fall without
 * drag, and several helpers are checked against each other as inverses. The frame-based helpers
 * take no scene argument, so a scene has to exist before they are called.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "simulation/Util.h"

namespace game {
namespace {

constexpr float G = 9.81f;

TEST(UtilFlight, AirTimeCoversRiseAndFall) {
    // Rise and fall are timed separately: 2 m up from 1 to 3, then 1.8 m down to 1.2.
    EXPECT_NEAR(Util::getAirTime(1, 1.2f, 3), std::sqrt(2 * 2 / G) + std::sqrt(2 * 1.8f / G), 1e-5);
    // A catch point at or above the apex: the flight counts as coming back to its start.
    EXPECT_NEAR(Util::getAirTime(1, 3, 3), 2 * std::sqrt(2 * 2 / G), 1e-5);
    EXPECT_NEAR(Util::getAirTime(1, 4, 3), 2 * std::sqrt(2 * 2 / G), 1e-5);
}

TEST(UtilFlight, TimeToImpact) {
    EXPECT_FLOAT_EQ(Util::getTimeToImpact(0.0f), 0.0f);
    EXPECT_NEAR(Util::getTimeToImpact(1.0f), std::sqrt(2 / G), 1e-6);
    EXPECT_FLOAT_EQ(Util::getTimeToImpact(0.5f, 0.5f, 0.0f), 0.0f);
    // Falling from 2 to 1 with 3 m/s downwards already matches a drop from rest of 1 + 9 / (2g),
    // about 1.46 m, minus the time needed to reach 3 m/s. That leaves about 0.24 s.
    EXPECT_NEAR(Util::getTimeToImpact(2, 1, -3), std::sqrt(2 * (1 + 9 / (2 * G)) / G) - 3 / G,
                1e-5);
    // No real root below the floor of the fall.
    EXPECT_TRUE(std::isnan(Util::getTimeToImpact(-1.0f)));
}

TEST(UtilFlight, SpeedsAndHeightsAgree) {
    // The launch speed for a 2 m rise is sqrt(2 g h), and it rises back to 2 m.
    const float v = Util::getVelocityAtTime(Util::getTimeToImpact(2.0f));
    EXPECT_NEAR(v, std::sqrt(2 * G * 2), 1e-5);
    // The sign of the speed makes no difference to the time, so upward and downward values can
    // both be passed.
    EXPECT_NEAR(Util::getTimeToHeight(-v), Util::getTimeToImpact(2.0f), 1e-6);
    EXPECT_NEAR(Util::getHeight(Util::getTimeToHeight(v)), 2.0f, 1e-5);
}

TEST(UtilFlight, RotationsPerHeight) {
    const struct {
        float h;
        // The steps sit at three quarters of a metre and the result is held between 1 and 4. This
        // matches floor(h + 0.25) with limits: 1.74 gives 1, 1.75 gives 2, 10 is cut to 4 and -5
        // raised to 1.
        int spins;
    } cases[] = {{0.74f, 1}, {0.75f, 1}, {1.74f, 1}, {1.75f, 2}, {2.74f, 2},
                 {2.75f, 3}, {3.75f, 4}, {10.0f, 4}, {-5.0f, 1}};
    for (const auto& c : cases) EXPECT_EQ(Util::getRotations(c.h), c.spins) << "h = " << c.h;
}

TEST(UtilFlight, SignedAngle) {
    const glm::vec3 x(1, 0, 0), y(0, 1, 0);
    EXPECT_NEAR(Util::getAngle(x, y, {0, 0, 1}), 90.0f, 1e-4);
    // The axis decides the sign, so turning it round turns 90 into -90. The lengths of the vectors
    // have no influence, as the scaled pair below shows.
    EXPECT_NEAR(Util::getAngle(x, y, {0, 0, -1}), -90.0f, 1e-4);
    EXPECT_NEAR(Util::getAngle(x * 3.0f, y * 0.5f, {0, 0, 1}), 90.0f, 1e-4);
    const glm::vec3 u(0.3f, 0.7f, -0.2f);
    // Equal vectors are the delicate case, since rounding can push a cosine just above 1, where
    // acos returns NaN.
    EXPECT_FLOAT_EQ(Util::getAngle(u, u, {0, 0, 1}), 0.0f);
    EXPECT_NEAR(Util::getAngle(x, -x, {0, 0, 1}), 180.0f, 1e-3);
}

TEST(UtilFlight, LerpToFollowsFrameTime) {
    engine::Scene scene;
    // The longest allowed frame is raised to 2 s, so the one-second frame further down reaches the
    // helper uncut.
    scene.time().setMaximumDeltaTime(2.0f);
    scene.frame(0.1);
    EXPECT_NEAR(Util::lerpTo(0, 1, 2), 0.2f, 1e-5);
    EXPECT_NEAR(Util::lerpTo(1, 0, 2), 0.8f, 1e-5);
    EXPECT_FLOAT_EQ(Util::lerpTo(1, 1, 5), 1.0f);
    scene.frame(1.0);
    // Rate 2 times 1 s gives a step of 2, more than the distance of 1, so the value stops at the
    // target. The earlier 0.1 s frame moved it by just 0.2.
    EXPECT_FLOAT_EQ(Util::lerpTo(0, 1, 2), 1.0f);
    EXPECT_FLOAT_EQ(Util::lerpTo(1, 0, 2), 0.0f);
}

TEST(UtilFlight, TimeScaleKeepsFiftyStepsPerRealSecond) {
    engine::Scene scene;
    Util::setTimeScale(0.5f);
    EXPECT_FLOAT_EQ(scene.time().timeScale(), 0.5f);
    // The fixed step shrinks with the time scale, 0.02 * 0.5 = 0.01. One real second is then 0.5
    // game seconds, or 50 steps, with one step of tolerance for rounding in the summed frame
    // times.
    EXPECT_FLOAT_EQ(scene.time().fixedDeltaTime(), 0.01f);
    for (int i = 0; i < 60; ++i) scene.frame(1.0 / 60.0);
    EXPECT_NEAR(static_cast<double>(scene.time().fixedStepCount()), 50, 1);
}

TEST(UtilFlight, RandomStaysInRange) {
    engine::Random::seed(7);
    for (int i = 0; i < 2000; ++i) {
        const int n = Util::getRandomInt();
        EXPECT_GE(n, 0);
        // The largest 32-bit integer is itself excluded, just as 1 is for the float below.
        EXPECT_LT(n, 2147483647);
        const float f = Util::getRandomFloat();
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
    }
}

}  // namespace
}  // namespace game
