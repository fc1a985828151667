/*
 * Tests three components that move a node over time: a slide between two points, a random sway and
 * a stepwise turn. Each test sets the component's values and then runs a fixed number of frames of
 * known length, so elapsed time is simply frames times step. The checks cover the movement and
 * also how it ends or starts again.
 */
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"
#include "presentation/AnimateTransform.h"
#include "presentation/LerpHandler.h"
#include "presentation/MovingCamera.h"

namespace game {
namespace {

void frames(engine::Scene& scene, int n, double dt) {
    for (int i = 0; i < n; ++i) scene.frame(dt);
}

TEST(LerpHandlerTest, SlidesOnceAtItsSpeedThenSwitchesItselfOff) {
    engine::Scene scene;
    engine::Node& from = scene.createNode("From");
    from.setPosition({0.0f, 1.0f, 0.0f});
    engine::Node& to = scene.createNode("To");
    to.setPosition({2.0f, 1.0f, 0.0f});
    engine::Node& banner = scene.createNode("Banner");
    // Inactive until the speed and both ends are set, because the activation itself puts the
    // banner at its start.
    banner.setActive(false);
    auto& lerp = banner.addComponent<LerpHandler>();
    lerp.lerpSpeed = 2.0f;
    lerp.lerpStart = from;
    lerp.lerpEnd = to;

    banner.setActive(true);
    EXPECT_EQ(banner.position(), from.position());
    frames(scene, 12, 1.0 / 60.0);  // a fifth of a second: past halfway in time, eased
    EXPECT_TRUE(banner.activeSelf());
    EXPECT_GT(banner.position().x, 0.5f);
    EXPECT_LT(banner.position().x, 2.0f);
    frames(scene, 18, 1.0 / 60.0);  // half a second in all
    EXPECT_FALSE(banner.activeSelf());
    EXPECT_NEAR(banner.position().x, 2.0f, 1e-5f);

    // The slide replays from where the start stood the first time.
    from.setPosition({-5.0f, 0.0f, 0.0f});
    // The start node now stands at x = -5, yet the banner returns to (0, 1, 0): the start position
    // is taken once and kept.
    banner.setActive(true);
    EXPECT_EQ(banner.position(), glm::vec3(0.0f, 1.0f, 0.0f));
}

TEST(MovingCameraTest, SwaysWithinItsAnglesAndEasesBetweenTurns) {
    // The turns are random; a fixed seed makes each run the same.
    engine::Random::seed(7);
    engine::Scene scene;
    engine::Node& cam = scene.createNode("Camera");
    cam.setLocalPosition({1.0f, 2.0f, 3.0f});
    auto& sway = cam.addComponent<MovingCamera>();
    sway.angleX = 4.0f;
    sway.angleY = 6.0f;
    sway.speed = 1.0f;
    // Adding the component moves the camera to its parent's origin at once, before any frame.
    EXPECT_EQ(cam.localPosition(), glm::vec3(0.0f));

    scene.frame(0.1);  // picks the first turn, does not move yet
    EXPECT_EQ(cam.localRotation(), glm::quat(1, 0, 0, 0));
    float largest = 0.0f;
    for (int i = 0; i < 600; ++i) {
        scene.frame(1.0 / 60.0);
        const glm::vec3 e = engine::toEuler(cam.localRotation());
        // Brings angles above 180 back to negative ones, so 357 counts as -3 and can be compared
        // with the limit.
        const auto wrap = [](float a) { return a > 180.0f ? a - 360.0f : a; };
        EXPECT_LE(std::abs(wrap(e.x)), 4.0f + 1e-3f);
        EXPECT_LE(std::abs(wrap(e.y)), 6.0f + 1e-3f);
        largest = std::max(largest, std::abs(wrap(e.y)));
    }
    // Without this a camera that stood still would pass the limits above.
    EXPECT_GT(largest, 0.5f);  // it does move
}

TEST(AnimateTransformTest, TurnsAStepEachIntervalUntilFoundSwitchedOff) {
    engine::Scene scene;
    engine::Node& hand = scene.createNode("ClockHand");
    auto& anim = hand.addComponent<AnimateTransform>();
    anim.rotationSpeed = 2.0f;
    anim.delay = 0.5f;
    anim.rotationVector = {0.0f, 0.0f, 3.0f};
    // 70 frames are about 1.17 seconds, enough for steps at 0, 0.5 and 1 second. Each step is 2 *
    // 3 = 6 degrees, 18 in all.
    frames(scene, 70, 1.0 / 60.0);  // steps on starting, then half a second and a second later
    EXPECT_NEAR(engine::toEuler(hand.localRotation()).z, 18.0f, 1e-3f);

    hand.setActive(false);
    // 40 frames are longer than the half-second delay, so a step falls due while the node is off
    // and the turning ends for good. The two seconds after switching on again add nothing.
    frames(scene, 40, 1.0 / 60.0);
    hand.setActive(true);
    frames(scene, 120, 1.0 / 60.0);
    EXPECT_NEAR(engine::toEuler(hand.localRotation()).z, 18.0f, 1e-3f);
}

}  // namespace
}  // namespace game
