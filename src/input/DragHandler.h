#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
class Camera;
class Collider;
}  // namespace engine

namespace game {

// Turns a finger (or the held mouse button) moving over a surface in the scene into
// world-space movement steps. The drag starts and ends with the pointer events of the
// widget over the surface, which the scene connects to onPointerDown and onPointerUp.
class DragHandler : public engine::Component {
  public:
    std::function<void(glm::vec3)> onDrag;  // each movement step, world units
    // Every frame, drag or not: the editor refreshes its catch bounds and preview here.
    std::function<void()> onDragComplete;
    glm::vec3 startPosition{0.0f};  // the world point of the previous step
    bool pointerDown = false;
    engine::Ref<engine::Collider> coll;  // the drag surface
    engine::Ref<engine::Camera> cam;     // screen points are cast through it
    engine::RaycastHit hitInfo;

    // Farthest the surface may lie from the camera, world units.
    static constexpr float MAX_DISTANCE = 10.0f;

    void update() override;

    void onPointerDown();
    void onPointerUp();
    // The world point under the finger or mouse, written into `pos` if one is found.
    void getWorldPosition(glm::vec3& pos);
    // Casts the screen point `input` (pixels, origin bottom-left) onto the surface.
    void getWorldPos(glm::vec2 input, glm::vec3& worldPos);
};

}  // namespace game
