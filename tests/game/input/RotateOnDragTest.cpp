/*
 * Drives the drag component through whole scene frames and measures how far a separate target node
 * has turned. A first frame lets the component settle on mouse or touch input, onPointerDown then
 * opens a drag, and later frames turn the target against the horizontal movement. The last test
 * calls handleDrag directly, because it is about the reset when the screen goes away.
 */
#include "input/RotateOnDrag.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Scene.h"

namespace game {
namespace {

using engine::Touch;
using engine::TouchPhase;

// Degrees the target stands turned about its own up axis.
float yawOf(const engine::Node& n) {
    // Turns the forward axis and reads its heading, so a quarter turn gives (1, 0, 0) and atan2(1,
    // 0) = 90 degrees. Results lie between -180 and 180.
    const glm::vec3 f = n.localRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST(RotateOnDrag, MouseTurnsByHorizontalMovementUntilTheButtonLifts) {
    engine::Scene scene;
    engine::Node& target = scene.createNode("Model");
    auto& rotate = scene.createNode("Surface").addComponent<RotateOnDrag>();
    rotate.target = &target;
    rotate.sensitivity = 0.5f;
    scene.frame(1.0 / 60.0);
    ASSERT_FALSE(rotate.touchInput);

    scene.input().setMousePosition({400, 300});
    scene.input().pressMouse();
    rotate.onPointerDown();
    scene.frame(1.0 / 60.0);
    // The press frame only fixes the reference at x = 400; it must not turn the target by itself.
    EXPECT_NEAR(yawOf(target), 0.0f, 1e-4f);
    scene.input().setMousePosition({420, 250});  // 20 px right, and down: ignored
    scene.frame(1.0 / 60.0);
    scene.input().setMousePosition({460, 400});
    scene.frame(1.0 / 60.0);
    // 60 px to the right at 0.5 degrees a pixel: 30 degrees the negative way.
    EXPECT_NEAR(yawOf(target), -30.0f, 1e-3f);

    scene.input().releaseMouse();
    scene.frame(1.0 / 60.0);
    EXPECT_FALSE(rotate.down);
    scene.input().setMousePosition({300, 300});
    scene.frame(1.0 / 60.0);
    EXPECT_NEAR(yawOf(target), -30.0f, 1e-3f);
}

TEST(RotateOnDrag, TwoFingersTurnTogetherAndOnlyTheLastLiftEndsTheDrag) {
    engine::Scene scene;
    scene.input().setCapabilities(true, false, false);
    engine::Node& target = scene.createNode("Model");
    auto& rotate = scene.createNode("Surface").addComponent<RotateOnDrag>();
    rotate.target = &target;
    rotate.sensitivity = 1.0f;
    scene.frame(1.0 / 60.0);
    ASSERT_TRUE(rotate.touchInput);
    auto touch = [](int id, TouchPhase phase, glm::vec2 delta) {
        Touch t;
        t.fingerId = id;
        t.phase = phase;
        t.deltaPosition = delta;
        return t;
    };
    auto frame = [&](std::vector<Touch> touches) {
        scene.input().setTouches(std::move(touches));
        scene.frame(1.0 / 60.0);
    };
    rotate.onPointerDown();
    // The horizontal movements add up to -15 px, which at 1 degree a pixel and with the sign
    // reversed gives +15. The 40 px upwards count for nothing.
    frame({touch(0, TouchPhase::Moved, {-10, 0}), touch(1, TouchPhase::Moved, {-5, 40})});
    EXPECT_NEAR(yawOf(target), 15.0f, 1e-3f) << "both movements in the same frame";
    frame({touch(0, TouchPhase::Ended, {0, 0}), touch(1, TouchPhase::Stationary, {0, 0})});
    EXPECT_TRUE(rotate.down) << "one of two fingers lifted";
    // 5 px to the right takes 5 degrees off the 15 reached before.
    frame({touch(1, TouchPhase::Moved, {5, 0})});
    EXPECT_NEAR(yawOf(target), 10.0f, 1e-3f);
    frame({touch(1, TouchPhase::Ended, {0, 0})});
    EXPECT_FALSE(rotate.down);
    frame({touch(2, TouchPhase::Moved, {30, 0})});
    EXPECT_NEAR(yawOf(target), 10.0f, 1e-3f) << "no drag without a new press";
}

TEST(RotateOnDrag, LeavingTheScreenShowsTheModelUnturnedOnReturn) {
    engine::Scene scene;
    engine::Node& screen = scene.createNode("Screen");
    engine::Node& target = scene.createNode("Model");
    auto& rotate = scene.createNode("Surface", &screen).addComponent<RotateOnDrag>();
    rotate.target = &target;
    scene.frame(1.0 / 60.0);
    rotate.handleDrag({100, 0});
    EXPECT_GT(std::fabs(yawOf(target)), 1.0f);
    // The target is not a child of the screen, so its rotation can only go back through the
    // component on the surface below the screen.
    screen.setActive(false);
    screen.setActive(true);
    EXPECT_EQ(target.localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace
}  // namespace game
