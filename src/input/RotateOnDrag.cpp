#include "input/RotateOnDrag.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Node.h"
#include "engine/input/Input.h"

namespace game {

void RotateOnDrag::awake() {
    touchInput = input().touchSupported();
}

void RotateOnDrag::onPointerDown() {
    down = true;
    // The press itself is the first mouse position; the button went down this frame.
    startPosition = input().mousePosition();
}

void RotateOnDrag::update() {
    if (!down) return;
    if (!touchInput) {
        handleMouse();
        return;
    }
    const auto& touches = input().touches();
    touchCount = static_cast<int>(touches.size());
    for (const engine::Touch& t : touches) handleTouch(t);
}

void RotateOnDrag::handleTouch(const engine::Touch& touch) {
    switch (touch.phase) {
        case engine::TouchPhase::Moved:
            handleDrag(touch.deltaPosition);
            break;
        case engine::TouchPhase::Ended:
            // Lifting one of two fingers keeps the drag; lifting the last ends it.
            if (touchCount == 1) down = false;
            break;
        default:
            break;
    }
}

void RotateOnDrag::handleMouse() {
    const engine::Input& in = input();
    if (in.mouseButtonDown()) startPosition = in.mousePosition();
    if (in.mouseButton()) {
        handleDrag(in.mousePosition() - startPosition);
        startPosition = in.mousePosition();
    }
    if (in.mouseButtonUp() || !in.mouseButton()) down = false;
}

void RotateOnDrag::handleDrag(glm::vec2 deltaPosition) {
    if (!target) return;
    // A movement to the right turns the model the negative way about its own up axis.
    const float degrees = -deltaPosition.x * sensitivity;
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
    target->setLocalRotation(target->localRotation() * turn);
}

void RotateOnDrag::onDisable() {
    // Coming back to the screen shows the model as it stands, unturned.
    if (target) target->setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    down = false;
}

}  // namespace game
