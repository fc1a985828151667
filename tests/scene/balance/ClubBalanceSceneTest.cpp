/*
 * Plays the club balance in a built practice scene, from the request through the two balance
 * states to the club standing on the hand's pivot, and on to its tipping off towards one hand.
 * Requests come through keys or straight from the juggler, and time passes only when a test runs
 * frames. BalancedClubTest starts each test with a balance already requested on the left hand; the
 * other tests call start themselves. Throughout, a true argument means the left hand and false the
 * right.
 */
#include <gtest/gtest.h>

#include "balance/BalanceClub.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/GameManager.h"
#include "scene/GameScene.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"
#include "tricks/TrickHandler.h"

namespace game {
namespace {

using State = JuggleHand::State;

// The juggler stays null until start has run, so hand and club may be used only after it.
class ClubBalanceSceneTest : public ::testing::Test {
  protected:
    // Not a SetUp, because each test picks its own prop type. The 30 frames give the act half a
    // second before the test steps in.
    void start(JugglerObject::Type type, int props = 3) {
        scene.input().setScreenSize(200, 100);
        gs = buildGameScene(scene);
        ASSERT_TRUE(startPractice(gs, props, type));
        juggler = gs.juggler;
        frames(30);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.frame(1.0 / 60.0);
    }
    JuggleHand& hand(bool left) const { return *juggler->getHand(left); }
    // Gives null if the hand's balance component is absent or of another type.
    BalanceClub* club(bool left) const {
        return dynamic_cast<BalanceClub*>(hand(left).balanceClub.get());
    }

    engine::Scene scene;
    GameScene gs;
    Juggler* juggler = nullptr;
};

class NoClubTest : public ClubBalanceSceneTest,
                   public ::testing::WithParamInterface<JugglerObject::Type> {};

TEST_P(NoClubTest, BallsAndRingsCannotBeBalanced) {
    start(GetParam());
    const State before = hand(true).state;
    juggler->balanceClub(true);
    frames(30);
    EXPECT_FALSE(juggler->isBalancingClub);
    EXPECT_FALSE(juggler->lookAtClub());
    // Of three props the left hand starts with two, so an unchanged count shows that the refused
    // request took none of them away.
    EXPECT_EQ(hand(true).getObjectCount(), 2);
    EXPECT_EQ(hand(true).state, before);
    EXPECT_EQ(gs.trickHandler->getThrows(TrickHandler::TrickType::Balance), 0);
    EXPECT_FALSE(club(true)->enabled());
}

TEST_F(ClubBalanceSceneTest, KeyEBalancesOnTheRightHandAndUOnTheLeft) {
    start(JugglerObject::Type::CLUB);
    scene.input().pressKey(engine::Key::E);
    frames(1);
    scene.input().releaseKey(engine::Key::E);
    EXPECT_TRUE(juggler->isBalancingClub);
    // One frame after the key the hand is only in the first step; the club's own component is
    // enabled later, within the next 30 frames.
    EXPECT_EQ(hand(false).state, State::BALANCING_1);
    frames(30);
    EXPECT_TRUE(club(false)->enabled());
    EXPECT_FALSE(club(true)->enabled());
    // U asks the left hand while the right one balances: refused.
    scene.input().pressKey(engine::Key::U);
    frames(1);
    EXPECT_NE(hand(true).state, State::BALANCING_1);
}

INSTANTIATE_TEST_SUITE_P(Props, NoClubTest,
                         ::testing::Values(JugglerObject::Type::BALL, JugglerObject::Type::RING));

// Swiped left with three clubs: the left hand puts its first club upright and holds it up.
class BalancedClubTest : public ClubBalanceSceneTest {
  protected:
    void SetUp() override {
        start(JugglerObject::Type::CLUB);
        // The pointer is taken before the request, because the club leaves the hand's list once it
        // is mounted.
        balanced = juggler->getHand(true)->jugglerObjects.front().get();
        juggler->balanceClub(true);
    }
    // Frames until the club is on its pivot, at most a second.
    void mount() {
        for (int i = 0; i < 60 && !club(true)->enabled(); ++i) frames(1);
        ASSERT_TRUE(club(true)->enabled());
    }
    // The parent node tells where the club is: under the hand's pivot while balanced, under
    // gs.reference once it has tipped off.
    bool onPivot() const { return balanced->node().parent() == hand(true).balancePivot.get(); }

