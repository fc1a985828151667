/*
 * Two balls meet head-on to show how a collision group changes contacts. Bodies sharing a non-zero
 * group pass through each other while their triggers still fire. Different groups, or group 0 on
 * both, collide. The launch helper builds the pair, runs half a second of physics and leaves the
 * hooks in a journal that the tests count.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Two balls flying head-on; each also carries a trigger volume.
struct HeadOn {
    engine::RigidBody* a;
    engine::RigidBody* b;
    std::vector<std::string> journal;
};

class CollisionGroupTest : public PhysicsTest {
  protected:
    // Centres start 1 m apart and close at 4 m/s, so the 0.1 m balls touch after 0.8 / 4 = 0.2 s.
    // The 25 steps cover 0.5 s, which takes an unhindered A from -0.5 to 0.5.
    void launch(HeadOn& h, int groupA, int groupB) {
        h.a = &addBall("A", {-0.5f, 1, 0});
        h.b = &addBall("B", {0.5f, 1, 0});
        for (engine::RigidBody* body : {h.a, h.b}) {
            body->setUseGravity(false);
            engine::Node& volume = scene.createNode("Volume", &body->node());
            auto& v = volume.addComponent<engine::SphereCollider>();
            v.setRadius(0.15f);
            v.setTrigger(true);
            body->node().addComponent<EventLog>(&h.journal, body->node().name());
        }
        h.a->setCollisionGroup(groupA);
        h.b->setCollisionGroup(groupB);
        h.a->setVelocity({2, 0, 0});
        h.b->setVelocity({-2, 0, 0});
        steps(25);
    }
    static int count(const std::vector<std::string>& journal, const std::string& line) {
        return static_cast<int>(std::count(journal.begin(), journal.end(), line));
    }
};

TEST_F(CollisionGroupTest, BodiesOfOneGroupPassThroughButTheirTriggersMeet) {
    HeadOn h;
    launch(h, 3, 3);
    EXPECT_GT(h.a->node().position().x, 0.3f);  // passed through
    EXPECT_NEAR(h.a->velocity().x, 2.0f, 1e-4f);
    EXPECT_EQ(count(h.journal, "A:collide:B"), 0);
    EXPECT_GT(count(h.journal, "A:enter:Volume"), 0);
}

TEST_F(CollisionGroupTest, OtherGroupsAndGroupZeroCollide) {
    for (const auto& [ga, gb] : {std::pair{3, 4}, std::pair{0, 0}}) {
        HeadOn h;
        // Group 3 meets group 4, then 0 meets 0: an equal group of zero does not exempt the pair.
        launch(h, ga, gb);
        EXPECT_LT(h.a->node().position().x, 0.0f) << ga << "/" << gb;
        EXPECT_EQ(count(h.journal, "A:collide:B"), 1) << ga << "/" << gb;
        // The balls must go before h does, because their EventLogs write through a pointer to
        // h.journal. Flushing also clears the path for the next pair.
        scene.destroy(h.a->node());
        scene.destroy(h.b->node());
        scene.flushDestroyed();
    }
}

TEST_F(CollisionGroupTest, GroupedBodiesStillLandOnTheFloor) {
    addFloor();
    engine::RigidBody& ball = addBall("Ball", {0, 0.5f, 0});
    ball.setCollisionGroup(3);
    steps(60);
    EXPECT_NEAR(ball.node().position().y, 0.1f, 0.02f);
}

TEST_F(CollisionGroupTest, CopiesKeepTheirGroup) {
    engine::RigidBody& ball = addBall("Ball", {0, 0.5f, 0});
    ball.setCollisionGroup(5);
    engine::Node& copy = scene.instantiate(ball.node());
    EXPECT_EQ(copy.getComponent<engine::RigidBody>()->collisionGroup(), 5);
}

}  // namespace
}  // namespace physics_test
