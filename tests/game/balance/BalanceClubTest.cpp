/*
 * Steps a BalanceClub through a scene at 60 frames a second and checks how it falls, answers keys
 * and the accelerometer, and switches itself off when it has leaned too far. The fixture owns the
 * scene; tests set the lean through the node's rotation, feed the scene's input, run frames and
 * read back the club's angle and speed. Calibration is static state shared by the whole program,
 * so it is reset around the tests. The last test exercises its averaging alone, without a scene.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "balance/BalanceClub.h"
#include "balance/Calibration.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/math/Euler.h"

namespace game {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr double DT = 1.0 / 60.0;

// A club balance on a bare node, switched on as the hand does when it mounts a club.
class BalanceClubTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Calibration::reset();
        club.factor = 0.1f;
        // The first frame passes with the club off, so no fall has built up when the club is
        // switched on.
        club.setEnabled(false);
        scene.frame(DT);
        club.setEnabled(true);
    }
    void TearDown() override { Calibration::reset(); }

    // Degrees about z, the same angle getAngle() reports. Only the rotation changes: any angular
    // velocity is kept, so a test that needs rest must clear it.
    void lean(float degrees) { node.setLocalRotation(engine::fromEuler(0.0f, 0.0f, degrees)); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.frame(DT);
    }

    // The scene must stay declared first, because the node and club references below are
    // initialised from it in order.
    engine::Scene scene;
    engine::Node& node = scene.createNode("ClubBalance");
    BalanceClub& club = node.addComponent<BalanceClub>();
};

TEST_F(BalanceClubTest, SwitchingOnStandsTheClubUprightAndAtRest) {
    club.setEnabled(false);
    lean(12.0f);
    club.angularVelocity = 3.0f;
    club.setEnabled(true);
    EXPECT_EQ(club.angularVelocity, 0.0f);
    EXPECT_NEAR(club.getAngle(), 0.0f, 1e-4f);
}

TEST_F(BalanceClubTest, AnUprightClubWithNoInputStaysUp) {
    frames(120);
    EXPECT_TRUE(club.enabled());
    EXPECT_NEAR(club.getAngle(), 0.0f, 1e-3f);
}

TEST_F(BalanceClubTest, ALeaningClubFallsFurtherOnItsOwn) {
    for (float start : {5.0f, -5.0f}) {
        SCOPED_TRACE(start);
        club.angularVelocity = 0.0f;
        lean(start);
        frames(1);
        // A positive product means that speed and lean have the same sign, so one check serves
        // both directions.
        EXPECT_GT(club.angularVelocity * start, 0.0f);
        EXPECT_GT(std::abs(club.getAngle()), std::abs(start));
    }
}

TEST_F(BalanceClubTest, KeysTiltTheClubAndIWinsOverW) {
    struct Case {
        bool w, i;
        float expected;
    };
    const Case cases[] = {{false, false, 0.0f},
                          {true, false, -0.1f * PI},
                          {false, true, 0.1f * PI},
                          {true, true, 0.1f * PI}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "W " << c.w << " I " << c.i);
        // The same input lives through all the cases, so each key is released explicitly as well
        // as pressed.
        engine::Input& in = scene.input();
        c.w ? in.pressKey(engine::Key::W) : in.releaseKey(engine::Key::W);
        c.i ? in.pressKey(engine::Key::I) : in.releaseKey(engine::Key::I);
        EXPECT_NEAR(club.inputAngle(), c.expected, 1e-6f);
    }
}

TEST_F(BalanceClubTest, HoldingIPushesTheClubOneWayAndWTheOther) {
    scene.input().pressKey(engine::Key::I);
    frames(10);
    EXPECT_LT(club.angularVelocity, 0.0f);
    EXPECT_LT(club.getAngle(), 0.0f);
    scene.input().releaseKey(engine::Key::I);
    scene.input().pressKey(engine::Key::W);
    // W needs longer than the 10 frames of I, since it must first cancel the speed and lean they
    // left.
    frames(40);
    EXPECT_GT(club.angularVelocity, 0.0f);
}

TEST_F(BalanceClubTest, TheAccelerometerTiltsRelativeToTheStoredRest) {
    engine::Input& in = scene.input();
    in.setCapabilities(false, false, true);
    in.setAcceleration({0.2f, -0.98f, 0.0f});
    // Ten readings fill the averaging ring, so the stored rest is the full 0.2 and not a fraction
    // of it.
    for (int i = 0; i < 10; ++i) Calibration::readAverage(in);
    Calibration::store();
    EXPECT_NEAR(club.inputAngle(), 0.0f, 1e-5f);
    // A key beats a phone at rest; a phone tilted further than the key pushes beats the key.
    in.pressKey(engine::Key::I);
    EXPECT_NEAR(club.inputAngle(), club.factor * PI, 1e-5f);

    in.setAcceleration({0.7f, -0.7f, 0.0f});
    // 0.7 less the rest of 0.2 leaves 0.5, whose arcsine, about 0.52, beats the 0.31 of the key
    // still held down.
    EXPECT_NEAR(club.inputAngle(), -std::asin(0.5f), 1e-5f);
    // Past one g the club leans as far as a phone on its side, never NaN.
    in.setAcceleration({3.0f, 0.0f, 0.0f});
    // 3.0 - 0.2 = 2.8 lies outside the domain of asin, so it must be limited to 1, which gives a
    // quarter turn.
    EXPECT_NEAR(club.inputAngle(), -PI / 2.0f, 1e-5f);
}

TEST_F(BalanceClubTest, TheClubTipsOffOnlyPastTheDropAngle) {
    lean(29.0f);
    scene.input().pressKey(engine::Key::I);  // pushes it back before it reaches the drop
    frames(10);
    EXPECT_TRUE(club.enabled());
    EXPECT_LT(club.getAngle(), 29.0f);

    scene.input().releaseKey(engine::Key::I);
    // Off and on again clears the lean and speed of the first half, so the second fall starts from
    // rest at 29 degrees.
    club.setEnabled(false);
    club.setEnabled(true);
    lean(29.0f);
    frames(30);
    EXPECT_FALSE(club.enabled());
    EXPECT_GT(club.getAngle(), 30.0f);
}

TEST(CalibrationTest, TheRingAveragesInZerosUntilItIsFull) {
    Calibration::reset();
    engine::Input in;
    in.setAcceleration({0.5f, -0.8f, 0.0f});
    for (int n = 1; n <= 12; ++n) {
        const float avg = Calibration::readAverage(in);
        // The sum is divided by ten from the first reading on: after three readings the average is
        // 0.5 * 3 / 10 = 0.15, and from the tenth on it stays 0.5.
        EXPECT_NEAR(avg, 0.5f * static_cast<float>(std::min(n, 10)) / 10.0f, 1e-5f) << n;
    }
    Calibration::store();
    EXPECT_NEAR(Calibration::getValue(), 0.5f, 1e-5f);
    EXPECT_NEAR(Calibration::read(in), 0.0f, 1e-5f);
    // There is no fixture here to clean up, and a rest left at 0.5 would shift the readings of
    // later tests.
    Calibration::reset();
}

}  // namespace
}  // namespace game
