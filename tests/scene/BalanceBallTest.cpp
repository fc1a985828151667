#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "balance/BalancingObject.h"
#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "game/Autoplayer.h"
#include "game/BalanceSteering.h"
#include "game/GameManager.h"
#include "game/PatternLibrary.h"
#include "game/PracticeScreen.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"
#include "simulation/JugglingState.h"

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

// How far the sole of a foot is from the ball's surface: the ankle stands 3 cm above the
// sole, as it does on the floor.
float soleGap(const Juggler& juggler, const BalancingObject& ball, engine::HumanBodyBones foot) {
    const engine::Node* bone = juggler.animator->getBoneTransform(foot);
    const glm::vec3 sole = bone->position() - juggler.node().up() * 0.03f;
    return glm::length(sole - ball.node().position()) - Juggler::BALL_HEIGHT * 0.5f;
}

// A cascade on the ball, steered as the autoplayer steers, with a push one way and then the
// other every few seconds: the feet stay on the ball as it rolls, and the head looks up to
// the highest prop.
TEST_F(BalanceBallTest, TheFeetStayOnTheBallAndTheGazeFollowsTheHighestProp) {
    BalanceSteering steering(scene, *juggler);
    Autoplayer bot(scene, *juggler, *PatternLibrary::shared().forBot("cascade", 3),
                   JugglerObject::Type::BALL, gs.propTemplates);
    const JugglingState* state = juggler->animator->getBehaviour<JugglingState>();
    float worstGap = 0.0f, furthestRoll = 0.0f, highestGaze = 0.0f, highestApex = 0.0f;
    for (int i = 0; i < 20 * 60; ++i) {
        bot.beforeFrame();
        steering.beforeFrame();
        if (i % 300 < 25) scene.input().pressKey(i % 600 < 300 ? engine::Key::I : engine::Key::W);
        frame();
        bot.afterFrame();
        ASSERT_EQ(falls, 0) << "at frame " << i;
        if (i < 60) continue;  // the character is still raising its hands
        for (auto foot : {engine::HumanBodyBones::RightFoot, engine::HumanBodyBones::LeftFoot})
            worstGap = std::max(worstGap, std::abs(soleGap(*juggler, *ball, foot)));
        furthestRoll = std::max(furthestRoll, std::abs(ball->node().localPosition().x));
        ASSERT_NE(state, nullptr);
        highestGaze = std::max(highestGaze, state->lookAtPosition.y);
        for (int p = 0; p < 3; ++p)
            if (!juggler->getObject(p)->isKinematic())
                highestApex = std::max(highestApex, juggler->getObject(p)->height);
    }
    EXPECT_EQ(bot.drops(), 0);
    EXPECT_GT(furthestRoll, 0.05f) << "the pushes did not roll the ball";
    EXPECT_LT(worstGap, 0.02f);
    // The gaze rises to nine tenths of the highest apex.
    EXPECT_NEAR(highestGaze, 0.9f * highestApex, 0.1f);
}

// The practice screen's balance setting (preset by --balance) starts its runs on the ball.
TEST(PracticeOnTheBall, TheBalanceSettingPutsTheRunOnTheBall) {
    engine::Scene scene;
    GameScene gs = buildGameScene(scene);
    GameScreen screen = buildGameScreen(scene, gs);
    scene.frame(1.0 / 60.0);
    ASSERT_TRUE(screen.practice->startRun());
    EXPECT_FALSE(gs.juggler->hasBall());
    EXPECT_FALSE(gs.juggler->balancingObject->node().activeSelf());
    screen.practice->balance = true;
    ASSERT_TRUE(screen.practice->startRun());
    EXPECT_TRUE(gs.juggler->hasBall());
    EXPECT_TRUE(gs.juggler->balancingObject->node().activeSelf());
    EXPECT_NEAR(gs.juggler->node().position().y, Juggler::BALL_HEIGHT, 1e-4f);
}

}  // namespace
}  // namespace game
