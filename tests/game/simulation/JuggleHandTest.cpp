/*
 * Drives a JuggleHand directly and checks how commands, catches and touches move it between
 * states. The fixture builds a right hand with two grip slots, three throw models and the hold and
 * idle poses; a test then usually fills the hand, sends it a command and reads back its state and
 * flags. Pending work shows up in flags such as doRelease and catchMultiplex, because no test here
 * steps the scene to carry it out. Left-hand poses depend on the reference node in GameManager's
 * statics, which are reset around each test.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "editor/ThrowConfig.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/GameManager.h"
#include "simulation/DefaultThrow.h"
#include "simulation/JuggleHand.h"
#include "simulation/JugglerObject.h"

namespace game {
namespace {

using State = JuggleHand::State;
using ThrowType = TrickHandler::ThrowType;

// Releases every held prop at once.
class TwoAtOnce : public DefaultThrow {
  public:
    bool isMultiplex() const override { return true; }
    int getThrowCount() const override { return 2; }
};

// A hand on its own: no juggler, so poses are reached at once and nothing runs per frame.
// It shows how the hand routes commands and lays out what it holds.
class JuggleHandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The statics are cleared before the reference is stored, since a later reset could wipe
        // it. The reference must also be in place before pose() runs, because init() works out the
        // mirrored pose from it.
        GameManager::resetStatics();
        GameManager::referenceTransform = &ref;
        engine::PhysicsWorld::of(scene);
        grip.setPosition({-0.22f, 1, -0.3f});
        // The two slots sit at (0, 0, 0) and (0.05, 0.01, 0), so a ball's local position tells
        // which slot it was given.
        for (int i = 0; i < 2; ++i) {
            engine::Node& slot = scene.createNode("Slot", &grip);
            slot.setLocalPosition(
                {0.05f * static_cast<float>(i), 0.01f * static_cast<float>(i), 0});
            hand.grips.emplace_back(&slot);
        }
        auto addThrow = [&](const char* name, bool same, bool low) {
            auto& t = scene.createNode(name).addComponent<DefaultThrow>();
            t.same = same;
            t.low = low;
            return &t;
        };
        top = addThrow("Top", true, false);
        center = addThrow("Center", false, false);
        bottom = addThrow("Bottom", false, true);
        hold = &pose("Hold", {-0.22f, 1, -0.3f});
        hand.holdTransform = hold;
        hand.idleTransform = &pose("Idle", {-0.26f, 0.95f, -0.3f});
        // The array is indexed by JuggleHand::LOW, CROSS and SAME, so the bottom, center and top
        // throws must be listed in this order.
        hand.throwActions = {bottom, center, top};
    }
    void TearDown() override { GameManager::resetStatics(); }

    MirrorTransform& pose(const char* name, const glm::vec3& at,
                          const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
        engine::Node& n = scene.createNode(name);
        n.setPositionAndRotation(at, rotation);
        auto& m = n.addComponent<MirrorTransform>();
        // A pose is a snapshot taken by init(), so the node has to be placed first.
        m.init();
        return m;
    }

    JugglerObject& prop(JugglerObject::Type type = JugglerObject::Type::BALL) {
        engine::Node& n = scene.createNode("jo");
        n.setPosition({0.5f, 2, -0.3f});
        n.addComponent<engine::RigidBody>();
        n.addComponent<engine::SphereCollider>().setRadius(0.034f);
        auto& jo = n.addComponent<JugglerObject>();
        jo.type = type;
        return jo;
    }

    // A prop in flight towards this (the right) hand.
    JugglerObject& flying(bool catchWithLeft = false) {
        JugglerObject& jo = prop();
        jo.release({0, -1, 0}, {0, 0, 0}, catchWithLeft);
        return jo;
    }

    // The hand holding `n` props, placed at once.
    void holding(int n, JugglerObject::Type type = JugglerObject::Type::BALL) {
        hand.itemType = type;
        for (int i = 0; i < n; ++i) {
            JugglerObject& jo = prop(type);
            jo.init();
            hand.takeObject(jo, grip);
        }
    }

    // The scene is declared first because the nodes below are made from it by their initialisers,
    // and members are initialised in order of declaration.
    engine::Scene scene;
    engine::Node& ref = scene.createNode("Reference");
    engine::Node& grip = scene.createNode("Grip");
    JuggleHand& hand = scene.createNode("RightHandTarget").addComponent<JuggleHand>();
    DefaultThrow* top = nullptr;
    DefaultThrow* center = nullptr;
    DefaultThrow* bottom = nullptr;
    MirrorTransform* hold = nullptr;
};

TEST_F(JuggleHandTest, ThrowCommandsPickTheirSlotAndIgnoreABusyHand) {
    holding(1);
    ASSERT_TRUE(hand.isReady());
    hand.throwObject(ThrowType::SAME_HAND, 1.0f);
    EXPECT_EQ(hand.state, State::THROWING);
    EXPECT_EQ(hand.getCurrentThrow(), top);
    EXPECT_TRUE(hand.doRelease);

    // A throw under way is not interrupted by another command.
    hand.throwObject(ThrowType::LOW, 1.0f);
    EXPECT_EQ(hand.state, State::THROWING);
    EXPECT_EQ(hand.getCurrentThrow(), top);
    EXPECT_TRUE(hand.isThrowing());
}

TEST_F(JuggleHandTest, EachCommandTypeMapsToItsThrow) {
    // Only LOW has a throwing state of its own. SAME_HAND_SYNC and UNDEFINED end up with the same
    // model as CROSS.
    const struct {
        ThrowType type;
        int expected;  // 0 low, 1 cross, 2 same-hand
        State state;
    } cases[] = {{ThrowType::LOW, 0, State::THROWING_LOW},
                 {ThrowType::CROSS, 1, State::THROWING},
                 {ThrowType::SAME_HAND, 2, State::THROWING},
                 {ThrowType::SAME_HAND_SYNC, 1, State::THROWING},
                 {ThrowType::UNDEFINED, 1, State::THROWING}};
    DefaultThrow* const models[] = {bottom, center, top};
    holding(1);
    for (const auto& c : cases) {
        // The hand is left throwing after each case and would ignore the next command, so it is
        // emptied and refilled.
        hand.clear();
        holding(1);
        hand.throwObject(c.type, 1.0f);
        EXPECT_EQ(hand.getCurrentThrow(), models[c.expected]) << static_cast<int>(c.type);
        EXPECT_EQ(hand.state, c.state) << static_cast<int>(c.type);
    }
}

TEST_F(JuggleHandTest, ThrowWhileMovingWaitsForTheHoldPose) {
    holding(1);
    // A motion is complete at 1.0, so 0.4 leaves the hand under way. The command is still
    // accepted: its throw model and doRelease are stored, while the state stays HOLDING.
    hand.lerpPosition = 0.4f;  // still on its way to the hold pose
    hand.throwObject(ThrowType::CROSS, 1.0f);
    EXPECT_EQ(hand.state, State::HOLDING);
    EXPECT_EQ(hand.getCurrentThrow(), center);
    EXPECT_TRUE(hand.doRelease);
    EXPECT_FALSE(hand.low);
}

TEST_F(JuggleHandTest, CatchEverythingIgnoresCommandsAndTakesWhatComes) {
    holding(2);
    hand.setCatchAll();
    EXPECT_TRUE(hand.getCatchAll());
    hand.throwObject(ThrowType::CROSS, 1.0f);
    EXPECT_EQ(hand.state, State::HOLDING);
    EXPECT_FALSE(hand.doRelease);
    EXPECT_FALSE(hand.touchPressed);

    JugglerObject& incoming = flying();
    // Two props already occupy both grip slots, yet a hand that catches everything accepts a
    // third. In CatchRules a single held prop is enough to refuse the next one.
    EXPECT_TRUE(hand.willCatch(incoming));
    EXPECT_TRUE(hand.catchObject(incoming, grip));
    EXPECT_EQ(hand.getObjectCount(), 3);
    EXPECT_GE(incoming.lerpPosition, 1.0f);  // placed at once, not settling
    EXPECT_TRUE(incoming.rb->isKinematic());
}

TEST_F(JuggleHandTest, CatchRules) {
    JugglerObject& forOther = flying(true);
    EXPECT_FALSE(hand.willCatch(forOther));
    JugglerObject& mine = flying(false);
    EXPECT_TRUE(hand.willCatch(mine));
    EXPECT_TRUE(hand.catchObject(mine, grip));
    EXPECT_EQ(hand.state, State::HOLDING);
    EXPECT_LT(mine.lerpPosition, 1.0f);  // caught in flight: it settles into the hand
    EXPECT_EQ(mine.node().parent(), &grip);
    // Held now, and the hand is full.
    EXPECT_FALSE(hand.willCatch(mine));
    EXPECT_FALSE(hand.willCatch(flying(false)));
    JugglerObject& resting = prop();
    resting.init();
    hand.clear();
    EXPECT_FALSE(hand.willCatch(resting));  // kinematic: not flying
}

// A spinning club's handle circles its centre: a hand that aimed at where the handle is now
// met it up to a handle's length off and, catching everything at the end of an act, let the
// club fall past. It goes where the centre comes down.
TEST_F(JuggleHandTest, AFlyingClubIsMetWhereItsCentreComesDown) {
    for (const float turn : {-90.0f, 0.0f, 90.0f}) {
        SCOPED_TRACE(turn);
        engine::Node& n = scene.createNode("club");
        n.setPositionAndRotation({0.5f, 2, -0.3f}, engine::fromEuler({0, 0, turn}));
        n.addComponent<engine::RigidBody>();
        auto& club = n.addComponent<JugglerObject>();
        club.type = JugglerObject::Type::CLUB;
        club.com = {0, 0.2f, 0};
        club.awake();
        club.release({0.4f, -1, 0}, {0, 0, 0}, false);
        // The centre lies 0.2 along the club's own y axis, and a turn about z swings it sideways:
        // at -90 degrees it is at x = 0.5 + 0.2 = 0.7, at 0 degrees at 0.5 and at 90 degrees at
        // 0.3.
        const float centre = 0.5f - 0.2f * std::sin(glm::radians(turn));
        const float t = hand.calcTimeToImpact(club);
        ASSERT_GT(t, 0.0f);
        // Gravity does not act sideways, so the launch speed of 0.4 carries the centre 0.4 * t
        // along x. With t = 0.5 the upright club would come down at 0.5 + 0.2 = 0.7.
        EXPECT_NEAR(hand.calcTargetPosition(club, t), centre + 0.4f * t, 1e-3f);
    }
}

TEST_F(JuggleHandTest, LowPassMakesTheHandWaitAndQueuesItsThrow) {
    hand.catchLow();  // empty and holding: wait at the hold pose for the low prop
    EXPECT_EQ(hand.state, State::CATCHING_LOW);
    EXPECT_TRUE(hand.isCatchingLow());
    EXPECT_TRUE(hand.isCatching());

    hand.throwObject(ThrowType::SAME_HAND, 1.0f);
    // The hand keeps waiting, so the throw is parked in nextThrow. doRelease is raised already and
    // has to survive the catch below.
    EXPECT_EQ(hand.state, State::CATCHING_LOW);
    EXPECT_EQ(hand.nextThrow.get(), top);
    EXPECT_TRUE(hand.doRelease);

    JugglerObject& low = flying();
    low.low = true;
    ASSERT_TRUE(hand.catchObject(low, grip));
    EXPECT_EQ(hand.state, State::HOLDING);
    EXPECT_EQ(hand.currentThrow.get(), top);  // the queued throw is now current
    EXPECT_FALSE(hand.nextThrow);
    EXPECT_TRUE(hand.doRelease);
}

TEST_F(JuggleHandTest, LowCatchRequestWhileThrowingIsKept) {
    holding(1);
    hand.throwObject(ThrowType::CROSS, 1.0f);
    hand.catchLow();
    EXPECT_EQ(hand.state, State::THROWING);
    EXPECT_TRUE(hand.catchingLow);
    // A full hand that is not catching everything does not wait for a low prop.
    hand.clear();
    holding(1);
    hand.setState(State::IDLE);
    hand.catchLow();
    EXPECT_EQ(hand.state, State::IDLE);
    EXPECT_FALSE(hand.catchingLow);
}

TEST_F(JuggleHandTest, TouchUpLeavesTheThrowingPoseOnlyAfterTheRelease) {
    holding(1);
    hand.throwObject(ThrowType::CROSS, 1.0f);
    hand.touchUp();
    EXPECT_EQ(hand.state, State::THROWING);  // the release is still pending
    // After the release the finger still down holds the pose; lifting it returns.
    hand.doRelease = false;
    hand.touchPressed = true;
    hand.touchUp();
    EXPECT_EQ(hand.state, State::HOLDING);
    EXPECT_FALSE(hand.touchPressed);
}

TEST_F(JuggleHandTest, MultiplexWaitsForTheTouchToEnd) {
    auto& multiplex = scene.createNode("Multiplex").addComponent<TwoAtOnce>();
    hand.throwActions[JuggleHand::CROSS] = &multiplex;
    holding(2);
    hand.throwObject(ThrowType::CROSS, 1.0f);
    // The command only arms the throw: the hand stays in HOLDING with no release pending, so
    // further props can still join. touchUp() is what starts the throw.
    EXPECT_TRUE(hand.catchMultiplex);
    EXPECT_EQ(hand.state, State::HOLDING);
    EXPECT_FALSE(hand.doRelease);
    EXPECT_TRUE(hand.canCatch());  // keeps catching while armed

    hand.touchUp();
    EXPECT_FALSE(hand.catchMultiplex);
    EXPECT_EQ(hand.state, State::THROWING);
    EXPECT_EQ(hand.getCurrentThrow(), &multiplex);
}

TEST_F(JuggleHandTest, BalanceNeedsAPropAndAFreeHand) {
    EXPECT_FALSE(hand.balance());
    EXPECT_FALSE(hand.doBalance);
    holding(1, JugglerObject::Type::CLUB);
    hand.throwObject(ThrowType::CROSS, 1.0f);
    EXPECT_FALSE(hand.balance());
    hand.clear();
    holding(1, JugglerObject::Type::CLUB);
    EXPECT_TRUE(hand.balance());
    EXPECT_EQ(hand.state, State::BALANCING_1);
    EXPECT_TRUE(hand.doBalance);
    // No throws while a balance is under way.
    hand.throwObject(ThrowType::CROSS, 1.0f);
    EXPECT_FALSE(hand.doRelease);
}

TEST_F(JuggleHandTest, HeldClubsAndRingsFanOut) {
    holding(5, JugglerObject::Type::CLUB);
    // Clubs at odd places are turned by 15 degrees and shifted by 4 instead of 5 hundredths, so
    // the pattern repeats after two clubs.
    const float clubAngles[] = {0, 15, 0, 15, 0};
    const float clubShift[] = {5, 4, 5, 4, 5};
    for (int i = 0; i < 5; ++i) {
        const engine::Node& n = hand.jugglerObjects[static_cast<std::size_t>(i)]->node();
        const glm::quat expected = engine::angleAxis(clubAngles[i], {1, 0, 0});
        // A quaternion and its negative describe the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::fabs(glm::dot(n.localRotation(), expected)), 1.0f, 1e-5f) << i;
        // The inverse rotation expresses the position along the club's own axes, where the shift
        // is (0.05, -0.05) or (0.04, -0.04) whatever the fan angle.
        const glm::vec3 own = glm::inverse(n.localRotation()) * n.localPosition();
        EXPECT_NEAR(own.x, clubShift[i] * 0.01f, 1e-5f) << i;
        EXPECT_NEAR(own.y, -clubShift[i] * 0.01f, 1e-5f) << i;
    }
    hand.clear();
    holding(5, JugglerObject::Type::RING);
    for (int i = 0; i < 5; ++i) {
        const engine::Node& n = hand.jugglerObjects[static_cast<std::size_t>(i)]->node();
        const glm::quat expected = engine::angleAxis(2.0f * static_cast<float>(i), {1, 0, 0});
        EXPECT_NEAR(std::fabs(glm::dot(n.localRotation(), expected)), 1.0f, 1e-5f) << i;
        EXPECT_EQ(n.localPosition(), glm::vec3(0.0f));
    }
}

TEST_F(JuggleHandTest, LeftHandFansTheOtherWay) {
    // Set before the props go in, because they are laid out as they are taken. The second club
    // then turns by -15 degrees, where a right hand gives it 15.
    hand.left = true;
    holding(2, JugglerObject::Type::CLUB);
    const engine::Node& second = hand.jugglerObjects[1]->node();
    const glm::quat expected = engine::angleAxis(-15.0f, {1, 0, 0});
    EXPECT_NEAR(std::fabs(glm::dot(second.localRotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(JuggleHandTest, BallsFillTheGripSlotsAndCloseUpWhenOneLeaves) {
    holding(3);
    const glm::vec3 slot0 = hand.grips[0]->localPosition(), slot1 = hand.grips[1]->localPosition();
    EXPECT_EQ(hand.jugglerObjects[0]->node().localPosition(), slot0);
    EXPECT_EQ(hand.jugglerObjects[1]->node().localPosition(), slot1);
    EXPECT_EQ(hand.jugglerObjects[2]->node().localPosition(), slot0);  // wraps round
    // The pointer is taken beforehand because getFirstItem() removes the prop it returns. This
    // ball then moves from index 1 to 0 and is laid out again, so it ends up in the slot the first
    // one left.
    JugglerObject* second = hand.jugglerObjects[1].get();
    JugglerObject* first = hand.getFirstItem();
    ASSERT_TRUE(first);
    EXPECT_EQ(hand.getObjectCount(), 2);
    EXPECT_EQ(second->node().localPosition(), slot0);
    EXPECT_FALSE(hand.holds(*first));
    hand.clear();
    EXPECT_EQ(hand.getFirstItem(), nullptr);
}

TEST_F(JuggleHandTest, PosesCarryThePropsRotationOffsetMirroredForTheLeftHand) {
    hand.rotationOffset = {10, 20, 30};
    hand.holdTransform = &pose("Turned", {-0.22f, 1, -0.3f}, engine::fromEuler(0, 45, 0));
    // Without a juggler the hand jumps to the pose as the state is set, so its rotation can be
    // read right after the call. This also holds for the second call below, where the state is
    // HOLDING already.
    hand.setState(State::HOLDING);
    const glm::quat right = hand.holdTransform->getRotation(false) * engine::fromEuler(10, 20, 30);
    EXPECT_NEAR(std::fabs(glm::dot(hand.node().rotation(), right)), 1.0f, 1e-5f);

    hand.left = true;
    hand.setState(State::HOLDING);
    // The left hand mirrors both factors: the pose through getRotation(true), and the offset by
    // negating yaw and roll, from (10, 20, 30) to (10, -20, -30). Its position changes sides too,
    // from x = -0.22 to 0.22.
    const glm::quat left = hand.holdTransform->getRotation(true) * engine::fromEuler(10, -20, -30);
    EXPECT_NEAR(std::fabs(glm::dot(hand.node().rotation(), left)), 1.0f, 1e-5f);
    EXPECT_NEAR(hand.node().position().x, 0.22f, 1e-5f);
}

TEST_F(JuggleHandTest, ConfigurationFillsTheThrowActions) {
    auto& config = scene.createNode("Config").addComponent<ThrowConfig>();
    config.throwTop = top;
    config.throwCenter = center;
    config.throwBottom = bottom;
    config.hold = hold;
    config.initSlots(true);
    hand.throwActions = {};
    hand.initThrows(&config);
    hand.initPositions(&config);
    EXPECT_EQ(hand.throwActions[JuggleHand::LOW].get(), bottom);
    EXPECT_EQ(hand.throwActions[JuggleHand::CROSS].get(), center);
    EXPECT_EQ(hand.throwActions[JuggleHand::SAME].get(), top);
    EXPECT_EQ(hand.holdTransform.get(), hold);
}

}  // namespace
}  // namespace game
