#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
struct Touch;
}  // namespace engine

namespace game {

// Turns a model the player looks at about its own vertical axis by horizontal finger or
// mouse movement. A rotation drag starts with the pointer-down event of the widget over
// the model (onPointerDown) and lasts until the last finger or the mouse button lifts.
class RotateOnDrag : public engine::Component {
  public:
    bool touchInput = false;        // the device has touch; chosen when created
    bool down = false;              // a rotation drag is under way
    glm::vec2 startPosition{0.0f};  // mouse: the screen position of the previous frame
    float sensitivity = 0.4f;       // degrees of turn per pixel of horizontal movement
    engine::Ref<engine::Node> target;
    int touchCount = 0;  // touches in the current frame

    void awake() override;
    void update() override;
    void onDisable() override;

    void onPointerDown();
    void handleTouch(const engine::Touch& touch);
    void handleDrag(glm::vec2 deltaPosition);

  private:
    void handleMouse();
};

}  // namespace game
