/*
 * Checks how a throw is turned into launch velocities, spin, hand speed and a catch position.
 * Expected values are worked out from the free-fall formulas, with heights in metres and gravity
 * pointing down the y axis. The fixture supplies a reference node through the game manager's
 * static pointer, and calculateThrow() must run before the velocity, torque or speed fields are
 * read.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/GameManager.h"
#include "simulation/DefaultThrow.h"
#include "simulation/Util.h"

namespace game {
namespace {

constexpr float G = 9.81f;

class DefaultThrowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameManager::resetStatics();
        // The static pointer refers to a node in this fixture, so TearDown clears it before the
        // scene is destroyed.
        GameManager::referenceTransform = &ref;
    }
    void TearDown() override { GameManager::resetStatics(); }

    MirrorTransform& point(const glm::vec3& p) {
        engine::Node& n = scene.createNode("End");
        n.setPosition(p);
        auto& m = n.addComponent<MirrorTransform>();
        // The position is set before init(), so the component is initialised at its final place.
        m.init();
        return m;
    }

    DefaultThrow& makeThrow() { return scene.createNode("Throw").addComponent<DefaultThrow>(); }

    engine::Scene scene;
    // Created from scene, so it must stay declared after it.
    engine::Node& ref = scene.createNode("Reference");
};

TEST_F(DefaultThrowTest, FlightReachesTheCatchPointAndMirrorsForTheOtherHand) {
    DefaultThrow& t = makeThrow();
    const glm::vec3 start(-0.3f, 1, 0), end(0.3f, 1.2f, 0);
    t.calculateThrow(start, end, 3.0f, false, 1.0f);
    // The rise is 3 - 1 = 2 m and the fall 3 - 1.2 = 1.8 m, about 0.639 s and 0.606 s. Covering
    // 0.6 m in that time needs about 0.48 m/s sideways, with about 6.26 m/s upwards. The other
    // hand gets the same throw with x negated.
    const float airTime = std::sqrt(2 * 2 / G) + std::sqrt(2 * 1.8f / G);
    const float dx = 0.6f / airTime;
    const float vUp = std::sqrt(2 * G * 2);
    EXPECT_NEAR(t.velocityRight.x, dx, 1e-4f);
    EXPECT_NEAR(t.velocityRight.y, vUp, 1e-4f);
    EXPECT_FLOAT_EQ(t.velocityRight.z, 0.0f);
    EXPECT_NEAR(t.velocityLeft.x, -dx, 1e-4f);
    EXPECT_FLOAT_EQ(t.velocityLeft.y, t.velocityRight.y);
    EXPECT_NEAR(t.speed, std::hypot(dx, vUp), 1e-4f);
    EXPECT_EQ(t.getVelocity(true), t.velocityLeft);

    // Thrown by the left hand the throwing side's velocity is velocityLeft.
    t.calculateThrow({0.3f, 1, 0}, {-0.3f, 1.2f, 0}, 3.0f, true, 1.0f);
    EXPECT_NEAR(t.velocityLeft.x, -dx, 1e-4f);
    EXPECT_NEAR(t.velocityRight.x, dx, 1e-4f);
}

TEST_F(DefaultThrowTest, ApexBelowTheReleaseRisesOneCentimetre) {
    DefaultThrow& t = makeThrow();
    // The apex of 1.0 lies below the release at 1.5, which would put a negative number under the
    // root. A rise of 0.01 m is used instead, giving about 0.44 m/s.
    t.calculateThrow({0, 1.5f, 0}, {0.5f, 1.0f, 0}, 1.0f, false, 1.0f);
    EXPECT_NEAR(t.velocityRight.y, std::sqrt(2 * G * 0.01f), 1e-4f);
}

TEST_F(DefaultThrowTest, CatchPointAboveTheApexTakesTwiceTheRise) {
    DefaultThrow& t = makeThrow();
    t.calculateThrow({0, 1, 0}, {0.8f, 4.0f, 0}, 3.0f, false, 1.0f);
    // The fall from 3 to 4 would be negative, so the 2 m rise is counted twice: about 1.28 s,
    // hence about 0.63 m/s sideways.
    EXPECT_NEAR(t.velocityRight.x, 0.8f / (2 * std::sqrt(4 / G)), 1e-4f);
}

TEST_F(DefaultThrowTest, SpinFollowsTurnsAndFlightTime) {
    DefaultThrow& t = makeThrow();
    // A rise of g/8 up and down again takes exactly one second.
    t.calculateThrow({0, 1, 0}, {0, 1, 0}, 1 + G / 8, false, 2.0f);
    // Two turns in one second are 4π radians per second. The factor 1.05 adds five percent, giving
    // about -13.19 around z only.
    EXPECT_NEAR(t.torque.z, -2 * 1.05f * std::numbers::pi_v<float> * 2, 1e-3f);
    EXPECT_FLOAT_EQ(t.torque.x, 0.0f);
    EXPECT_FLOAT_EQ(t.torque.y, 0.0f);
}

TEST_F(DefaultThrowTest, HandSpeedNeverBelowFive) {
    DefaultThrow& t = makeThrow();
    EXPECT_FLOAT_EQ(t.getSpeed(), 5.0f);
    // A rise of 0.2 m needs only about 1.98 m/s, so the floor of 5 applies while the speed field
    // keeps the real value. The 3 m rise further down needs about 7.67 and passes unchanged.
    t.calculateThrow({0, 1, 0}, {0, 1, 0}, 1.2f, false, 1.0f);
    EXPECT_LT(t.speed, 5.0f);
    EXPECT_FLOAT_EQ(t.getSpeed(), 5.0f);
    t.calculateThrow({0, 1, 0}, {0, 1, 0}, 4.0f, false, 1.0f);
    EXPECT_GT(t.getSpeed(), 5.0f);
}

TEST_F(DefaultThrowTest, CatchPointSideAndHeightInterpolation) {
    DefaultThrow& t = makeThrow();
    t.end0 = &point({-0.3f, 1.0f, 0});  // the right hand's catch points
    t.end1 = &point({-0.6f, 1.0f, 0});
    // No juggler: the base height is 0, so a rise of 3.1 reaches end1.
    const struct {
        bool same, left;
        float rise, x;
    } cases[] = {
        {false, false, 0.0f, 0.3f},    // cross from the right lands on the left side
        {false, true, 0.0f, -0.3f},    // cross from the left lands on the right side
        {true, true, 0.0f, 0.3f},      // same-hand from the left stays left
        {true, false, 3.1f, -0.6f},    // high enough: at end1
        {true, false, 1.55f, -0.45f},  // half way
        {true, false, 9.0f, -0.3f - 0.3f * 4.5f / 3.1f},  // capped at maxLerpHeight, past end1
    };
    for (const auto& c : cases) {
        t.same = c.same;
        const glm::vec3 e = t.getEndPosition(1.0f + c.rise, 1.0f, c.left);
        EXPECT_NEAR(e.x, c.x, 1e-5f)
            << "same " << c.same << " left " << c.left << " rise " << c.rise;
    }
}

TEST_F(DefaultThrowTest, InitPositionForgetsTheCachedFlight) {
    DefaultThrow& t = makeThrow();
    t.node().setPosition({-0.2f, 1, 0});
    t.cachedThrow = true;
    t.initPosition();
    EXPECT_FALSE(t.cachedThrow);
    // Asking for the left hand mirrors x, so -0.2 comes back as 0.2.
    EXPECT_FLOAT_EQ(t.getPosition(true).x, 0.2f);
}

}  // namespace
}  // namespace game
