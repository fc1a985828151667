/*
 * These tests hold rigid bodies to exact numbers: paths, spins, force modes, mass centres, step
 * counts and raycasts. Most build bodies through the shared fixture, run whole fixed steps and
 * compare with values worked out by hand. Tests that need a fresh world or other time settings for
 * each case make their own Scene. The last part runs one crowded scene twice and compares the
 * final states bit by bit.
 */
#include <cstring>

#include <gtest/gtest.h>
#include <glm/gtx/quaternion.hpp>

#include "PhysicsFixture.h"
#include "engine/math/Euler.h"
#include "engine/physics/CapsuleCollider.h"

namespace physics_test {
namespace {

using engine::ForceMode;
using engine::Node;
using engine::RigidBody;

TEST_F(PhysicsTest, LaunchedSphereFollowsTheSemiImplicitEulerPathAndLandsOnTheFloor) {
    addFloor();
    RigidBody& ball = addBall("Ball", {0.0f, 1.0f, 0.0f});
    ball.setAngularDrag(0.0f);
    ball.addForce({0.5f, 6.0f, 0.0f}, ForceMode::VelocityChange);
    EXPECT_FLOAT_EQ(ball.velocity().y, 6.0f);  // a velocity change is immediate

    // The recurrence Bullet integrates: velocity first, then position with the new velocity.
    const float dt = 0.02f;
    // v and p are a second, independent simulation that advances in lockstep with the ball.
    glm::vec3 v(0.5f, 6.0f, 0.0f);
    glm::vec3 p(0.0f, 1.0f, 0.0f);
    for (int i = 0; i < 100; ++i) {
        steps(1);
        // Order matters. The first step gives v.y = 6 - 0.1962 = 5.8038 and p.y = 1 + 5.8038 *
        // 0.02 = 1.1161. Moving first would give 1.12, an error of about 0.004 against a tolerance
        // of 0.0001.
        v.y += -9.81f * dt;
        p += v * dt;
        // The prediction knows nothing of the floor. It falls from about 0.52 to 0.38 on step 65,
        // so 64 steps are compared before this ends the loop.
        if (p.y < 0.4f) break;  // the floor is near: contacts take over
        ASSERT_NEAR(ball.node().position().y, p.y, 1e-4f) << "step " << i;
        ASSERT_NEAR(ball.node().position().x, p.x, 1e-4f) << "step " << i;
        ASSERT_NEAR(ball.velocity().y, v.y, 1e-4f) << "step " << i;
    }
    // The closed form 1 + v²/2g overshoots the integrated apex by a few centimetres.
    steps(150);
    // Three more seconds let the bounces die out, leaving the centre one radius above the floor.
    EXPECT_NEAR(ball.node().position().y, 0.1f, 0.01f);
    EXPECT_NEAR(ball.velocity().y, 0.0f, 0.05f);
}

TEST_F(PhysicsTest, GameCodeMovingADynamicNodeMovesTheBodyAndKeepsItsVelocity) {
    RigidBody& ball = addBall("Ball", {0.0f, 5.0f, 0.0f});
    ball.setUseGravity(false);
    ball.setVelocity({1.0f, 0.0f, 0.0f});
    steps(5);
    EXPECT_NEAR(ball.node().position().x, 0.1f, 1e-5f);
    // Written between steps, so the next step has to start from here rather than from the body's
    // former place: 3 + 1 * 0.02 = 3.02.
    ball.node().setPosition({3.0f, 2.0f, 1.0f});
    steps(1);
    EXPECT_NEAR(ball.node().position().x, 3.02f, 1e-5f);
    EXPECT_NEAR(ball.node().position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(ball.velocity().x, 1.0f, 1e-5f);
}

// One prop goes through held, thrown and caught, with the parent and the kinematic flag changing
// at each stage.
TEST_F(PhysicsTest, KinematicBodyUnderAMovingParentFollowsItAndIsThrownFromThere) {
    Node& stage = scene.createNode("Stage");
    stage.setPosition({0.0f, 0.0f, 2.0f});
    Node& hand = scene.createNode("Hand");
    RigidBody& prop = addBall("Prop", {0.0f, 0.0f, 0.0f}, 0.1f);
    prop.setKinematic(true);
    prop.node().setParent(&hand, false);

    // While held, the prop goes wherever the hand goes, and physics sees it there.
    for (int i = 1; i <= 10; ++i) {
        hand.setPosition({0.1f * static_cast<float>(i), 1.0f, 0.0f});
        steps(1);
        EXPECT_EQ(prop.node().parent(), &hand);
        EXPECT_NEAR(glm::distance(prop.position(), hand.position()), 0.0f, 1e-5f);
    }
    engine::RaycastHit hit;
    // The ray drops from y = 5 onto a ball centred at y = 1 with radius 0.1, so it travels 5 - 1.1
    // = 3.9.
    ASSERT_TRUE(world.raycast({{1.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, 10.0f, hit));
    EXPECT_EQ(hit.rigidBody, &prop);
    EXPECT_NEAR(hit.distance, 3.9f, 1e-3f);

    // Released: a child of the stage, free under gravity from the hand's place.
    prop.node().setParent(&stage, true);
    prop.setKinematic(false);
    prop.addForce({0.0f, 3.0f, 0.0f}, ForceMode::VelocityChange);
    steps(1);
    EXPECT_EQ(prop.node().parent(), &stage);
    EXPECT_NEAR(prop.node().position().x, 1.0f, 1e-5f);
    // Gravity acts before the move: (3 - 0.1962) * 0.02 = 0.0561 above the hand's height of 1.
    EXPECT_NEAR(prop.node().position().y, 1.0f + (3.0f - 9.81f * 0.02f) * 0.02f, 1e-5f);
    EXPECT_NEAR(prop.node().localPosition().z, -2.0f, 1e-5f);

    // Caught again: back under the hand, kinematic, at rest.
    prop.setKinematic(true);
    prop.node().setParent(&hand, true);
    // Keeping the world position on the new parent leaves the prop 0.0561 above the hand, so the
    // local offset has to be cleared as well.
    prop.node().setLocalPosition(glm::vec3(0.0f));
    steps(1);
    EXPECT_EQ(prop.node().parent(), &hand);
    EXPECT_NEAR(glm::distance(prop.node().position(), hand.position()), 0.0f, 1e-5f);
}

// The three cases are a spin above the default limit, one under a raised limit, and one above even
// the raised limit.
TEST_F(PhysicsTest, AngularSpeedIsClampedToTheLargestAllowed) {
    struct Case {
        float maxAngularVelocity;
        float spin;
        float expected;
    };
    const Case cases[] = {{7.0f, 50.0f, 7.0f}, {200.0f, 50.0f, 50.0f}, {200.0f, 500.0f, 200.0f}};
    for (const Case& c : cases) {
        engine::Scene s;
        Node& node = s.createNode("Spinner");
        auto& body = node.addComponent<RigidBody>();
        node.addComponent<engine::SphereCollider>();
        body.setUseGravity(false);
        body.setAngularDrag(0.0f);
        // Read before the setter runs, so this pins the default of 7 rad/s in each new scene.
        EXPECT_FLOAT_EQ(body.maxAngularVelocity(), 7.0f);
        body.setMaxAngularVelocity(c.maxAngularVelocity);
        // VelocityChange adds the spin as it is, without dividing by inertia, so the expected
        // speeds need no shape data.
        body.addRelativeTorque({0.0f, 0.0f, c.spin}, ForceMode::VelocityChange);
        for (int i = 0; i < 3; ++i) s.frame(0.02);
        EXPECT_NEAR(glm::length(body.angularVelocity()), c.expected, 1e-3f)
            << "max " << c.maxAngularVelocity << " spin " << c.spin;
    }
}

TEST_F(PhysicsTest, FastSpinsTurnTheBodyAllTheWayEachStep) {
    // 50 rad/s is past what Bullet turns a body by in one 20 ms step on its own.
    for (const float spin : {10.0f, 50.0f, 150.0f}) {
        engine::Scene s;
        Node& node = s.createNode("Club");
        auto& body = node.addComponent<RigidBody>();
        node.addComponent<engine::CapsuleCollider>();
        body.setUseGravity(false);
        body.setAngularDrag(0.0f);
        // With the default limit of 7 rad/s all three spins would be cut down before they turned
        // the body.
        body.setMaxAngularVelocity(200.0f);
        body.setAngularVelocity({0.0f, 0.0f, spin});
        s.frame(0.02);
        // One step turns the body by spin * 0.02: 0.2, 1 and 3 radians for the three cases.
        const glm::quat expected = glm::angleAxis(spin * 0.02f, glm::vec3(0.0f, 0.0f, 1.0f));
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped.
        EXPECT_NEAR(std::abs(glm::dot(node.rotation(), expected)), 1.0f, 1e-5f) << spin;
    }
}

TEST_F(PhysicsTest, ForceModesScaleByMassAndStep) {
    RigidBody& body = addBall("Body", {0.0f, 0.0f, 0.0f});
    body.setUseGravity(false);
    body.setMass(2.0f);
    body.addForce({4.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    // An impulse is divided by mass and shows at once: 4 / 2 = 2.
    EXPECT_NEAR(body.velocity().x, 2.0f, 1e-6f);
    body.addForce({0.0f, 10.0f, 0.0f}, ForceMode::Force);
    body.addForce({0.0f, 0.0f, 3.0f}, ForceMode::Acceleration);
    EXPECT_NEAR(body.velocity().y, 0.0f, 1e-6f);  // forces act over the step
    steps(1);
    // A force is divided by mass and spread over the step, 10 / 2 * 0.02 = 0.1, while an
    // acceleration below ignores the mass: 3 * 0.02 = 0.06.
    EXPECT_NEAR(body.velocity().y, 10.0f / 2.0f * 0.02f, 1e-5f);
    EXPECT_NEAR(body.velocity().z, 3.0f * 0.02f, 1e-5f);
    steps(1);
    // A force still applied in the second step would have doubled this to 0.2.
    EXPECT_NEAR(body.velocity().y, 0.1f, 1e-5f);  // and only over that step

    // A torque in the body's frame turns about the body's own axes, as its node stands now.
    body.setAngularDrag(0.0f);
    // A quarter turn about y carries the body's z axis onto world x, so a torque about local z
    // must appear in w.x. No step runs in between, so the torque has to use the node's new
    // rotation.
    body.node().setRotation(engine::fromEuler(0.0f, 90.0f, 0.0f));
    body.addRelativeTorque({0.0f, 0.0f, 1.0f}, ForceMode::VelocityChange);
    const glm::vec3 w = body.angularVelocity();
    EXPECT_NEAR(w.x, 1.0f, 1e-5f);
    EXPECT_NEAR(w.z, 0.0f, 1e-5f);
}

TEST_F(PhysicsTest, CentreOfMassOffsetsTheBodyNotTheNode) {
    RigidBody& body = addBall("Club", {1.0f, 2.0f, 3.0f});
    body.setUseGravity(false);
    body.setCenterOfMass({0.0f, 0.2f, 0.0f});
    EXPECT_NEAR(glm::distance(body.worldCenterOfMass(), glm::vec3(1.0f, 2.2f, 3.0f)), 0.0f, 1e-5f);
    // A step writes the body's pose back to the node. If the offset were not taken off again, the
    // node would jump up by 0.2.
    steps(1);
    EXPECT_NEAR(glm::distance(body.node().position(), glm::vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
    // Spinning about the centre of mass swings the node's origin around it.
    body.setAngularDrag(0.0f);
    body.setAngularVelocity({0.0f, 0.0f, 3.14159265f});
    // Fifty steps make one second, or half a turn at pi rad/s. The node's origin goes from 0.2
    // below the mass centre at 2.2 to 0.2 above it, ending at 2.4.
    steps(50);
    EXPECT_NEAR(body.node().position().y, 2.4f, 1e-3f);
    EXPECT_NEAR(body.worldCenterOfMass().y, 2.2f, 1e-4f);
}

TEST_F(PhysicsTest, FixedStepsRunFiftyTimesPerRealSecondAtAnyTimeScale) {
    struct Case {
        float timeScale;
        float fixedStep;
    };
    for (const Case c : {Case{1.0f, 0.02f}, Case{0.5f, 0.01f}}) {
        engine::Scene s;
        s.time().setTimeScale(c.timeScale);
        s.time().setFixedDeltaTime(c.fixedStep);
        engine::PhysicsWorld& w = engine::PhysicsWorld::of(s);
        Node& node = s.createNode("Ball");
        node.setPosition({0.0f, 10.0f, 0.0f});
        auto& body = node.addComponent<RigidBody>();
        node.addComponent<engine::SphereCollider>();
        // Sixty frames add up to one real second. At half speed that is 0.5 s of game time, and
        // 0.5 / 0.01 is again 50 steps.
        for (int i = 0; i < 60; ++i) s.frame(1.0 / 60.0);
        EXPECT_EQ(w.stepCount(), 50) << "time scale " << c.timeScale;
        // Half speed: half a second of game time in fifty shorter steps.
        const float dt = c.fixedStep;
        EXPECT_NEAR(body.velocity().y, -9.81f * dt * 50, 1e-3f) << "time scale " << c.timeScale;
        // The drop after n steps is g * dt * dt * (1 + 2 + ... + n). For n = 50 the sum is 1275,
        // so the ball falls 5.003 m at full speed and 1.251 m at half speed.
        EXPECT_NEAR(node.position().y, 10.0f - 9.81f * dt * dt * (50 * 51 / 2), 1e-3f)
            << "time scale " << c.timeScale;
    }
}

TEST_F(PhysicsTest, DestroyingAFlyingBodyTakesItOutOfTheWorld) {
    addFloor();
    // The centres are 0.2 apart and both radii are 0.1, so the doomed ball starts out just
    // touching the one that survives.
    RigidBody& doomed = addBall("Doomed", {0.0f, 0.5f, 0.0f});
    RigidBody& other = addBall("Other", {0.0f, 0.3f, 0.0f});
    steps(2);
    scene.destroy(doomed.node());
    steps(1);
    EXPECT_EQ(scene.find("Doomed"), nullptr);
    steps(60);
    EXPECT_NEAR(other.node().position().y, 0.1f, 0.01f);
    engine::RaycastHit hit;
    // The ray comes down through the column where the destroyed ball was; a body left in the world
    // there could be hit first.
    EXPECT_TRUE(world.raycast({{0.0f, 2.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, 10.0f, hit));
    EXPECT_EQ(hit.rigidBody, &other);
}

// The paddle is moved only through its node. Its face reaches the ball once its centre passes x =
// -0.2, during step 27 of 40, which leaves the rest to carry the ball along.
TEST_F(PhysicsTest, AMovingKinematicBodyPushesWhatItMeets) {
    Node& paddle = scene.createNode("Paddle");
    paddle.setPosition({-1.0f, 0.0f, 0.0f});
    auto& paddleBody = paddle.addComponent<engine::RigidBody>();
    paddleBody.setKinematic(true);
    paddle.addComponent<engine::BoxCollider>().setSize({0.2f, 1.0f, 1.0f});
    engine::RigidBody& ball = addBall("Ball", {0.0f, 0.0f, 0.0f});
    ball.setUseGravity(false);
    for (int i = 1; i <= 40; ++i) {
        paddle.setPosition({-1.0f + 0.03f * static_cast<float>(i), 0.0f, 0.0f});  // 1.5 m/s
        steps(1);
    }
    // Carried along at the paddle's speed, not merely shoved out of the way.
    EXPECT_GT(ball.velocity().x, 1.0f);
    // Moving the node does not change the velocity the kinematic body reports, even though the
    // ball was pushed at that speed.
    EXPECT_EQ(paddleBody.velocity(), glm::vec3(0.0f));
}

// Everything the game varies per run: many props, spins, a slanted wall, contacts.
struct Snapshot {
    // Thirteen floats per body in creation order: position, rotation, velocity, angular velocity.
    // The 14 props give 182 values.
    std::vector<float> values;
};

// Builds everything from constants and the loop index, with its own Scene, so two calls share no
// state and have the same inputs.
Snapshot runScene() {
    engine::Scene s;
    engine::PhysicsWorld::of(s);
    Node& floor = s.createNode("Floor");
    floor.setPosition({0.0f, -0.5f, 0.0f});
    floor.addComponent<engine::BoxCollider>().setSize({10.0f, 1.0f, 10.0f});
    Node& wall = s.createNode("Wall");
    wall.setPosition({1.0f, 0.5f, 0.0f});
    wall.setRotation(engine::fromEuler(0.0f, 0.0f, 30.0f));
    wall.addComponent<engine::BoxCollider>().setSize({0.2f, 2.0f, 4.0f});
    Node& volume = s.createNode("Volume");
    volume.setPosition({0.0f, 1.0f, 0.0f});
    auto& trigger = volume.addComponent<engine::BoxCollider>();
    trigger.setSize({1.0f, 0.3f, 1.0f});
    trigger.setTrigger(true);
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 14; ++i) {
        const float f = static_cast<float>(i);
        Node& n = s.createNode("Prop" + std::to_string(i));
        // Neighbours stay about 0.17 apart while the radii grow from 0.05 to 0.115, so the topmost
        // props already overlap when the run begins.
        n.setPosition({-0.5f + 0.07f * f, 0.5f + 0.15f * f, 0.03f * static_cast<float>(i % 3)});
        auto& body = n.addComponent<RigidBody>();
        body.setMaxAngularVelocity(200.0f);
        body.setCenterOfMass({0.0f, 0.01f * static_cast<float>(i % 4), 0.0f});
        n.addComponent<engine::SphereCollider>().setRadius(0.05f + 0.005f * f);
        body.addForce({0.5f * static_cast<float>(i % 5) - 1.0f, 3.0f + 0.2f * f, 0.1f * f},
                      engine::ForceMode::VelocityChange);
        body.addRelativeTorque({1.0f, 0.5f * f, 10.0f}, engine::ForceMode::VelocityChange);
        bodies.push_back(&body);
    }
    for (int i = 0; i < 1000; ++i) s.frame(0.02);
    Snapshot out;
    for (RigidBody* b : bodies) {
        const glm::vec3 p = b->node().position();
        const glm::quat r = b->node().rotation();
        const glm::vec3 v = b->velocity();
        const glm::vec3 w = b->angularVelocity();
        out.values.insert(out.values.end(),
                          {p.x, p.y, p.z, r.x, r.y, r.z, r.w, v.x, v.y, v.z, w.x, w.y, w.z});
    }
    return out;
}

TEST(PhysicsDeterminism, SameInputsGiveBitIdenticalStatesAfterAThousandSteps) {
    const Snapshot first = runScene();
    const Snapshot second = runScene();
    // Must stop the test on a mismatch, because memcmp below reads both buffers for the length of
    // the first.
    ASSERT_EQ(first.values.size(), second.values.size());
    EXPECT_EQ(
        std::memcmp(first.values.data(), second.values.data(), first.values.size() * sizeof(float)),
        0);
}

}  // namespace
}  // namespace physics_test
