/*
 * Checks where the camera stands for a given height. The controller places it on the line through
 * a low and a high view, with position and pitch moving together, and adds the juggler's adjusted
 * height taken from GameManager's static pointer. The first test calls the controller directly,
 * the second goes through GameManager and then removes the juggler.
 */
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"
#include "game/GameManager.h"
#include "presentation/CameraController.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

class CameraControllerTest : public ::testing::Test {
  protected:
    // The statics are reset before the juggler is entered, as a later reset would undo it. With
    // heights from 1 to 3, each unit of height is half the way between the two views.
    void SetUp() override {
        GameManager::resetStatics();
        jugglerNode.setActive(false);
        juggler.adjustedHeight = 0.0f;
        GameManager::juggler = &juggler;
        low.setLocalPosition({0.0f, 1.0f, -4.0f});
        low.setLocalRotation(engine::fromEuler(5.0f, 0.0f, 0.0f));
        high.setLocalPosition({0.0f, 2.0f, -6.0f});
        high.setLocalRotation(engine::fromEuler(15.0f, 0.0f, 0.0f));
        controller.minPosition = &low;
        controller.maxPosition = &high;
        controller.camTransform = &cam;
        controller.minHeight = 1.0f;
        controller.maxHeight = 3.0f;
    }
    // The static pointer refers to a juggler owned by this fixture's scene and must not outlive
    // it.
    void TearDown() override { GameManager::resetStatics(); }

    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    void expectAt(const glm::vec3& position, float pitch) {
        EXPECT_NEAR(glm::distance(cam.localPosition(), position), 0.0f, 1e-5f);
        const glm::quat q = engine::fromEuler(pitch, 0.0f, 0.0f);
        EXPECT_NEAR(std::abs(glm::dot(cam.localRotation(), q)), 1.0f, 1e-5f);
    }

    // The order of declaration matters: each reference below is initialised from members above it.
    engine::Scene scene;
    engine::Node& jugglerNode = scene.createNode("Juggler");
    Juggler& juggler = jugglerNode.addComponent<Juggler>();
    engine::Node& rig = scene.createNode("Rig");
    engine::Node& low = scene.createNode("Low", &rig);
    engine::Node& high = scene.createNode("High", &rig);
    engine::Node& cam = scene.createNode("Camera", &rig);
    CameraController& controller = rig.addComponent<CameraController>();
};

TEST_F(CameraControllerTest, HeightsAlongTheLineBetweenTheViewsAndBeyond) {
    struct Case {
        float height, adjusted;
        glm::vec3 position;
        float pitch;
    };
    // The share of the way is (height + adjusted - 1) / 2. Height 5 gives 2, so y = 1 + 2 * 1 = 3,
    // z = -4 - 2 * 2 = -8 and pitch = 5 + 2 * 10 = 25. Shares below 0 are held at 0, but there is
    // no upper limit.
    const Case cases[] = {
        {0.0f, 0.0f, {0.0f, 1.0f, -4.0f}, 5.0f},   // below the low view: held at it
        {1.0f, 0.0f, {0.0f, 1.0f, -4.0f}, 5.0f},   // the low view
        {2.0f, 0.0f, {0.0f, 1.5f, -5.0f}, 10.0f},  // half way
        {3.0f, 0.0f, {0.0f, 2.0f, -6.0f}, 15.0f},  // the high view
        {5.0f, 0.0f, {0.0f, 3.0f, -8.0f}, 25.0f},  // on past it
        {1.0f, 1.0f, {0.0f, 1.5f, -5.0f}, 10.0f},  // the hands' height counts too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        juggler.adjustedHeight = c.adjusted;
        controller.setHeight(c.height);
        expectAt(c.position, c.pitch);
    }
}

TEST_F(CameraControllerTest, GameManagerPassesTheHeightToItsCurrentCamera) {
    engine::Node& gmNode = scene.createNode("GameManager");
    gmNode.setActive(false);
    auto& gm = gmNode.addComponent<GameManager>();
    gm.currentCamera = &controller;
    gmNode.setActive(true);
    // Entered again after the activation, so the test's own juggler is certain to be the current
    // one.
    GameManager::juggler = &juggler;
    GameManager::setCameraHeight(3.0f);
    expectAt({0.0f, 2.0f, -6.0f}, 15.0f);

    // Without a juggler nothing moves.
    GameManager::juggler = nullptr;
    // This controller drives the same camera node, so any movement it made would show in the check
    // below.
    CameraController& other = scene.createNode("Other").addComponent<CameraController>();
    other.minPosition = &low;
    other.maxPosition = &high;
    other.camTransform = &cam;
    other.setHeight(1.0f);
    expectAt({0.0f, 2.0f, -6.0f}, 15.0f);
}

}  // namespace
}  // namespace game