    JugglerObject* balanced = nullptr;
};

TEST_F(BalancedClubTest, TheHandStandsItsClubUprightThroughBothBalanceSteps) {
    // No frame has run since SetUp made the request, so this block checks what balanceClub sets by
    // itself.
    EXPECT_TRUE(juggler->isBalancingClub);
    EXPECT_TRUE(juggler->inAir());
    EXPECT_EQ(gs.trickHandler->getThrows(TrickHandler::TrickType::Balance), 3);
    EXPECT_EQ(hand(true).state, State::BALANCING_1);
    EXPECT_FALSE(juggler->lookAtClub());

    bool sawSecondStep = false;
    // Runs one frame at a time so that the short second step can't slip by unseen. The hand still
    // holds the club during that step and gives it up only on mounting.
    for (int i = 0; i < 30 && !club(true)->enabled(); ++i) {
        frames(1);
        if (hand(true).state == State::BALANCING_2) {
            sawSecondStep = true;
            EXPECT_TRUE(juggler->lookAtClub());
            EXPECT_TRUE(hand(true).holds(*balanced));
        }
    }
    EXPECT_TRUE(sawSecondStep);
    ASSERT_TRUE(club(true)->enabled());
    EXPECT_TRUE(onPivot());
    EXPECT_FALSE(hand(true).holds(*balanced));
    EXPECT_EQ(hand(true).getObjectCount(), 1);
    EXPECT_FALSE(hand(true).isThrowing());

    frames(60);
    EXPECT_TRUE(club(true)->enabled());
    EXPECT_TRUE(onPivot());
    // With no key pressed for a second the club must still stand: a dot product of 0.99 allows a
    // lean of about 8 degrees.
    EXPECT_GT(glm::dot(balanced->node().up(), glm::vec3(0, 1, 0)), 0.99f);
    EXPECT_FALSE(club(false)->enabled());
}

TEST_F(BalancedClubTest, ASecondBalanceIsRefusedWhileOneIsUnderWay) {
    const State rightBefore = hand(false).state;
    // Both hands are asked, first while the club is still being raised and then, for the right
    // hand, after it is mounted, so the refusal is checked in both phases.
    juggler->balanceClub(false);
    juggler->balanceClub(true);
    EXPECT_EQ(hand(false).state, rightBefore);
    mount();
    juggler->balanceClub(false);
    frames(30);
    EXPECT_FALSE(club(false)->enabled());
    EXPECT_EQ(hand(false).getObjectCount(), 1);
    // Still the 3 from the first request: the refused ones added nothing to the count.
    EXPECT_EQ(gs.trickHandler->getThrows(TrickHandler::TrickType::Balance), 3);
}

TEST_F(BalancedClubTest, TiltKeepsItUpAndItTipsOffTowardsTheOtherHand) {
    mount();
    BalanceClub& c = *club(true);
    // W leans it one way, I brings it back.
    scene.input().pressKey(engine::Key::W);
    frames(10);
    scene.input().releaseKey(engine::Key::W);
    EXPECT_GT(c.getAngle(), 0.0f);
    scene.input().pressKey(engine::Key::I);
    frames(20);
    scene.input().releaseKey(engine::Key::I);
    EXPECT_LT(c.angularVelocity, 0.0f);
    EXPECT_TRUE(c.enabled());

    // The right hand passes its own club across, and the balanced one is let go over
    // towards it: tossed across, the emptied right hand catches it.
    hand(false).throwObject(TrickHandler::ThrowType::CROSS, 1.0f);
    hand(false).touchUp();
    scene.input().pressKey(engine::Key::W);
    // W stays down until the club tips off and its component turns itself off, for two seconds at
    // most.
    for (int i = 0; i < 120 && c.enabled(); ++i) frames(1);
    scene.input().releaseKey(engine::Key::W);
    ASSERT_FALSE(c.enabled());
    EXPECT_FALSE(onPivot());
    EXPECT_EQ(balanced->node().parent(), gs.reference);
    EXPECT_FALSE(balanced->catchWithLeft);
    EXPECT_FALSE(balanced->low);
    EXPECT_FALSE(juggler->lookAtClub());
    EXPECT_FALSE(juggler->isBalancingClub);
    EXPECT_TRUE(juggler->inAir());
    for (int i = 0; i < 120 && !hand(false).holds(*balanced); ++i) frames(1);
    EXPECT_TRUE(hand(false).holds(*balanced)) << "the tossed club was not caught";
    EXPECT_FALSE(balanced->dropped);
    // Covers the right hand's own club too, which was in flight at the same time.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(juggler->getObject(i)->dropped) << i;
}

TEST_F(BalancedClubTest, StartingTheActAgainTakesTheClubBackWithoutTossingIt) {
    mount();
    frames(30);
    ASSERT_TRUE(startPractice(gs, 3, JugglerObject::Type::CLUB));
    EXPECT_FALSE(club(true)->enabled());
    EXPECT_FALSE(juggler->inAir());
    EXPECT_FALSE(juggler->isBalancingClub);
    frames(30);
    // All three clubs being counted in the hands shows that the balanced one came back to a hand
    // and is not in the air.
    EXPECT_EQ(hand(true).getObjectCount() + hand(false).getObjectCount(), 3);
    EXPECT_FALSE(onPivot());
    EXPECT_TRUE(balanced->isKinematic());
}

TEST_F(BalancedClubTest, LeaningTheOtherWayItGoesToTheBalancingHand) {
    mount();
    scene.input().pressKey(engine::Key::I);
    for (int i = 0; i < 120 && club(true)->enabled(); ++i) frames(1);
    ASSERT_FALSE(club(true)->enabled());
    EXPECT_TRUE(balanced->catchWithLeft);
    EXPECT_EQ(balanced->node().parent(), gs.reference);
    EXPECT_FALSE(juggler->isBalancingClub);
}

}  // namespace
}  // namespace game
