/*
 * Runs an empty scene for 60 frames, one second, and expects 50 fixed steps, one per 0.02 seconds.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"

TEST(Smoke, EmptySceneRunsFrames) {
    engine::Scene scene;
    for (int i = 0; i < 60; ++i) scene.frame(1.0 / 60.0);
    EXPECT_EQ(scene.time().fixedStepCount(), 50);
}
