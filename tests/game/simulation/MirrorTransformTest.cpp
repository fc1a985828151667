/*
 * Checks how a MirrorTransform turns a right-hand pose into its left-hand image across a plane
 * through the reference node. The fixture stores the reference in GameManager, a test places a
 * pose and calls init(), and getPosition() and getRotation() then return the pose itself for false
 * and its mirror image for true. Both answer from what init() captured, so a moved node has to be
 * initialised again.
 */
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"
#include "game/GameManager.h"
#include "simulation/MirrorTransform.h"

namespace game {
namespace {

class MirrorTransformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameManager::resetStatics();
        GameManager::referenceTransform = &ref;
    }
    void TearDown() override { GameManager::resetStatics(); }

    MirrorTransform& pose(const glm::vec3& p, const glm::quat& q) {
        engine::Node& n = scene.createNode("Pose");
        n.setPositionAndRotation(p, q);
        // init() is left to the caller, so a test can choose when the pose is captured.
        return n.addComponent<MirrorTransform>();
    }

    engine::Scene scene;
    engine::Node& ref = scene.createNode("Reference");
};

void expectSameRotation(const glm::quat& a, const glm::quat& b) {
    // The absolute value is needed because q and -q are the same rotation, with a dot product of
    // -1.
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f) << "rotations differ";
}

TEST_F(MirrorTransformTest, MirrorsAcrossTheReferencePlane) {
    const struct {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 leftPosition;
        glm::quat leftRotation;
    } cases[] = {
        {{0.3f, 1.2f, 0.1f}, {1, 0, 0, 0}, {-0.3f, 1.2f, 0.1f}, {1, 0, 0, 0}},
        {{0.5f, 1, 0}, engine::fromEuler(0, 30, 0), {-0.5f, 1, 0}, engine::fromEuler(0, -30, 0)},
        {{0.2f, 1, 0}, engine::fromEuler(40, 0, 0), {-0.2f, 1, 0}, engine::fromEuler(40, 0, 0)},
        {{0.2f, 1, 0},
         engine::fromEuler(10, 20, 30),
         {-0.2f, 1, 0},
         engine::fromEuler(10, -20, -30)},
    };
    for (const auto& c : cases) {
        // The reference sits at the origin without a turn, so mirroring negates x, yaw and roll
        // and leaves pitch alone.
        MirrorTransform& m = pose(c.position, c.rotation);
        m.init();
        EXPECT_NEAR(glm::distance(m.getPosition(false), c.position), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(m.getPosition(true), c.leftPosition), 0.0f, 1e-5f);
        expectSameRotation(m.getRotation(false), c.rotation);
        expectSameRotation(m.getRotation(true), c.leftRotation);
    }
}

TEST_F(MirrorTransformTest, FollowsAMovedAndTurnedReference) {
    ref.setPositionAndRotation({1, 0, 2}, engine::fromEuler(0, 90, 0));
    // Turned 90° about up, the reference's right axis is the world's -z.
    MirrorTransform& m = pose({1.5f, 1, 2.4f}, engine::fromEuler(0, 0, 0));
    m.init();
    // Along the reference's right axis the pose sits at -(2.4 - 2) = -0.4. Mirrored, that becomes
    // 0.4, which is z = 2 - 0.4 = 1.6 in the world, while x and y stay as they are.
    EXPECT_NEAR(glm::distance(m.getPosition(true), glm::vec3(1.5f, 1, 1.6f)), 0.0f, 1e-5f);
    // Mirroring the mirror image gives the pose back.
    const glm::quat back = MirrorTransform::mirrorRotation(m.getRotation(true), &ref);
    expectSameRotation(back, m.getRotation(false));
}

TEST_F(MirrorTransformTest, PoseIsOnlyAsFreshAsItsLastInit) {
    MirrorTransform& m = pose({0.4f, 1, 0}, {1, 0, 0, 0});
    m.init();
    EXPECT_EQ(m.mirrorTransform.get(), &m.node());
    m.node().setPosition({0.6f, 1, 0});
    // The node is at 0.6 by now, but the pose still answers from the 0.4 it captured.
    EXPECT_FLOAT_EQ(m.getPosition(true).x, -0.4f);
    m.init();
    EXPECT_FLOAT_EQ(m.getPosition(true).x, -0.6f);

    // A pose can carry another node's transform.
    engine::Node& carrier = scene.createNode("Carrier");
    carrier.setPosition({0.1f, 2, 0});
    m.mirrorTransform = &carrier;
    m.init();
    EXPECT_FLOAT_EQ(m.getPosition(false).y, 2.0f);
    EXPECT_FLOAT_EQ(m.getPosition(true).x, -0.1f);
}

TEST(MirrorEuler, NegatesYawAndRoll) {
    EXPECT_EQ(MirrorTransform::mirrorEuler({10, 20, 30}), glm::vec3(10, -20, -30));
}

}  // namespace
}  // namespace game
