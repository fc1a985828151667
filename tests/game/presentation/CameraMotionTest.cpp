/*
 * Runs a small scene frame by frame to check that a component turns its node in timed steps and
 * stops for good once it has been switched off.
 */
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"
#include "presentation/AnimateTransform.h"

namespace game {
namespace {

void frames(engine::Scene& scene, int n, double dt) {
    for (int i = 0; i < n; ++i) scene.frame(dt);
}

TEST(AnimateTransformTest, TurnsAStepEachIntervalUntilFoundSwitchedOff) {
    engine::Scene scene;
    engine::Node& hand = scene.createNode("ClockHand");
    auto& anim = hand.addComponent<AnimateTransform>();
    anim.rotationSpeed = 2.0f;
    anim.delay = 0.5f;
    anim.rotationVector = {0.0f, 0.0f, 3.0f};
    // 70 frames are about 1.17 s, which holds steps at 0, 0.5 and 1 s. Each turns 2 * 3 = 6
    // degrees, giving 18.
    frames(scene, 70, 1.0 / 60.0);  // steps on starting, then half a second and a second later
    EXPECT_NEAR(engine::toEuler(hand.localRotation()).z, 18.0f, 1e-3f);

    hand.setActive(false);
    // 40 frames are about 0.67 s, longer than the delay, so a step falls due while the node is
    // off. That ends the turning: two more seconds switched on add nothing.
    frames(scene, 40, 1.0 / 60.0);
    hand.setActive(true);
    frames(scene, 120, 1.0 / 60.0);
    EXPECT_NEAR(engine::toEuler(hand.localRotation()).z, 18.0f, 1e-3f);
}

}  // namespace
}  // namespace game
