#include <gtest/gtest.h>

#include "editor/DynamicRotation.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/GameManager.h"

namespace game {
namespace {

// A catch rig as the hands carry it: rig node, "HandPivot", "Hand", optionally "Grab".
class DynamicRotationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameManager::resetStatics();
        GameManager::referenceTransform = &ref;
    }
    void TearDown() override { GameManager::resetStatics(); }

    DynamicRotation& buildRig(const glm::vec3& at, bool withGrab) {
        engine::Node& rig = scene.createNode("Catch");
        rig.setPosition(at);
        engine::Node& pivot = scene.createNode(DynamicRotation::HAND_PIVOT, &rig);
        engine::Node& hand = scene.createNode(DynamicRotation::HAND, &pivot);
        hand.setLocalPosition({0, 0, -0.05f});
        hand.addComponent<MirrorTransform>();
        if (withGrab) {
            engine::Node& grab = scene.createNode(DynamicRotation::GRAB, &hand);
            grab.setLocalPosition({0, 0.03f, 0});
            grab.addComponent<MirrorTransform>();
        }
        return rig.addComponent<DynamicRotation>();
    }

    engine::Scene scene;
    engine::Node& ref = scene.createNode("Reference");
};

TEST_F(DynamicRotationTest, TurnsThePivotByItsOffset) {
    DynamicRotation& rig = buildRig({-0.3f, 1, 0}, true);
    ASSERT_TRUE(rig.getPivot());
    ASSERT_TRUE(rig.getHand());

    rig.getPivot()->setLocalPosition({0, 0, -0.5f});
    rig.doUpdate(false);
    EXPECT_NEAR(rig.pivotEulers.x, 0.0f, 1e-4f);
    EXPECT_NEAR(rig.pivotEulers.y, 0.0f, 1e-4f);

    // 45° to the side: the pivot turns three quarters of it, half of that with adjust.
    rig.getPivot()->setLocalPosition({0.5f, 0, -0.5f});
    rig.doUpdate(false);
    EXPECT_NEAR(rig.pivotEulers.y, -0.75f * 45.0f, 1e-3f);
    rig.doUpdate(true);
    EXPECT_NEAR(rig.pivotEulers.y, -0.375f * 45.0f, 1e-3f);

    // Raised 45°: pitched the full angle.
    rig.getPivot()->setLocalPosition({0, 0.5f, -0.5f});
    rig.doUpdate(false);
    EXPECT_NEAR(std::fabs(rig.pivotEulers.x), 45.0f, 1e-3f);
    EXPECT_NEAR(rig.pivotEulers.z, 0.0f, 1e-6f);
}

TEST_F(DynamicRotationTest, UpdateRefreshesTheHandAndGrabPoses) {
    DynamicRotation& rig = buildRig({-0.3f, 1, 0}, true);
    rig.getPivot()->setLocalPosition({0.1f, 0.2f, -0.4f});
    rig.doUpdate(false);
    const engine::Node& hand = rig.getHand()->node();
    EXPECT_NEAR(glm::distance(rig.getHand()->getPosition(false), hand.position()), 0, 1e-5f);
    EXPECT_NEAR(rig.getHand()->getPosition(true).x, -hand.position().x, 1e-5f);
    const glm::vec3 grab = rig.grab->node().position();
    EXPECT_NEAR(glm::distance(rig.getGrabPosition(false), grab), 0, 1e-5f);
    EXPECT_NEAR(rig.getGrabPosition(true).x, -grab.x, 1e-5f);
}

TEST_F(DynamicRotationTest, PivotAtTheRigOriginFacesAhead) {
    DynamicRotation& rig = buildRig({0, 1, 0}, false);
    rig.reset();
    rig.doUpdate(false);
    EXPECT_EQ(rig.pivotEulers, glm::vec3(0.0f));
    EXPECT_FALSE(rig.grab);
}

TEST_F(DynamicRotationTest, SetPositionReachesOutsideTargetsOnlyPart_Way) {
    const struct {
        float target;
        bool left;
        float pivotX;  // world x of the pivot afterwards (reference at the origin)
        bool adjusted;
    } cases[] = {
        {0.0f, false, 0.0f, false},    // the centre line
        {1.0f, false, 0.6f, true},     // one unit to the outside: 60 %
        {-1.0f, false, -1.0f, false},  // one unit to the inside: all the way
        {-1.0f, true, 0.6f, true},     // the left hand's outside is the other way
        {1.0f, true, -1.0f, false},
    };
    for (const auto& c : cases) {
        DynamicRotation& rig = buildRig({-0.3f, 1, 0}, false);
        rig.setPosition(c.target, 0.1f, c.left);
        const engine::Node& pivot = *rig.getPivot();
        EXPECT_NEAR(pivot.position().x, c.pivotX, 1e-5f) << "target " << c.target;
        EXPECT_NEAR(pivot.position().y, 1.1f, 1e-5f);
        EXPECT_NEAR(pivot.position().z, -0.3f, 1e-5f);
        // The sideways turn is halved exactly when the target lies outside.
        const glm::vec3 d = pivot.position() - rig.node().position();
        const float fullYaw = -glm::degrees(std::atan2(d.x, -d.z));
        const float expected = 0.75f * (c.adjusted ? 0.5f : 1.0f) * fullYaw;
        EXPECT_NEAR(rig.pivotEulers.y, expected, 1e-3f) << "target " << c.target;
    }
}

TEST_F(DynamicRotationTest, SetPositionIsMeasuredFromTheReference) {
    ref.setPosition({2, 0, 0});
    DynamicRotation& rig = buildRig({1.7f, 1, 0}, false);
    rig.setPosition(3.0f, 0.0f, false);  // one unit outside the reference's centre
    EXPECT_NEAR(rig.getPivot()->position().x, 2.6f, 1e-5f);
}

}  // namespace
}  // namespace game
