#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "balance/BalancingObject.h"
#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "game/BalanceSteering.h"
#include "game/GameManager.h"
#include "scene/GameScene.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

// Practice on the ball with three balls in the hands.
class BalanceBallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gs = buildGameScene(scene);
        ASSERT_TRUE(startPractice(gs, 3, JugglerObject::Type::BALL, true));
        juggler = gs.juggler;
        ball = juggler->balancingObject.get();
        ASSERT_NE(ball, nullptr);
        ball->subscribeFall(this, [this] { ++falls; });
    }

    void frame() { scene.frame(1.0 / 60.0); }

    engine::Scene scene;
    GameScene gs;
    Juggler* juggler = nullptr;
    BalancingObject* ball = nullptr;
    int falls = 0;
};

TEST_F(BalanceBallTest, LeftAloneTheBallTipsOverAndTheCharacterFalls) {
    for (int i = 0; i < 600 && falls == 0; ++i) {
        frame();
        if (i % 20 == 0)
            std::printf("%d lean %.2f x %.3f kin %d char y %.3f\n", i, ball->leanAngle(),
                        ball->node().localPosition().x, ball->rb->isKinematic(),
                        juggler->node().position().y);
    }
    EXPECT_EQ(falls, 1);
}

}  // namespace
}  // namespace game
