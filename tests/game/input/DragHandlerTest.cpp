/*
 * Checks that dragging over a surface is reported as steps in world space. A pixel is projected
 * from the camera onto the collider, and each frame of a drag reports the difference between the
 * new point and the last one. The fixture records these steps and counts the completion calls.
 * Input has to be set before the pointer call or the frame that reads it.
 */
#include "input/DragHandler.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"

namespace game {
namespace {

// A camera 5 m in front of a 2 m wide drag surface standing upright at the origin, on a
// 1000 x 600 screen: the middle of the screen is the middle of the surface.
class DragHandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene.input().setScreenSize(1000, 600);
        engine::Node& camNode = scene.createNode("Camera");
        camNode.setPosition({0.0f, 0.0f, -5.0f});
        camNode.lookAt({0.0f, 0.0f, 0.0f});
        auto& cam = camNode.addComponent<engine::Camera>();
        engine::Node& surface = scene.createNode("Surface");
        auto& box = surface.addComponent<engine::BoxCollider>();
        box.setSize({2.0f, 2.0f, 0.02f});
        box.setTrigger(true);
        drag = &scene.createNode("Drag").addComponent<DragHandler>();
        drag->cam = &cam;
        drag->coll = &box;
        drag->onDrag = [this](glm::vec3 d) { steps.push_back(d); };
        drag->onDragComplete = [this] { ++completes; };
        // This frame runs before the test proper and can already call onDragComplete, so the
        // counter is set back to zero after it.
        scene.frame(1.0 / 60.0);
        completes = 0;
    }

    // Expected points come from the handler's own projection, so the step tests compare movements
    // and do not repeat the camera's geometry.
    glm::vec3 worldAt(glm::vec2 pixel) {
        glm::vec3 p(-99.0f);
        drag->getWorldPos(pixel, p);
        return p;
    }

    void mouseFrame(glm::vec2 pixel) {
        scene.input().setMousePosition(pixel);
        scene.frame(1.0 / 60.0);
    }

    engine::Scene scene;
    DragHandler* drag = nullptr;
    std::vector<glm::vec3> steps;
    int completes = 0;
};

void expectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(DragHandlerTest, StepsAreTheWorldMovementUnderTheMouseUntilPointerUp) {
    const glm::vec2 start(500, 300), mid(560, 330), end(620, 280);
    // The box is 0.02 thick and the camera stands on the negative z side, so the ray meets the
    // front face at z = -0.01.
    expectNear(worldAt(start), {0.0f, 0.0f, -0.01f});
    scene.input().setMousePosition(start);
    scene.input().pressMouse();
    drag->onPointerDown();
    expectNear(drag->startPosition, worldAt(start));
    mouseFrame(mid);
    mouseFrame(end);
    ASSERT_EQ(steps.size(), 2u);
    expectNear(steps[0], worldAt(mid) - worldAt(start));
    // The second step counts from mid and not from the start; the steps add up to the whole
    // movement.
    expectNear(steps[1], worldAt(end) - worldAt(mid));
    // Moving right on the screen moves right in the world (x grows to the right).
    EXPECT_GT(steps[0].x, 0.0f);

    drag->onPointerUp();
    // The mouse button is still held in the input, so it is onPointerUp alone that ends the steps.
    // This is the third frame, hence three completions.
    mouseFrame(start);
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_EQ(completes, 3) << "called every frame, dragging or not";
}

TEST_F(DragHandlerTest, LeavingTheSurfaceStepsToTheOriginAndCarriesOnFromThere) {
    const glm::vec2 start(560, 330), back(540, 310);
    scene.input().setMousePosition(start);
    scene.input().pressMouse();
    drag->onPointerDown();
    // Off the surface the position counts as the origin. The first step therefore leads from the
    // start back to zero, and the next one is the full position of the point where the mouse
    // returns.
    mouseFrame({5, 5});  // off the surface
    mouseFrame(back);
    ASSERT_EQ(steps.size(), 2u);
    expectNear(steps[0], -worldAt(start));
    expectNear(steps[1], worldAt(back));
}

TEST_F(DragHandlerTest, FirstTouchWinsOverTheMouseAndNoPointerKeepsTheStart) {
    const glm::vec2 finger(450, 260), mouse(600, 300);
    scene.input().setMousePosition(mouse);
    glm::vec3 p(7.0f);
    drag->getWorldPosition(p);
    EXPECT_EQ(p, glm::vec3(7.0f)) << "neither a touch nor a held button";
    scene.input().pressMouse();
    engine::Touch t;
    t.position = finger;
    engine::Touch other;
    // The second touch lies on the same pixel as the mouse, so picking either of them instead of
    // the first touch would fail the comparison.
    other.fingerId = 1;
    other.position = mouse;
    scene.input().setTouches({t, other});
    drag->getWorldPosition(p);
    expectNear(p, worldAt(finger));
}

}  // namespace
}  // namespace game
