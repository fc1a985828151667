/*
 * Checks the camera's mapping between screen pixels and world space in both directions, and how
 * the main camera is chosen. One posed camera serves all tests: rays from pixels are compared with
 * the node's axes, projected back to pixels and matched against the view-projection matrix. Pixel
 * coordinates start at the bottom left.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/math/Euler.h"
#include "engine/render/Camera.h"

namespace {

using engine::Camera;

class CameraTest : public ::testing::Test {
  protected:
    // Tilted on two axes and moved off the origin, so mixing up world and camera axes would show
    // in the results.
    CameraTest() {
        node.setPosition({0.3f, 1.6f, -5.0f});
        node.setRotation(engine::fromEuler(12.0f, -8.0f, 0.0f));
    }
    engine::Scene scene;
    engine::Node& node = scene.createNode("Main Camera");
    Camera& camera = node.addComponent<Camera>();
    const glm::vec2 screen{1280.0f, 720.0f};
};

TEST_F(CameraTest, CentrePixelLooksAlongForward) {
    const engine::Ray ray = camera.screenPointToRay(screen * 0.5f, screen);
    EXPECT_NEAR(glm::dot(ray.direction, node.forward()), 1.0f, 1e-5f);
    // Rays start on the near plane, not at the camera's own position.
    EXPECT_NEAR(glm::length(ray.origin - (node.position() + node.forward() * camera.nearClipPlane)),
                0.0f, 1e-5f);
}

TEST_F(CameraTest, ScreenAxesAreRightAndUpWithOriginBottomLeft) {
    // The camera looks along +z with +x to the right: the right edge of the screen is
    // towards the node's right, the top edge towards its up.
    const auto right = camera.screenPointToRay({screen.x, screen.y * 0.5f}, screen).direction;
    const auto top = camera.screenPointToRay({screen.x * 0.5f, screen.y}, screen).direction;
    const auto bottomLeft = camera.screenPointToRay({0.0f, 0.0f}, screen).direction;
    EXPECT_GT(glm::dot(right, node.right()), 0.2f);
    EXPECT_GT(glm::dot(top, node.up()), 0.2f);
    EXPECT_LT(glm::dot(bottomLeft, node.right()), -0.2f);
    EXPECT_LT(glm::dot(bottomLeft, node.up()), -0.1f);
    // The vertical field of view spans the screen's height.
    const auto bottom = camera.screenPointToRay({screen.x * 0.5f, 0.0f}, screen).direction;
    // Top and bottom are the middle of their edges, so the angle between them is the whole field
    // of view and not half.
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(top, bottom))), camera.fieldOfView, 1e-3f);
}

TEST_F(CameraTest, WorldToScreenInvertsTheRay) {
    const glm::vec2 pixels[] = {{100.0f, 650.0f}, {640.0f, 360.0f}, {1200.0f, 20.0f}};
    for (const glm::vec2 pixel : pixels) {
        const engine::Ray ray = camera.screenPointToRay(pixel, screen);
        const glm::vec3 p = camera.worldToScreenPoint(ray.at(7.5f), screen);
        EXPECT_NEAR(p.x, pixel.x, 1e-2f);
        EXPECT_NEAR(p.y, pixel.y, 1e-2f);
        // The returned z is the depth along forward. It equals the 7.5 travelled along the ray
        // only for the centre pixel; off-centre pixels give less.
        EXPECT_NEAR(p.z, glm::dot(ray.at(7.5f) - node.position(), node.forward()), 1e-4f);
    }
    EXPECT_LT(camera.worldToScreenPoint(node.position() - node.forward(), screen).z, 0.0f);
}

TEST_F(CameraTest, ProjectionAgreesWithWorldToScreen) {
    const glm::vec3 world(0.5f, 1.0f, 0.5f);
    const glm::vec4 clip = camera.viewProjectionMatrix(screen) * glm::vec4(world, 1.0f);
    ASSERT_GT(clip.w, 0.0f);
    // The perspective divide, valid because w was just checked to be positive.
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const glm::vec3 p = camera.worldToScreenPoint(world, screen);
    // Maps -1..1 to pixels: an x of 0 becomes 0.5 * 1280 = 640.
    EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * screen.x, p.x, 1e-2f);
    EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * screen.y, p.y, 1e-2f);
    // Depth runs from -1 on the near plane to 1 on the far plane.
    const auto depthAt = [&](float d) {
        const glm::vec4 c = camera.viewProjectionMatrix(screen) *
                            glm::vec4(node.position() + node.forward() * d, 1.0f);
        return c.z / c.w;
    };
    EXPECT_NEAR(depthAt(camera.nearClipPlane), -1.0f, 1e-4f);
    EXPECT_NEAR(depthAt(camera.farClipPlane), 1.0f, 1e-3f);
}

// An untagged second camera changes nothing, a tagged one wins, and deactivating its node gives
// the role back.
TEST_F(CameraTest, MainPrefersTheTaggedCamera) {
    auto& other = scene.createNode("Other");
    other.addComponent<Camera>();
    EXPECT_EQ(Camera::main(scene), &camera);
    other.setTag("MainCamera");
    EXPECT_EQ(Camera::main(scene), other.getComponent<Camera>());
    other.setActive(false);
    EXPECT_EQ(Camera::main(scene), &camera);
}

TEST_F(CameraTest, RayUsesTheInputScreenSize) {
    scene.input().setScreenSize(800, 600);
    // (400, 300) is the centre only for the 800 x 600 size just set, so using another size would
    // turn the ray away from forward.
    const auto a = camera.screenPointToRay({400.0f, 300.0f}).direction;
    EXPECT_NEAR(glm::dot(a, node.forward()), 1.0f, 1e-5f);
}

}  // namespace
