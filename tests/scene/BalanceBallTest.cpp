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

// Nobody steers: the weight in the hands and the ball's high centre of mass tip it over by
// themselves, the character falls, the act ends and the ball rolls back home.
TEST_F(BalanceBallTest, LeftAloneTheBallTipsOverAndTheCharacterFalls) {
    float leanBefore = 0.0f;
    int frames = 0;
    for (; frames < 5 * 60 && falls == 0; ++frames) {
        leanBefore = ball->leanAngle();
        frame();
    }
    ASSERT_EQ(falls, 1) << "the ball stood for five seconds by itself";
    EXPECT_GT(frames, 30) << "it fell at once: the lean came from nowhere";
    // It goes as soon as the lean passes the fall angle.
    EXPECT_GT(leanBefore, BalancingObject::FALL_ANGLE);
    EXPECT_LT(leanBefore, BalancingObject::FALL_ANGLE + 1.5f);
    EXPECT_TRUE(juggler->hasFallen());
    EXPECT_FALSE(juggler->isStanding);
    EXPECT_FALSE(juggler->isJuggling()) << "the fall ends the act";

    float lowest = juggler->node().position().y;
    for (int i = 0; i < 4 * 60; ++i) {
        frame();
        lowest = std::min(lowest, juggler->node().position().y);
    }
    EXPECT_GE(lowest, 0.0f) << "the character sank into the floor";
    EXPECT_NEAR(juggler->node().position().y, 0.0f, 0.01f) << "the character stayed in the air";
    EXPECT_TRUE(ball->rb->isKinematic());
    EXPECT_NEAR(glm::length(ball->node().localPosition() - ball->startPos), 0.0f, 1e-4f);
    EXPECT_NEAR(ball->leanAngle(), 0.0f, 0.1f);
    EXPECT_EQ(falls, 1);
}

}  // namespace
}  // namespace game
